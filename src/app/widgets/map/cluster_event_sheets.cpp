/*
 * Two bottom sheets for a map cluster. ClusterEventListSheet counts the cluster's events by type
 * and shows one row per type with its symbol, name and count; clicking a row emits typeChosen.
 * ClusterEventTypeSheet lists the cluster's events of one type. Clicking a row's title emits
 * eventChosen with that event's index into the state's events, and a back button emits
 * backRequested. Both take their events from the given MapScreenState, refresh their texts on
 * language changes and refresh their theme-coloured parts after palette changes.
 */
#include "widgets/map/cluster_event_sheets.h"

#include "l10n/s.h"
#include "presentation/event_display_mapper.h"
#include "reports/event_sheet_rules.h"
#include "reports/map_screen_state.h"
#include "widgets/map/event_symbols.h"

#include <QApplication>
#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QMouseEvent>
#include <QPainter>
#include <QStyledItemDelegate>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

void styleSheetFrame(QFrame *frame) {
    frame->setAutoFillBackground(true);
    // The selector names the frame's own class, and a ".Class" selector matches that class alone,
    // so the rounded top and window background do not spread to child frames such as the divider.
    frame->setStyleSheet(
        QStringLiteral(".%1 { border-top-left-radius: 16px; "
                       "border-top-right-radius: 16px; background: palette(window); }")
            .arg(QLatin1String(frame->metaObject()->className())));
}

// UserRole already holds the event type, so the count uses the next role.
constexpr int kCountRole = Qt::UserRole + 1;

// A row of the cluster sheet: the type's symbol and name, and at the right end its count in bold.
class CountAtRightDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    void paint(QPainter *painter, const QStyleOptionViewItem &option,
               const QModelIndex &index) const override {
        const QString count = index.data(kCountRole).toString();
        QFont bold = option.font;
        bold.setBold(true);
        // A count "12" that is 14 pixels wide in bold reserves 30 pixels. The symbol and name stop
        // 30 pixels before the row's right edge, and the count is drawn right-aligned 8 pixels in
        // from that edge.
        const int countWidth = QFontMetrics(bold).horizontalAdvance(count) + 16;
        QStyleOptionViewItem rest = option;
        rest.rect.setRight(option.rect.right() - countWidth);
        // The row's hover and selection span the whole row.
        QStyleOptionViewItem background = option;
        background.text.clear();
        background.icon = QIcon();
        const QWidget *widget = option.widget;
        QStyle *style = widget ? widget->style() : QApplication::style();
        style->drawPrimitive(QStyle::PE_PanelItemViewItem, &background, painter, widget);
        // The panel has already been drawn across the full row, so the narrowed paint must not
        // draw the item's background again over part of it.
        rest.backgroundBrush = Qt::NoBrush;
        QStyledItemDelegate::paint(painter, rest, index);
        painter->save();
        painter->setFont(bold);
        painter->setPen(option.palette.color(QPalette::Text));
        painter->drawText(option.rect.adjusted(0, 0, -8, 0), Qt::AlignRight | Qt::AlignVCenter,
                          count);
        painter->restore();
    }
};

QLabel *boldLabel(QWidget *parent, int pixelSize) {
    auto *label = new QLabel(parent);
    label->setTextFormat(Qt::PlainText);
    QFont font = label->font();
    font.setBold(true);
    font.setPixelSize(pixelSize);
    label->setFont(font);
    return label;
}

