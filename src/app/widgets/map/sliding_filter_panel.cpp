/*
 * Builds a frame with a title, a close button, a scrolling column of four category headers and a
 * reset button. Each header toggles its category through setExpanded. The first time a category
 * opens, setExpanded builds its QListWidget, takes its options from the state's filter index and
 * inserts it just under the header. fill() writes texts and check states from the state's current
 * selection, with m_filling set so these writes are not taken as clicks. A real click builds the
 * next selection and emits selectionChanged without changing the state itself. setDarkMode and
 * retranslate renew the colours, icons and texts of every category.
 */
#include "widgets/map/sliding_filter_panel.h"

#include "l10n/s.h"
#include "reports/map_screen_state.h"
#include "widgets/map/event_symbols.h"

#include <QApplication>
#include <QEvent>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QScrollArea>
#include <QStyle>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// FileTypes breaks out to the shared return after the switch, which also answers any value outside
// the four cases.
QString categoryTitle(FilterCategory category) {
    switch (category) {
    case FilterCategory::EventTypes:
        return S::labelEventTypes();
    case FilterCategory::Severities:
        return S::labelAccessOutcome();
    case FilterCategory::Users:
        return S::labelUsers();
    case FilterCategory::FileTypes:
        break;
    }
    return S::labelFileType();
}

// Used to build the object names of headers and lists, for example filterCategoryUsers and
// filterOptionsUsers.
const char *categoryName(FilterCategory category) {
    switch (category) {
    case FilterCategory::EventTypes:
        return "EventTypes";
    case FilterCategory::Severities:
        return "Severities";
    case FilterCategory::Users:
        return "Users";
    case FilterCategory::FileTypes:
        break;
    }
    return "FileTypes";
}

} // namespace

SlidingFilterPanel::SlidingFilterPanel(MapScreenState &state, QWidget *parent)
    : QFrame(parent)
    , m_state(state) {
    setObjectName(QStringLiteral("slidingFilterPanel"));
    setFixedWidth(kPanelWidth);
    auto *column = new QVBoxLayout(this);
    // Narrow side margins leave the category titles their room ("Resultado del acceso").
    column->setContentsMargins(8, 12, 8, 12);
    auto *header = new QHBoxLayout;
    m_title = new QLabel(this);
    QFont titleFont = m_title->font();
    titleFont.setBold(true);
    titleFont.setPixelSize(18);
    m_title->setFont(titleFont);
    m_close = new QToolButton(this);
    m_close->setObjectName(QStringLiteral("buttonCloseFilters"));
    m_close->setAutoRaise(true);
    connect(m_close, &QToolButton::clicked, this, &SlidingFilterPanel::closeRequested);
    header->addWidget(m_title, 1);
    header->addWidget(m_close);
    column->addLayout(header);

    // One scroll area for the whole panel: the option lists show all their rows inside it, and
    // nothing is wider than the panel.
    auto *scroll = new QScrollArea(this);
    scroll->setObjectName(QStringLiteral("filterScroll"));
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    auto *body = new QWidget(scroll);
    m_categories = new QVBoxLayout(body);
    m_categories->setContentsMargins(0, 0, 0, 0);
    const FilterCategory order[] = {FilterCategory::EventTypes, FilterCategory::Severities,
                                    FilterCategory::Users, FilterCategory::FileTypes};
    // Each Category stays in the member array m_items for the panel's life. The lambdas connected
    // in build() and setExpanded() hold pointers to these entries.
    for (int i = 0; i < 4; ++i) {
        m_items[i].category = order[i];
        build(m_items[i]);
    }
    // The stretch keeps the headers at the top when all are collapsed. Lists are inserted right
    // after their header, so they always land above it.
    m_categories->addStretch(1);
    scroll->setWidget(body);
    column->addWidget(scroll, 1);

    m_reset = new QPushButton(this);
    m_reset->setObjectName(QStringLiteral("buttonResetFilters"));
    connect(m_reset, &QPushButton::clicked, this, &SlidingFilterPanel::resetRequested);
    column->addWidget(m_reset);
    // Sets the light style sheet and the close icon first; retranslate then sets every text.
    setDarkMode(false);
    retranslate();
}

