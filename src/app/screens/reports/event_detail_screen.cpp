/*
 * Shows every fact of one event: a title bar with a back button above a scrollable card of rows,
 * each with an icon, a bold label and a selectable value. The constructor builds the fixed frame
 * once and then calls rebuild. rebuild recolours the bar, deletes every row and creates them
 * again, so a language change (which calls rebuild) refreshes all labels and values. rebuild also
 * records the row values in display order in m_values, which itemValues returns. The bar takes the
 * severity's colour and falls back to a blue-grey when the colours have none.
 */
#include "screens/reports/event_detail_screen.h"

#include "l10n/s.h"
#include "reports/event_sheet_rules.h"
#include "widgets/map/event_symbols.h"

#include <QEvent>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QScrollArea>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// The fallback colour for the title bar, and the colour of every row icon.
const QColor kBlueGrey(0x60, 0x7D, 0x8B);

} // namespace

EventDetailScreen::EventDetailScreen(EventModel event, SeverityColors colors, bool dark,
                                     QWidget *parent)
    : QWidget(parent)
    , m_event(std::move(event))
    , m_colors(colors)
    , m_dark(dark) {
    setObjectName(QStringLiteral("eventDetailScreen"));
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    m_titleBar = new QWidget(this);
    m_titleBar->setObjectName(QStringLiteral("eventDetailTitleBar"));
    // Without automatic background filling, the Window colour that rebuild sets in the palette
    // would not be painted.
    m_titleBar->setAutoFillBackground(true);
    m_titleBar->setFixedHeight(56);
    auto *bar = new QHBoxLayout(m_titleBar);
    m_back = new QToolButton(m_titleBar);
    m_back->setObjectName(QStringLiteral("buttonDetailBack"));
    m_back->setAutoRaise(true);
    // The click is forwarded as backRequested; the screen does not close itself.
    connect(m_back, &QToolButton::clicked, this, &EventDetailScreen::backRequested);
    m_title = new QLabel(m_titleBar);
    m_title->setObjectName(QStringLiteral("eventDetailTitle"));
    QFont titleFont = m_title->font();
    titleFont.setPixelSize(20);
    titleFont.setBold(true);
    m_title->setFont(titleFont);
    bar->addWidget(m_back);
    bar->addWidget(m_title, 1);
    column->addWidget(m_titleBar);

    auto *scroll = new QScrollArea(this);
    // A resizable holder takes the scroll area's width, so long values wrap instead of scrolling
    // sideways; they scroll only vertically.
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    auto *holder = new QWidget(scroll);
    auto *holderLayout = new QVBoxLayout(holder);
    holderLayout->setContentsMargins(16, 16, 16, 16);
    auto *card = new QFrame(holder);
    card->setObjectName(QStringLiteral("eventDetailCard"));
    card->setStyleSheet(QStringLiteral("#eventDetailCard { background: %1; border-radius: 12px; }")
                            .arg(m_dark ? QStringLiteral("#1E1E1E") : QStringLiteral("#FFFFFF")));
    m_items = new QVBoxLayout(card);
    holderLayout->addWidget(card);
    // The stretch after the card keeps a short card at the top instead of spreading it down the
    // page.
    holderLayout->addStretch(1);
    scroll->setWidget(holder);
    column->addWidget(scroll, 1);
    rebuild();
}

QColor EventDetailScreen::titleBarColor() const {
    const QColor color = m_colors.colorOf(m_event.severity);
    // An invalid colour means the scheme has none for this severity.
    return color.isValid() ? color : kBlueGrey;
}

QStringList EventDetailScreen::itemValues() const {
    return m_values;
}