// A row of the type sheet: the title (server text, shown literally) in the link
// colour, which reads on the sheet in both themes, underlined while the pointer is
// over it, and the subtitle.
class EventRow : public QWidget {
public:
    EventRow(const EventModel &event, QWidget *parent)
        : QWidget(parent) {
        auto *layout = new QHBoxLayout(this);
        layout->setContentsMargins(8, 4, 8, 4);
        auto *icon = new QLabel(this);
        icon->setPixmap(EventSymbols::typePixmap(
            event.eventType, 24, palette().color(QPalette::WindowText), devicePixelRatioF()));
        layout->addWidget(icon);
        auto *texts = new QVBoxLayout;
        title = new QLabel(EventSheetRules::rowTitle(event), this);
        title->setObjectName(QStringLiteral("eventRowTitle"));
        title->setTextFormat(Qt::PlainText);
        title->setCursor(Qt::PointingHandCursor);
        // The link colour of the theme in force, also after a change of theme.
        title->setStyleSheet(QStringLiteral("color: palette(link);"));
        auto *subtitle = new QLabel(EventSheetRules::rowSubtitle(event), this);
        subtitle->setTextFormat(Qt::PlainText);
        texts->addWidget(title);
        texts->addWidget(subtitle);
        layout->addLayout(texts, 1);
    }
    // Public so the type sheet can tag the title and filter its events.
    QLabel *title;
};

} // namespace

ClusterEventListSheet::ClusterEventListSheet(const MapScreenState &state, QList<int> events,
                                             QWidget *parent)
    : QFrame(parent)
    , m_state(state)
    , m_events(std::move(events)) {
    setObjectName(QStringLiteral("clusterEventListSheet"));
    styleSheetFrame(this);
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(12, 12, 12, 12);
    m_title = boldLabel(this, 18);
    column->addWidget(m_title);
    m_rows = new QListWidget(this);
    m_rows->setObjectName(QStringLiteral("clusterTypeRows"));
    m_rows->setFrameShape(QFrame::NoFrame);
    m_rows->setIconSize(QSize(24, 24));
    m_rows->setItemDelegate(new CountAtRightDelegate(m_rows));
    connect(m_rows, &QListWidget::itemClicked, this, [this](QListWidgetItem *item) {
        // The type is stored as an int in UserRole and cast back here.
        emit typeChosen(NoltEventType(item->data(Qt::UserRole).toInt()));
    });
    column->addWidget(m_rows, 1);
    retranslate();
}

void ClusterEventListSheet::retranslate() {
    m_title->setText(S::labelEventsInCluster());
    // All rows are rebuilt rather than updated, because both the translated names and the symbol
    // colours depend on the current language and palette.
    m_rows->clear();
    const QColor ink = palette().color(QPalette::WindowText);
    for (const auto &[type, count] :
         EventSheetRules::countEventsByType(m_state.events(), m_events)) {
        const QString name = EventDisplayMapper::getDisplayEventType(type);
        auto *item = new QListWidgetItem(
            QIcon(EventSymbols::typePixmap(type, 24, ink, devicePixelRatioF())), name, m_rows);
        item->setData(Qt::UserRole, int(type));
        item->setData(kCountRole, count);
        item->setData(Qt::AccessibleTextRole, name + QStringLiteral(": ") + QString::number(count));
        item->setSizeHint(QSize(0, 40));
    }
}

void ClusterEventListSheet::changeEvent(QEvent *event) {
    // A palette change rebuilds the rows on the next pass of the event loop, not while the change
    // itself is being handled.
    if (event->type() == QEvent::LanguageChange)
        retranslate();
    else if (event->type() == QEvent::PaletteChange)
        QTimer::singleShot(0, this, [this] { retranslate(); }); // the symbols follow the theme
    QFrame::changeEvent(event);
}