void SlidingFilterPanel::build(Category &category) {
    category.header = new QToolButton(this);
    category.header->setObjectName(QStringLiteral("filterCategory") +
                                   QLatin1String(categoryName(category.category)));
    category.header->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    // Right-to-left puts the caret icon to the right of the title.
    category.header->setLayoutDirection(Qt::RightToLeft);
    category.header->setAutoRaise(true);
    // An ignored width lets the header shrink to the panel rather than widen it with a long title.
    category.header->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
    category.header->setMinimumHeight(kRowHeight);
    QFont bold = category.header->font();
    bold.setBold(true);
    category.header->setFont(bold);
    Category *self = &category;
    // Each click flips the category between open and closed.
    connect(category.header, &QToolButton::clicked, this,
            [this, self] { setExpanded(self->category, !self->expanded); });
    m_categories->addWidget(category.header);
}

QListWidget *SlidingFilterPanel::optionList(FilterCategory category) const {
    // Returns nullptr for a category that has never been opened.
    for (const Category &c : m_items) {
        if (c.category == category)
            return c.list;
    }
    return nullptr;
}

void SlidingFilterPanel::setExpanded(FilterCategory which, bool expanded) {
    for (Category &category : m_items) {
        if (category.category != which)
            continue;
        category.expanded = expanded;
        // The list is built only on the first opening. Later openings and closings just show or
        // hide it.
        if (expanded && !category.list) {
            category.list = new QListWidget(this);
            category.list->setObjectName(QStringLiteral("filterOptions") +
                                         QLatin1String(categoryName(which)));
            category.list->setFrameShape(QFrame::NoFrame);
            category.list->setUniformItemSizes(true);
            category.list->setTextElideMode(Qt::ElideRight);
            // All rows show: the panel scrolls, the list does not.
            category.list->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
            category.list->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
            category.list->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
            QFont optionFont = category.list->font();
            optionFont.setPixelSize(14);
            category.list->setFont(optionFont);
            applyListColours(category.list);
            // Options are read once, here. Every later fill() uses this copy.
            category.options = m_state.filterIndex().options(which);
            const int index = m_categories->indexOf(category.header);
            // Placed directly after its header, so the list opens underneath it.
            m_categories->insertWidget(index + 1, category.list);
            Category *self = &category;
            connect(category.list, &QListWidget::itemChanged, this,
                    [this, self](QListWidgetItem *item) { itemChanged(*self, item); });
            fill(category);
        }
        if (category.list) {
            const int rows = int(category.options.size());
            // The height fits every row, so the list never scrolls: 5 options give 5 * 28 = 140
            // plus twice the frame width, which is 0 with NoFrame.
            category.list->setFixedHeight(rows * kRowHeight + 2 * category.list->frameWidth());
            category.list->setVisible(expanded);
        }
        // The caret is drawn in the palette's WindowText colour and is redrawn on every call,
        // including for a category that has no list yet.
        category.header->setIcon(QIcon(EventSymbols::controlPixmap(
            expanded ? QStringLiteral("caret_up") : QStringLiteral("caret_down"), 16,
            palette().color(QPalette::WindowText), devicePixelRatioF())));
    }
}

void SlidingFilterPanel::fill(Category &category) {
    // A category that has not been opened has no rows; they are built when it opens.
    if (!category.list)
        return;
    m_filling = true;
    const FilterSelection &selection = m_state.selection(category.category);
    // Items are recreated only when their count differs from the options. Otherwise the existing
    // items are reused and only updated.
    if (category.list->count() != category.options.size()) {
        category.list->clear();
        for (qsizetype i = 0; i < category.options.size(); ++i) {
            auto *item = new QListWidgetItem(category.list);
            item->setFlags(Qt::ItemIsUserCheckable | Qt::ItemIsEnabled);
        }
    }
    for (int i = 0; i < category.list->count(); ++i) {
        QListWidgetItem *item = category.list->item(i);
        const FilterOption &option = category.options[i];
        const QString text = filterOptionText(category.category, option);
        item->setText(text);
        // A row high enough for accents above and descenders below; a long option (an address)
        // is cut with an ellipsis and shown whole as the tooltip.
        item->setSizeHint(QSize(0, kRowHeight));
        item->setToolTip(text);
        // A row is ticked exactly when the current selection contains its option.
        item->setCheckState(selection.contains(option) ? Qt::Checked : Qt::Unchecked);
    }
    m_filling = false;
}

