/*
 * Builds the map's legend card and its colour mode button. Any change to LegendPanel's scheme,
 * dark flag or expanded flag, and any language change, goes through rebuild, which restyles the
 * card, rewrites the title and caret, and, when the card is open, creates the rows again before it
 * refits the size. ColorBlindModeSelector builds its menu of four checkable modes again on each
 * mode or language change, and picking one stores the mode and emits modeChosen.
 */
#include "widgets/map/legend_panel.h"

#include "l10n/s.h"
#include "presentation/event_display_mapper.h"
#include "widgets/map/event_symbols.h"

#include <QActionGroup>
#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// The label takes stretch 1 and wraps, so long texts use the width left beside the fixed 18 px
// icon; plain text format keeps a label's text from being read as rich text.
QWidget *legendRow(QWidget *parent, const QPixmap &symbol, const QString &text, QColor ink) {
    auto *row = new QWidget(parent);
    auto *layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    auto *icon = new QLabel(row);
    icon->setPixmap(symbol);
    icon->setFixedSize(18, 18);
    auto *label = new QLabel(text, row);
    label->setTextFormat(Qt::PlainText);
    label->setWordWrap(true);
    QFont small = label->font();
    small.setPixelSize(12);
    label->setFont(small);
    label->setStyleSheet(QStringLiteral("color: %1;").arg(ink.name()));
    layout->addWidget(icon);
    layout->addWidget(label, 1);
    return row;
}

} // namespace

// rebuild runs last because it uses the title, caret, row widget and row layout, which must all
// exist first; the panel starts closed.
LegendPanel::LegendPanel(QWidget *parent)
    : QFrame(parent) {
    setObjectName(QStringLiteral("legendPanel"));
    setMaximumWidth(250);
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(10, 4, 10, 6);
    auto *header = new QHBoxLayout;
    m_title = new QLabel(this);
    QFont bold = m_title->font();
    bold.setBold(true);
    bold.setPixelSize(14);
    m_title->setFont(bold);
    m_caret = new QToolButton(this);
    m_caret->setObjectName(QStringLiteral("buttonLegendToggle"));
    m_caret->setAutoRaise(true);
    // The caret only flips the flag, and setExpanded then builds the whole panel again.
    connect(m_caret, &QToolButton::clicked, this, [this] { setExpanded(!m_expanded); });
    header->addWidget(m_title, 1);
    header->addWidget(m_caret);
    column->addLayout(header);
    m_rows = new QWidget(this);
    m_rowLayout = new QVBoxLayout(m_rows);
    m_rowLayout->setContentsMargins(0, 0, 0, 0);
    m_rowLayout->setSpacing(4);
    column->addWidget(m_rows);
    rebuild();
}

void LegendPanel::setScheme(const SeverityColors &colors, bool dark) {
    m_colors = colors;
    m_dark = dark;
    rebuild();
}

void LegendPanel::setExpanded(bool expanded) {
    m_expanded = expanded;
    rebuild();
}

void LegendPanel::rebuild() {
    const QColor ink = m_dark ? Qt::white : Qt::black;
    setStyleSheet(QStringLiteral("#legendPanel { background: %1; border-radius: 8px; border: 1px "
                                 "solid %2; }")
                      .arg(m_dark ? QStringLiteral("#1E1E1E") : QStringLiteral("#FFFFFF"),
                           m_dark ? QStringLiteral("#424242") : QStringLiteral("#D0D0D0")));
    m_title->setText(S::labelLegendTitle());
    m_title->setStyleSheet(QStringLiteral("color: %1;").arg(ink.name()));
    // The header is 40 px high when open and 30 px when closed.
    m_title->setFixedHeight(m_expanded ? 40 : 30);
    // An open legend shows a down caret and a closed one shows an up caret, matching the panel's
    // upward opening.
    m_caret->setIcon(QIcon(EventSymbols::controlPixmap(m_expanded ? QStringLiteral("caret_down")
                                                                  : QStringLiteral("caret_up"),
                                                       16, ink, devicePixelRatioF())));
    // takeAt(0) is repeated until it returns null; the row widgets are deleted along with their
    // items, otherwise old rows would stay as children of m_rows and pile up with each rebuild.
    while (QLayoutItem *item = m_rowLayout->takeAt(0)) {
        delete item->widget();
        delete item;
    }
    m_rows->setVisible(m_expanded);
    if (m_expanded) {
        const qreal dpr = devicePixelRatioF();
        const QColor grey = SeverityColors::markerGrey();
        // The two dots take the scheme's information and warning colours, so they follow the
        // chosen colour mode.
        m_rowLayout->addWidget(legendRow(
            m_rows,
            EventSymbols::controlPixmap(QStringLiteral("dot"), 18, m_colors.information, dpr),
            S::labelAccessSuccessful(), ink));
        m_rowLayout->addWidget(legendRow(
            m_rows, EventSymbols::controlPixmap(QStringLiteral("dot"), 18, m_colors.warning, dpr),
            S::labelDenialSuccessful(), ink));
        auto *divider = new QFrame(m_rows);
        divider->setFrameShape(QFrame::HLine);
        m_rowLayout->addWidget(divider);
        // The nine symbol rows, all grey, are the eight types that markerSymbolType keeps plus
        // Unknown, in the order they appear here.
        const std::pair<NoltEventType, QString> rows[] = {
            {NoltEventType::NoltRegistered, S::labelNoltRegistered()},
            {NoltEventType::KeyAccess, S::labelFileUnlocked()},
            {NoltEventType::NoltAccess, S::labelNoltOpened()},
            {NoltEventType::SharedUserChanged, S::labelPeopleAddModify()},
            {NoltEventType::LicenseUpdated, S::labelLicenseEdited()},
            {NoltEventType::LicenseSigned, S::labelLicenseSigned()},
            {NoltEventType::OwnershipChanged, S::labelOwnershipEstablished()},
            {NoltEventType::NoltDownload, S::labelNoltDownload()},
            {NoltEventType::Unknown, S::labelUnclassified()}};
        for (const auto &[type, text] : rows)
            m_rowLayout->addWidget(
                legendRow(m_rows, EventSymbols::typePixmap(type, 18, grey, dpr), text, ink));
        // Rows made while the legend is shown are shown now, so that the size below counts them.
        for (QWidget *row : m_rows->findChildren<QWidget *>(Qt::FindDirectChildrenOnly))
            row->show();
    }
    // The legend keeps its bottom-left corner: it opens upwards from the map's lower edge.
    const int bottom = y() + height();
    // bottom was read before this resize, and moving the top to bottom minus the new height keeps
    // the lower edge in place: a bottom of 500 with a height of 250 puts the top at 250. This
    // happens only once the panel has been moved, so until then its position is left to whoever
    // places it.
    fitToContents();
    if (testAttribute(Qt::WA_Moved))
        move(x(), bottom - height());
}

