#include "widgets/nolt_card_list.h"

#include "l10n/s.h"
#include "local/local_nolt_index.h"
#include "presentation/features_allowed_manager.h"
#include "shell/guarded_zone.h"
#include "shell/service_registry.h"
#include "widgets/nolt_card.h"

#include <QAbstractScrollArea>
#include <QApplication>
#include <QEvent>
#include <QLabel>
#include <QScrollBar>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>

NoltCardList::NoltCardList(NoltCardListConfig config, QWidget *parent)
    : QWidget(parent)
    , m_config(std::make_shared<NoltCardListConfig>(std::move(config))) {
    setObjectName(QStringLiteral("noltCardList"));
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    m_empty = new QLabel(this);
    m_empty->setObjectName(QStringLiteral("noltCardListEmpty"));
    m_empty->setAlignment(Qt::AlignCenter);
    m_empty->setTextFormat(Qt::PlainText);
    QFont font = m_empty->font();
    font.setPixelSize(16);
    m_empty->setFont(font);
    // Grey as the theme's secondary lines are: readable on the page in both themes.
    m_empty->setProperty("textRole", QStringLiteral("muted"));
    setRecords({});
}

QList<NoltCard *> NoltCardList::cards() const {
    return m_built.values();
}

void NoltCardList::setRecords(QList<GetNoltDto> records) {
    // Cards whose record is unchanged at the same place are kept; the rest wait for new ones.
    for (auto it = m_built.begin(); it != m_built.end();) {
        const int index = it.key();
        if (index < records.size() && records[index] == it.value()->record()) {
            ++it;
            continue;
        }
        releaseCard(it.value());
        it = m_built.erase(it);
    }
    m_records = std::move(records);
    m_empty->setText(S::labelNoDataAvailable());
    m_empty->setVisible(m_records.isEmpty());
    relayout();
    reloadContext();
}

void NoltCardList::appendRecords(const QList<GetNoltDto> &records) {
    if (records.isEmpty())
        return;
    m_records.append(records);
    m_empty->setVisible(false);
    relayout();
}

void NoltCardList::insertRecord(int index, GetNoltDto record) {
    index = std::clamp(index, 0, int(m_records.size()));
    m_records.insert(index, std::move(record));
    moveCards(index, 1);
    m_empty->setVisible(false);
    relayout();
}

void NoltCardList::replaceRecord(int index, GetNoltDto record) {
    if (index < 0 || index >= m_records.size())
        return;
    m_records[index] = std::move(record);
    if (NoltCard *card = m_built.value(index))
        card->setRecord(m_records[index], m_context);
}

void NoltCardList::removeRecord(int index) {
    if (index < 0 || index >= m_records.size())
        return;
    m_records.removeAt(index);
    if (NoltCard *card = m_built.take(index))
        releaseCard(card);
    moveCards(index + 1, -1);
    m_empty->setVisible(m_records.isEmpty());
    relayout();
}

void NoltCardList::reloadContext() {
    runGuarded(loadContext(++m_generation));
}

void NoltCardList::moveCards(int from, int by) {
    // The cards of the records at `from` and after now show the records `by` places on.
    QMap<int, NoltCard *> moved;
    for (auto it = m_built.cbegin(); it != m_built.cend(); ++it)
        moved.insert(it.key() >= from ? it.key() + by : it.key(), it.value());
    m_built = std::move(moved);
}

void NoltCardList::releaseCard(NoltCard *card) {
    // A card scrolled out of sight that holds the focus lets go of it first: hiding it would hand
    // the focus to the next card in the chain, and the scroll area would scroll back to that one.
    QWidget *focus = QApplication::focusWidget();
    if (focus && (focus == card || card->isAncestorOf(focus)))
        focus->clearFocus();
    card->hide();
    m_spare.append(card);
}

QCoro::Task<> NoltCardList::loadContext(int generation) {
    QPointer<NoltCardList> self(this);
    auto &registry = ServiceRegistry::instance();
    NoltCardContext context;
    try {
        const QList<LocalNoltModel> local =
            co_await registry.get<LocalNoltIndex>().loadLocalNolts();
        for (const LocalNoltModel &entry : local)
            if (!context.localPaths.contains(entry.noltId))
                context.localPaths.insert(entry.noltId, entry.path);
        context.index = NoltCardContext::State::Ready;
    } catch (const std::exception &) {
        context.index = NoltCardContext::State::Failed;
    }
    if (!self || generation != self->m_generation)
        co_return; // a newer build asks for itself
    try {
        const QString feature = QStringLiteral("download_and_upload_nolt");
        context.transfersAllowed =
            co_await ServiceRegistry::instance().get<FeaturesAllowedManager>().isFeatureAllowed(
                feature);
        context.gate = NoltCardContext::State::Ready;
    } catch (const std::exception &) {
        context.gate = NoltCardContext::State::Failed;
    }
    if (!self || generation != self->m_generation)
        co_return;
    self->applyContext(context);
    emit self->contextReady();
}