void SlidingFilterPanel::itemChanged(Category &category, QListWidgetItem *item) {
    // Check changes made by fill() arrive here too and are dropped.
    if (m_filling)
        return;
    const int row = category.list->row(item);
    // The state is left as it is: the next selection goes out by signal. It is built from the
    // state's selection read fresh on each click.
    const FilterSelection next =
        m_state.selection(category.category)
            .toggled(category.category, category.options[row], item->checkState() == Qt::Checked);
    emit selectionChanged(category.category, next);
}

void SlidingFilterPanel::refresh() {
    // Categories that were never opened have no list and are skipped inside fill().
    for (Category &category : m_items)
        fill(category);
}

void SlidingFilterPanel::collapseAll() {
    // Lists that were already built stay built and are only hidden.
    for (Category &category : m_items)
        setExpanded(category.category, false);
}

void SlidingFilterPanel::applyListColours(QListWidget *list) const {
    // The rows take the panel's colours, and the boxes the frame the program's check boxes have,
    // which stands out on the panel in both themes.
    QPalette palette = list->palette();
    const QColor panel = m_dark ? QColor(0x21, 0x21, 0x21) : QColor(Qt::white);
    const QColor ink = m_dark ? QColor(Qt::white) : QColor(0x1A, 0x1A, 0x1A);
    palette.setColor(QPalette::Base, panel);
    palette.setColor(QPalette::Text, ink);
    palette.setColor(QPalette::WindowText, ink);
    // The Window colour comes from the application palette for QCheckBox, which gives the boxes
    // their usual frame.
    palette.setColor(QPalette::Window, QApplication::palette("QCheckBox").color(QPalette::Window));
    list->setPalette(palette);
}

void SlidingFilterPanel::setDarkMode(bool dark) {
    m_dark = dark;
    // The option lists take the panel's colours here too: polishing them again for the new
    // sheet puts back the palette they had before, so a palette alone left the rows of the
    // other theme.
    setStyleSheet(QStringLiteral("#slidingFilterPanel { background: %1; border-top-left-radius: "
                                 "12px; border-bottom-left-radius: 12px; }"
                                 "#slidingFilterPanel QListWidget { background: %1; color: %2; }")
                      .arg(dark ? QStringLiteral("#212121") : QStringLiteral("#FFFFFF"),
                           dark ? QStringLiteral("#FFFFFF") : QStringLiteral("#1A1A1A")));
    // Lists already built get the new colours at once; lists built later get them in setExpanded.
    for (Category &category : m_items)
        if (category.list)
            applyListColours(category.list);
    m_close->setIcon(QIcon(EventSymbols::controlPixmap(
        QStringLiteral("close"), 18, dark ? Qt::white : Qt::black, devicePixelRatioF())));
    // Calling setExpanded again with each category's current state redraws its caret in the
    // current palette colour.
    for (Category &category : m_items)
        setExpanded(category.category, category.expanded);
}

void SlidingFilterPanel::retranslate() {
    m_title->setText(S::labelFilters());
    m_close->setToolTip(S::labelClose());
    m_reset->setText(S::labelResetFilters());
    // A heading too long for the panel ends in "…" and shows whole as its tooltip. The panel's
    // scroll bar takes its part of the width when every category is open.
    const int room =
        kPanelWidth - 16 - 16 - 4 - 16 - style()->pixelMetric(QStyle::PM_ScrollBarExtent);
    for (Category &category : m_items) {
        const QString title = categoryTitle(category.category);
        const QFontMetrics metrics(category.header->font());
        const QString shown = metrics.elidedText(title, Qt::ElideRight, room);
        category.header->setText(shown);
        // The tooltip is empty unless the title was cut.
        category.header->setToolTip(shown == title ? QString() : title);
        // The option texts of opened categories are set again as well.
        fill(category);
    }
}

void SlidingFilterPanel::changeEvent(QEvent *event) {
    if (event->type() == QEvent::LanguageChange)
        retranslate();
    QFrame::changeEvent(event);
}

// Any press that reaches the frame itself, after the base handling, emits closeRequested.
void SlidingFilterPanel::mousePressEvent(QMouseEvent *event) {
    // A tap on an empty part of the panel closes it.
    QFrame::mousePressEvent(event);
    emit closeRequested();
}