void LegendPanel::fitToContents() {
    // adjustSize takes the size hint, which the maximum width caps at 250.
    adjustSize();
    // Wrapped row texts need the height of the width the legend got.
    if (layout()->hasHeightForWidth())
        resize(width(), layout()->totalHeightForWidth(width()));
}

int LegendPanel::narrowestWidth() const {
    // The row texts are left out, so this is the header alone: 10 + title + spacing + caret + 10
    // with the margins set in the constructor.
    const QMargins margins = layout()->contentsMargins();
    return margins.left() + m_title->sizeHint().width() + layout()->spacing() +
           m_caret->sizeHint().width() + margins.right();
}

void LegendPanel::changeEvent(QEvent *event) {
    // rebuild reads every text from S again, so the title and rows follow the new language.
    if (event->type() == QEvent::LanguageChange)
        rebuild();
    QFrame::changeEvent(event);
}

ColorBlindModeSelector::ColorBlindModeSelector(QWidget *parent)
    : QWidget(parent) {
    setObjectName(QStringLiteral("colorBlindModeSelector"));
    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    m_button = new QToolButton(this);
    m_button->setObjectName(QStringLiteral("buttonColorBlindMode"));
    m_button->setIconSize(QSize(40, 40));
    m_button->setAutoRaise(true);
    // InstantPopup opens the menu on any click of the button.
    m_button->setPopupMode(QToolButton::InstantPopup);
    m_button->setMenu(new QMenu(m_button));
    layout->addWidget(m_button);
    // The light style and the menu are set up once here, before any caller changes them.
    setDarkMode(false);
    retranslate();
}

void ColorBlindModeSelector::setMode(ColorBlindMode mode) {
    m_mode = mode;
    retranslate();
}

void ColorBlindModeSelector::setDarkMode(bool dark) {
    m_button->setIcon(QIcon(EventSymbols::controlPixmap(QStringLiteral("accessibility"), 40,
                                                        dark ? Qt::white : QColor(0x2D, 0x56, 0x7A),
                                                        devicePixelRatioF())));
    // A disc of its own under the symbol, as the other round map buttons have, so that clusters
    // and tiles do not show through it.
    m_button->setStyleSheet(
        QStringLiteral("QToolButton { background: %1; border: 1px solid %2; border-radius: 25px;"
                       " padding: 4px; }"
                       "QToolButton::menu-indicator { image: none; width: 0; }")
            .arg(dark ? QStringLiteral("#424242") : QStringLiteral("#FFFFFF"),
                 dark ? QStringLiteral("#616161") : QStringLiteral("#BDBDBD")));
    m_button->setFixedSize(50, 50);
}

void ColorBlindModeSelector::retranslate() {
    m_button->setToolTip(S::labelAccessibility());
    QMenu *menu = m_button->menu();
    // Clearing and rebuilding the menu lets its texts follow the language and its tick follow
    // m_mode.
    menu->clear();
    // The action group makes the checks exclusive, so ticking one mode clears the others.
    auto *group = new QActionGroup(menu);
    const std::pair<ColorBlindMode, QString> items[] = {
        {ColorBlindMode::Default, S::labelDefault()},
        {ColorBlindMode::Deuteranopia, S::labelDeuteranopia()},
        {ColorBlindMode::Protanopia, S::labelProtanopia()},
        {ColorBlindMode::Tritanopia, S::labelTritanopia()}};
    for (const auto &[mode, text] : items) {
        QAction *action = menu->addAction(text);
        action->setObjectName(QStringLiteral("mode") + colorBlindModeName(mode));
        action->setCheckable(true);
        action->setChecked(mode == m_mode);
        group->addAction(action);
        const ColorBlindMode chosen = mode;
        // The mode is stored before emitting, so a later retranslate ticks the mode that was
        // chosen.
        connect(action, &QAction::triggered, this, [this, chosen] {
            m_mode = chosen;
            emit modeChosen(chosen);
        });
    }
    menu->setStyleSheet(QStringLiteral("QMenu::item { min-height: 36px; padding: 6px 24px; }"));
}

void ColorBlindModeSelector::changeEvent(QEvent *event) {
    if (event->type() == QEvent::LanguageChange)
        retranslate();
    QWidget::changeEvent(event);
}