// m_events is computed once, from the cluster's events of this type; the rows below are built from
// it and never again.
ClusterEventTypeSheet::ClusterEventTypeSheet(const MapScreenState &state,
                                             const QList<int> &clusterEvents, NoltEventType type,
                                             QWidget *parent)
    : QFrame(parent)
    , m_state(state)
    , m_type(type)
    , m_events(EventSheetRules::eventsOfType(state.events(), state.times(), clusterEvents, type)) {
    setObjectName(QStringLiteral("clusterEventTypeSheet"));
    styleSheetFrame(this);
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(12, 12, 12, 12);
    auto *header = new QHBoxLayout;
    m_back = new QToolButton(this);
    m_back->setObjectName(QStringLiteral("buttonSheetBack"));
    m_back->setAutoRaise(true);
    m_back->setIcon(QIcon(EventSymbols::controlPixmap(
        QStringLiteral("back"), 20, palette().color(QPalette::WindowText), devicePixelRatioF())));
    connect(m_back, &QToolButton::clicked, this, &ClusterEventTypeSheet::backRequested);
    m_title = boldLabel(this, 16);
    m_title->setAlignment(Qt::AlignCenter);
    header->addWidget(m_back);
    header->addWidget(m_title, 1);
    // A spacer as wide as the back button balances it, so the title is centred on the sheet rather
    // than in the space to the right of the button.
    header->addSpacing(m_back->sizeHint().width());
    column->addLayout(header);
    auto *divider = new QFrame(this);
    divider->setFrameShape(QFrame::HLine);
    column->addWidget(divider);
    m_rows = new QListWidget(this);
    m_rows->setObjectName(QStringLiteral("typeEventRows"));
    m_rows->setFrameShape(QFrame::NoFrame);
    m_rows->setSelectionMode(QAbstractItemView::NoSelection);
    column->addWidget(m_rows, 1);
    for (int event : m_events) {
        auto *item = new QListWidgetItem(m_rows);
        auto *row = new EventRow(state.events()[event], m_rows);
        // The index into state.events() is stored on the title as a property; eventFilter reads it
        // back and uses its presence to recognise a row title.
        row->title->setProperty("eventIndex", event);
        row->title->installEventFilter(this);
        // The list item takes the row widget's size hint, since an item widget does not size its
        // item.
        item->setSizeHint(row->sizeHint());
        m_rows->setItemWidget(item, row);
    }
    retranslate();
}

void ClusterEventTypeSheet::retranslate() {
    // At 360 pixels wide the title is cut with an ellipsis beyond 260 pixels; below 200 pixels
    // wide it still keeps 100 pixels.
    m_title->setText(m_title->fontMetrics().elidedText(
        S::labelEventsForType(EventDisplayMapper::getDisplayEventType(m_type)), Qt::ElideRight,
        std::max(100, width() - 100)));
    m_back->setToolTip(S::labelBack());
}

bool ClusterEventTypeSheet::eventFilter(QObject *watched, QEvent *event) {
    auto *label = qobject_cast<QLabel *>(watched);
    // Only row titles carry the property, so all other watched objects pass straight through.
    if (label && label->property("eventIndex").isValid()) {
        QFont font = label->font();
        if (event->type() == QEvent::Enter || event->type() == QEvent::Leave) {
            font.setUnderline(event->type() == QEvent::Enter);
            label->setFont(font);
        } else if (event->type() == QEvent::MouseButtonRelease &&
                   static_cast<QMouseEvent *>(event)->button() == Qt::LeftButton) {
            emit eventChosen(label->property("eventIndex").toInt());
            // Returning true consumes the release, so nothing else handles that click.
            return true;
        }
    }
    return QFrame::eventFilter(watched, event);
}

void ClusterEventTypeSheet::changeEvent(QEvent *event) {
    if (event->type() == QEvent::LanguageChange) {
        retranslate();
    } else if (event->type() == QEvent::PaletteChange) {
        // The symbols and the link colour follow the theme; the rows are made again after the
        // theme change's restyling pass, which would break on widgets deleted during it.
        QTimer::singleShot(0, this, [this] {
            m_back->setIcon(QIcon(EventSymbols::controlPixmap(QStringLiteral("back"), 20,
                                                              palette().color(QPalette::WindowText),
                                                              devicePixelRatioF())));
            retranslate();
        });
    }
    QFrame::changeEvent(event);
}

void ClusterEventTypeSheet::resizeEvent(QResizeEvent *event) {
    QFrame::resizeEvent(event);
    // The elided title depends on the width, so each resize elides it again.
    retranslate();
}