void EventDetailScreen::rebuild() {
    const QColor bar = titleBarColor();
    // Black or white, whichever reads on the bar (yellow takes black in both themes).
    const QColor onBar = readableInkOn(bar);
    // The bar's Window and WindowText colours are set in its palette, and the title's WindowText
    // separately, so both use the readable ink.
    QPalette palette = m_titleBar->palette();
    palette.setColor(QPalette::Window, bar);
    palette.setColor(QPalette::WindowText, onBar);
    m_titleBar->setPalette(palette);
    QPalette titlePalette = m_title->palette();
    titlePalette.setColor(QPalette::WindowText, onBar);
    m_title->setPalette(titlePalette);
    m_title->setText(S::labelEventDetails());
    m_back->setIcon(
        QIcon(EventSymbols::controlPixmap(QStringLiteral("back"), 22, onBar, devicePixelRatioF())));
    m_back->setToolTip(S::labelBack());

    // Taking index 0 until the layout is empty removes every row and divider from the previous
    // call. Without this, each language change would stack a second set of rows under the first.
    while (QLayoutItem *item = m_items->takeAt(0)) {
        delete item->widget();
        delete item;
    }
    using namespace EventSheetRules;
    // Each fact is an icon name, a localized label and a value, listed in display order.
    QList<std::tuple<QString, QString, QString>> facts = {
        {QStringLiteral("information"), //% "NOLT ID"
         S::lookup(QT_TRID_NOOP("labelDetailNoltId")), noltIdLine(m_event)},
        {QStringLiteral("clock"), //% "Timestamp"
         S::lookup(QT_TRID_NOOP("labelDetailTimestamp")), timestampLine(m_event)},
        {QStringLiteral("person"), //% "User"
         S::lookup(QT_TRID_NOOP("labelDetailUser")), extractUserName(m_event.userId)},
        {QStringLiteral("pin"), //% "Location"
         S::lookup(QT_TRID_NOOP("labelDetailLocation")), locationLine(m_event)},
        {QStringLiteral("event"), //% "Event Type & Result"
         S::lookup(QT_TRID_NOOP("labelDetailEventTypeAndResult")), eventTypeAndResult(m_event)}};
    // The file type row is added only when hasFileType says so, and always lands just before the
    // message row, which comes last.
    if (hasFileType(m_event))
        facts.append({QStringLiteral("file"), //% "File Type"
                      S::lookup(QT_TRID_NOOP("labelDetailFileType")),
                      extractFileTypeFromMessage(*m_event.message)});
    facts.append({QStringLiteral("message"), S::labelMessage(), messageLine(m_event)});
    // White ink on the dark card, a near-black grey on the light one.
    const QColor ink = m_dark ? Qt::white : QColor(0x21, 0x21, 0x21);
    m_values.clear();
    bool first = true;
    for (const auto &[symbol, label, value] : facts) {
        // A divider goes before every row except the first, so n rows get n - 1 dividers; the five
        // fixed facts plus the message give five dividers.
        if (!first) {
            auto *divider = new QFrame;
            divider->setFrameShape(QFrame::HLine);
            m_items->addWidget(divider);
        }
        first = false;
        auto *row = new QWidget;
        auto *layout = new QHBoxLayout(row);
        auto *icon = new QLabel(row);
        icon->setPixmap(EventSymbols::controlPixmap(symbol, 24, kBlueGrey, devicePixelRatioF()));
        icon->setAlignment(Qt::AlignTop);
        auto *texts = new QVBoxLayout;
        auto *name = new QLabel(label, row);
        QFont bold = name->font();
        bold.setBold(true);
        bold.setPixelSize(14);
        name->setFont(bold);
        auto *text = new QLabel(value, row);
        text->setObjectName(QStringLiteral("detailValue"));
        // Values are shown as plain text and can be selected with the mouse for copying.
        text->setTextFormat(Qt::PlainText);
        text->setWordWrap(true);
        text->setTextInteractionFlags(Qt::TextSelectableByMouse);
        QFont normal = text->font();
        normal.setPixelSize(14);
        text->setFont(normal);
        // The colour is set through a style sheet on each label, so the theme's style sheet does
        // not change it.
        for (QLabel *l : {name, text})
            l->setStyleSheet(QStringLiteral("color: %1;").arg(ink.name()));
        texts->addWidget(name);
        texts->addWidget(text);
        layout->addWidget(icon);
        layout->addLayout(texts, 1);
        m_items->addWidget(row);
        // m_values stays parallel to the rows, one entry per row in the same order.
        m_values.append(value);
    }
}

void EventDetailScreen::changeEvent(QEvent *event) {
    if (event->type() == QEvent::LanguageChange)
        rebuild();
    QWidget::changeEvent(event);
}