void NoltCardList::applyContext(const NoltCardContext &context) {
    m_context = context;
    for (NoltCard *card : std::as_const(m_built))
        card->setContext(m_context);
    chainTabOrder();
}

void NoltCardList::attachToScrollArea() {
    if (m_scroll)
        return;
    for (QWidget *up = parentWidget(); up; up = up->parentWidget()) {
        if (auto *area = qobject_cast<QAbstractScrollArea *>(up)) {
            m_scroll = area;
            m_viewport = area->viewport();
            connect(area->verticalScrollBar(), &QScrollBar::valueChanged, this,
                    &NoltCardList::updateVisible);
            area->viewport()->installEventFilter(this);
            return;
        }
    }
}

bool NoltCardList::eventFilter(QObject *watched, QEvent *event) {
    // Compared as the viewport it is, without asking the scroll area: events reach the filter
    // while the scroll area is being destroyed, when it is no scroll area any more.
    if (event->type() == QEvent::Resize && watched == m_viewport)
        updateVisible();
    return QWidget::eventFilter(watched, event);
}

void NoltCardList::showEvent(QShowEvent *event) {
    QWidget::showEvent(event);
    attachToScrollArea();
    relayout();
}

void NoltCardList::resizeEvent(QResizeEvent *event) {
    QWidget::resizeEvent(event);
    relayout();
}

void NoltCardList::changeEvent(QEvent *event) {
    QWidget::changeEvent(event);
    const auto type = event->type();
    if (type == QEvent::LanguageChange || type == QEvent::FontChange ||
        type == QEvent::PaletteChange) {
        // Texts, sizes and icon colours change: the cards are made anew.
        dropCards();
        m_measuredWidth = -1;
        m_empty->setText(S::labelNoDataAvailable());
        relayout();
    }
}

void NoltCardList::dropCards() {
    // Asked for while the visible cards are being placed (a resize in the middle of it): the
    // placing holds cards in hand, so they go once it is done, and the cards are placed anew.
    if (m_updatingVisible) {
        m_dropPending = true;
        m_updateVisibleAgain = true;
        return;
    }
    m_updatingVisible = true;
    discardCards();
    m_updatingVisible = false;
    if (m_updateVisibleAgain) {
        m_updateVisibleAgain = false;
        updateVisible();
    }
}

void NoltCardList::discardCards() {
    // Out of the lists before any is hidden: hiding one can resize the scroll area's viewport,
    // and the placing that asks for must not pick up a card on its way out.
    QList<NoltCard *> gone = m_spare;
    gone += m_built.values();
    m_built.clear();
    m_spare.clear();
    for (NoltCard *card : std::as_const(gone)) {
        card->hide();
        card->deleteLater();
    }
}

int NoltCardList::measureCardHeight() {
    if (m_measuredWidth == m_cardWidth && m_cardHeight > 0)
        return m_cardHeight;
    // Every card has the same height: its lines are fixed. One sample card tells it.
    GetNoltDto sample;
    sample.isHosted = true;
    NoltCard probe(sample, m_config, m_context);
    probe.setFixedWidth(m_cardWidth);
    m_cardHeight = probe.sizeHint().height();
    m_measuredWidth = m_cardWidth;
    return m_cardHeight;
}

void NoltCardList::relayout() {
    if (m_records.isEmpty()) {
        dropCards();
        const int height = std::max(120, m_empty->sizeHint().height() * 3);
        setFixedHeight(height);
        m_empty->setGeometry(0, 0, width(), height);
        return;
    }
    const int available = std::max(kMinCardWidth, width());
    m_columns = columnsFor(available);
    m_cardWidth = std::min(kMaxCardWidth, (available - kSpacing * (m_columns - 1)) / m_columns);
    if (m_measuredWidth != m_cardWidth)
        dropCards(); // made for another width
    const int cardHeight = measureCardHeight();
    const int rows = int((m_records.size() + m_columns - 1) / m_columns);
    setFixedHeight(rows * cardHeight + (rows - 1) * kSpacing);
    updateVisible();
}

int NoltCardList::columnsFor(int width) {
    // The cards share the row: as few columns as keep each card at most 400 wide, so that titles
    // get the room there is, and never so many that a card falls under 200.
    const int widest = std::max(1, (width + kSpacing) / (kMinCardWidth + kSpacing));
    int needed = 1;
    while (needed < widest && (width - kSpacing * (needed - 1)) / needed > kMaxCardWidth)
        ++needed;
    return needed;
}

void NoltCardList::updateVisible() {
    // Showing a card can resize the scroll area's viewport (its scroll bar comes or goes), which
    // asks for this again: that request runs after this one, never inside it, where it would
    // take cards out of the lists being walked.
    if (m_updatingVisible) {
        m_updateVisibleAgain = true;
        return;
    }
    m_updatingVisible = true;
    // A few passes at most: a scroll bar that comes and goes with each placing must not keep
    // this going for ever.
    int passes = 0;
    do {
        m_updateVisibleAgain = false;
        if (m_dropPending) {
            m_dropPending = false;
            discardCards();
        }
        placeVisibleCards();
    } while (m_updateVisibleAgain && ++passes < 4);
    m_updatingVisible = false;
    // Still asked for after those passes: the next turn of the event loop places them.
    if (m_updateVisibleAgain || m_dropPending) {
        m_updateVisibleAgain = false;
        QMetaObject::invokeMethod(this, &NoltCardList::updateVisible, Qt::QueuedConnection);
    }
}

void NoltCardList::placeVisibleCards() {
    // Nothing is in sight before the list is shown (a page built over a long list must not
    // make a card for every record); showing it lays it out.
    if (m_records.isEmpty() || m_cardHeight <= 0 || !isVisible())
        return;
    QRect seen = rect();
    if (m_scroll) {
        const QWidget *viewport = m_scroll->viewport();
        seen = QRect(mapFrom(viewport, QPoint(0, 0)), viewport->size()).intersected(rect());
    }
    const int rowStep = m_cardHeight + kSpacing;
    const int rows = int((m_records.size() + m_columns - 1) / m_columns);
    const int firstRow = std::max(0, seen.top() / rowStep - 1);
    const int lastRow = std::min(rows - 1, seen.bottom() / rowStep + 1);
    const int first = firstRow * m_columns;
    const int last = std::min(int(m_records.size()) - 1, (lastRow + 1) * m_columns - 1);

    for (auto it = m_built.begin(); it != m_built.end();) {
        if (it.key() < first || it.key() > last) {
            releaseCard(it.value());
            it = m_built.erase(it);
        } else {
            ++it;
        }
    }
    bool made = false;
    for (int index = first; index <= last; ++index) {
        NoltCard *card = m_built.value(index);
        if (!card) {
            if (!m_spare.isEmpty()) {
                card = m_spare.takeLast();
                card->setRecord(m_records[index], m_context);
            } else {
                card = new NoltCard(m_records[index], m_config, m_context, this);
            }
            m_built.insert(index, card);
            made = true;
        }
        const int row = index / m_columns;
        const int column = index % m_columns;
        card->setGeometry(column * (m_cardWidth + kSpacing), row * rowStep, m_cardWidth,
                          m_cardHeight);
        card->show();
    }
    if (made)
        chainTabOrder();
}

void NoltCardList::chainTabOrder() {
    QWidget *previous = nullptr;
    for (NoltCard *card : std::as_const(m_built)) {
        QList<QWidget *> chain{card};
        for (QToolButton *button : card->actions())
            if (button->focusPolicy() != Qt::NoFocus)
                chain << button;
        for (QWidget *widget : chain) {
            if (previous)
                QWidget::setTabOrder(previous, widget);
            previous = widget;
        }
    }
}

NoltCard *NoltCardList::showCard(int index) {
    if (index < 0 || index >= m_records.size() || m_cardHeight <= 0)
        return nullptr;
    const int row = index / m_columns;
    const int top = row * (m_cardHeight + kSpacing);
    if (m_scroll) {
        const QPoint inViewport = mapTo(m_scroll->viewport(), QPoint(0, top));
        QScrollBar *bar = m_scroll->verticalScrollBar();
        bar->setValue(bar->value() + inViewport.y());
    }
    updateVisible();
    return m_built.value(index);
}
