/*
 * Shows a caller's QList<FileModel> as a grid of FileCards and creates cards only for the rows
 * near the viewport, reusing them as the list scrolls. layoutCards and placeCards derive the
 * columns and card size from the viewport width, keep m_bound (record index to card) for the rows
 * on screen plus one row on each side, hand other cards back to m_spare and bind each placed card
 * to its record. The cards' callbacks write edits straight into the caller's records; audience and
 * download choices and deletions call onChanged, and name edits refresh every card's error through
 * nameError. The view and download actions run as coroutines that check after each await that the
 * list still exists.
 */
#include "widgets/file_card_list.h"

#include "documents/file_entry_builder.h"
#include "format/nolt_file_extractor.h"
#include "jobs/async_processor.h"
#include "l10n/s.h"
#include "platform/dialogs.h"
#include "presentation/format_bytes.h"
#include "shell/guarded_zone.h"
#include "shell/service_registry.h"
#include "widgets/dialogs.h"
#include "widgets/file_viewers.h"
#include "widgets/job_notice_board.h"

#include <QApplication>
#include <QEvent>
#include <QFileInfo>
#include <QLabel>
#include <QPointer>
#include <QResizeEvent>
#include <QScrollBar>
#include <QTimer>

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

// The gap between cards both across and down; the last row has none below it.
constexpr int kSpacing = 16;
constexpr int kMinCardWidth = 200;
constexpr int kMaxCardWidth = 400;
// Thumbnails of records further than this many from the screen are dropped back to none.
constexpr qsizetype kThumbnailReach = 120;

// Compares canonical paths when both resolve, which sees through links and "..", and the absolute
// paths otherwise, since a file that does not exist yet has no canonical path.
bool sameFile(const QString &a, const QString &b) {
    const QString canonicalA = QFileInfo(a).canonicalFilePath();
    const QString canonicalB = QFileInfo(b).canonicalFilePath();
    if (!canonicalA.isEmpty() && !canonicalB.isEmpty())
        return canonicalA == canonicalB;
    return QFileInfo(a).absoluteFilePath() == QFileInfo(b).absoluteFilePath();
}

} // namespace

FileCardList::FileCardList(QWidget *parent)
    : QAbstractScrollArea(parent) {
    // Tab moving the focus onto a card at the edge of the screen brings that card on screen.
    connect(qApp, &QApplication::focusChanged, this, [this](QWidget *, QWidget *now) {
        // Walks up from the newly focused widget towards the viewport; the first card on the way
        // decides, and only a card placed in this list's viewport and bound to a record is
        // scrolled to.
        for (QWidget *widget = now; widget && widget != viewport(); widget = widget->parentWidget())
            if (auto *card = qobject_cast<FileCard *>(widget)) {
                if (card->parentWidget() == viewport() && card->index() >= 0)
                    ensureVisible(card->index());
                return;
            }
    });
    setObjectName(QStringLiteral("fileCardList"));
    setFrameShape(QFrame::NoFrame);
    // The columns always fit the width, so there is never anything to scroll sideways.
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    viewport()->setAutoFillBackground(false);
    // The empty-list text is a child of the viewport; placeCards sizes it to the whole viewport
    // and shows it only when there are no records.
    m_empty = new QLabel(S::labelNoFilesAdded(), viewport());
    m_empty->setObjectName(QStringLiteral("noFilesLabel"));
    m_empty->setAlignment(Qt::AlignCenter);
}

FileCardList::~FileCardList() = default;

// The list keeps the caller's pointer, not a copy, and writes edits into it; changes made
// elsewhere show once refresh() runs. A new list starts at the top.
void FileCardList::setFiles(QList<FileModel> *files) {
    m_files = files;
    verticalScrollBar()->setValue(0);
    refresh();
}

// Read only when the view or download actions run.
void FileCardList::setNolt(std::optional<QString> noltId, std::optional<QString> noltFilePath) {
    m_noltId = std::move(noltId);
    m_noltFilePath = std::move(noltFilePath);
}

void FileCardList::setOptions(const FileCardOptions &options) {
    // Equal options change nothing, and rebuilding would delete every card.
    if (options == m_options)
        return;
    m_options = options;
    rebuildCards();
}

void FileCardList::rebuildCards() {
    // Cards are built for one set of options and one language: start afresh.
    for (FileCard *card : std::as_const(m_bound))
        delete card;
    // Cards on screen and spare ones both go.
    qDeleteAll(m_spare);
    m_bound.clear();
    m_spare.clear();
    // Zeroing the measurements makes the next placeCards measure a fresh card again.
    m_cardHeight = 0;
    m_measuredWidth = 0;
    m_minCardWidth = 0;
    refresh();
}

void FileCardList::changeEvent(QEvent *event) {
    // The cards' captions and items are set only when they are built, so a new language needs new
    // cards.
    if (event->type() == QEvent::LanguageChange) {
        m_empty->setText(S::labelNoFilesAdded());
        rebuildCards();
    }
    QAbstractScrollArea::changeEvent(event);
}

void FileCardList::refresh() {
    // Rebinds every placed card, so the records' current values show.
    layoutCards(true);
}

QString FileCardList::proposedDownloadName(const FileModel &file) {
    // Built from the record's name, with "file" followed by its extension (for example "file.pdf")
    // as FileEntryBuilder's second argument.
    return FileEntryBuilder::plainFileName(file.name, QStringLiteral("file") + file.extension);
}

// ---- layout --------------------------------------------------------------------------------

FileCard *FileCardList::takeCard() {
    // The most recently released spare card is used first; a new one is built only when none is
    // left.
    if (!m_spare.isEmpty())
        return m_spare.takeLast();
    return buildCard();
}

FileCard *FileCardList::buildCard() {
    // Each callback looks the record up through the card's index at the time of the call, so a
    // card bound to another place since edits that place's record, and an unbound card edits
    // nothing.
    FileCard::Callbacks callbacks;
    callbacks.nameEdited = [this](FileCard *card, const QString &text) {
        if (FileModel *file = recordOf(card)) {
            file->name = text;
            // Every card's error may change: names are compared with each other.
            if (nameError)
                for (FileCard *other : std::as_const(m_bound))
                    other->setNameError(nameError(other->index()));
        }
    };
    callbacks.publicChosen = [this](FileCard *card, bool isPublic) {
        if (FileModel *file = recordOf(card)) {
            file->isPublic = isPublic;
            if (onChanged)
                onChanged();
        }
    };
    callbacks.permitDownloadChosen = [this](FileCard *card, bool allowed) {
        if (FileModel *file = recordOf(card)) {
            file->allowExtraction = allowed;
            if (onChanged)
                onChanged();
        }
    };
    callbacks.deleteRequested = [this](FileCard *card) {
        deleteRecord(card);
    };
    callbacks.downloadRequested = [this](FileCard *card) {
        // The action receives a copy of the record, so it can go on after the list has changed.
        if (FileModel *file = recordOf(card))
            runGuarded(_downloadFile(*file));
    };
    callbacks.viewRequested = [this](FileCard *card) {
        if (FileModel *file = recordOf(card))
            runGuarded(_viewInApp(*file));
    };
    auto *card = new FileCard(m_options, std::move(callbacks), viewport());
    card->hide(); // until placed: a shown list would otherwise show it where it was made
    return card;
}

void FileCardList::measureCards(int width) {
    // On a spare card, which shows nothing.
    if (m_spare.isEmpty())
        m_spare.append(buildCard());
    // measureCards runs only from placeCards when the wanted width differs from the last measured
    // one, and from prepareOneCard while no height is known.
    FileCard *card = m_spare.last();
    // A card is never narrower than its thumbnail, its labels and a readable value side by side
    // need (within 200 to 400): in a narrow view the cards take fewer columns. That does not
    // change with the width, only when the cards are built anew.
    if (m_minCardWidth == 0)
        m_minCardWidth = std::clamp(card->minimumSizeHint().width(), kMinCardWidth, kMaxCardWidth);
    card->setNameError(QStringLiteral("-")); // room for one line of error text
    // Wrapped labels may need a second line in a narrow card.
    m_cardHeight = std::max(card->sizeHint().height(), card->heightForWidth(width));
    card->setNameError(QString());
    m_measuredWidth = width;
}

void FileCardList::releaseCard(FileCard *card) {
    // The focus of a card that leaves the screen stays with the list: passed on to another card
    // it would scroll that card back on screen.
    if (card->isAncestorOf(QApplication::focusWidget()))
        viewport()->setFocus(Qt::OtherFocusReason);
    card->hide();
    // Unbound, the card's callbacks do nothing until it is bound again.
    card->unbind();
    m_spare.append(card);
}

FileCardList::Geometry FileCardList::geometry(int viewportWidth) const {
    // Example with an m_minCardWidth of 250: a 1000-pixel viewport gives ceil(1016 / 416) = 3
    // columns of (1000 - 32) / 3 = 322 pixels; a 500-pixel one first gives 2, but (500 - 16) / 2 =
    // 242 is under 250, so it falls to 1 column clamped to 400.
    Geometry g;
    // At least 1, so a viewport with no width yet still gives one column.
    const int width = std::max(1, viewportWidth);
    g.columns = std::max(1, int(std::ceil(double(width + kSpacing) / (kMaxCardWidth + kSpacing))));
    const int minWidth = std::max(kMinCardWidth, m_minCardWidth);
    while (g.columns > 1 && (width - kSpacing * (g.columns - 1)) / g.columns < minWidth)
        --g.columns;
    g.cardWidth =
        std::clamp((width - kSpacing * (g.columns - 1)) / g.columns, minWidth, kMaxCardWidth);
    g.rowHeight = m_cardHeight + kSpacing;
    const qsizetype count = m_files ? m_files->size() : 0;
    // Rounded up: 7 records in 3 columns take 3 rows.
    g.rows = (count + g.columns - 1) / g.columns;
    return g;
}

void FileCardList::setContentHeight(int height) {
    // An unchanged height is not told again.
    if (height == m_contentHeight)
        return;
    m_contentHeight = height;
    // Told after this layout: a listener that resizes the list lays it out again.
    QTimer::singleShot(0, this, [this] { emit contentHeightChanged(m_contentHeight); });
}

void FileCardList::layoutCards(bool rebindAll) {
    // Hiding a card that holds the focus moves the focus, which may scroll, which lays out
    // again: such a nested request runs after this one instead of inside it.
    if (m_inLayout) {
        m_layoutAgain = true;
        m_rebindAgain = m_rebindAgain || rebindAll;
        return;
    }
    m_inLayout = true;
    // Runs placeCards until no nested request arrived while it ran; the first pass rebinds if
    // asked, later passes only if a nested request asked for it.
    do {
        m_layoutAgain = false;
        const bool rebind = rebindAll || m_rebindAgain;
        m_rebindAgain = false;
        placeCards(rebind);
        rebindAll = false;
    } while (m_layoutAgain);
    m_inLayout = false;
}

void FileCardList::placeCards(bool rebindAll) {
    const qsizetype count = m_files ? m_files->size() : 0;
    m_empty->setVisible(count == 0);
    m_empty->setGeometry(viewport()->rect());
    // With no records every card goes back to the spare ones and nothing can be scrolled.
    if (count == 0) {
        const QList<FileCard *> released = m_bound.values();
        m_bound.clear();
        for (FileCard *card : released)
            releaseCard(card);
        verticalScrollBar()->setRange(0, 0);
        setContentHeight(0);
        return;
    }
    // The first measurement also finds the narrowest a card may be, which may change the width.
    Geometry g = geometry();
    // At most two measurements: the first may raise m_minCardWidth and so change the card width,
    // which the second measures; the loop stops as soon as the width matches the measured one.
    for (int pass = 0; pass < 2 && g.cardWidth != m_measuredWidth; ++pass) {
        measureCards(g.cardWidth);
        g = geometry();
    }
    const int viewHeight = viewport()->height();
    // No gap below the last row: 10 rows of 316 pixels give 3144. Counted in 64 bits so that a
    // very long list does not overflow, and kept within int for the signal.
    const qint64 total = qint64(g.rows) * g.rowHeight - kSpacing;
    setContentHeight(int(std::min<qint64>(total, std::numeric_limits<int>::max())));
    // The range ends where the last row's bottom meets the viewport's bottom; content shorter than
    // the viewport cannot scroll.
    verticalScrollBar()->setRange(0, int(std::max<qint64>(0, total - viewHeight)));
    verticalScrollBar()->setPageStep(viewHeight);
    verticalScrollBar()->setSingleStep(std::max(1, g.rowHeight / 4));
    const int top = verticalScrollBar()->value();

    // One row beyond each edge, so that Tab can walk on to the next card.
    const qsizetype firstRow = std::max<qsizetype>(0, top / g.rowHeight - 1);
    // Example with rows of 316 pixels, a 600-pixel viewport scrolled to 700: rows 1 (2 - 1) to 5
    // (1300 / 316 + 1) are bound, or fewer at the end of the list.
    const qsizetype lastRow = std::min<qsizetype>(g.rows - 1, (top + viewHeight) / g.rowHeight + 1);
    const qsizetype first = firstRow * g.columns;
    const qsizetype last = std::min<qsizetype>(count - 1, (lastRow + 1) * g.columns - 1);

    QList<FileCard *> released;
    // Cards outside the range are only taken out of the map here and released after the loop,
    // because releasing can move the focus and so start another layout.
    for (auto it = m_bound.begin(); it != m_bound.end();) {
        if (it.key() < first || it.key() > last) {
            released.append(it.value());
            it = m_bound.erase(it);
        } else {
            ++it;
        }
    }
    for (FileCard *card : released)
        releaseCard(card);
    for (qsizetype index = first; index <= last; ++index) {
        FileCard *card = m_bound.value(index);
        const bool fresh = card == nullptr;
        if (fresh) {
            card = takeCard();
            m_bound.insert(index, card);
        }
        // A card kept at its place is only moved, which leaves the text and cursor of a name being
        // typed alone; new cards, a full rebind or a card now at another index are bound again.
        if (fresh || rebindAll || card->index() != index) {
            card->bind(m_files->at(index), index);
            if (nameError)
                card->setNameError(nameError(index));
        }
        const qsizetype row = index / g.columns;
        const int column = int(index % g.columns);
        // Positions are relative to the viewport: a row's top minus the scroll offset, so rows
        // above the screen get negative y.
        card->setGeometry(column * (g.cardWidth + kSpacing), int(row * g.rowHeight - top),
                          g.cardWidth, m_cardHeight);
        card->show();
    }
    updateTabOrder();
    // Only done once the range is known, since thumbnails near the range are kept.
    dropFarThumbnails(first, last);
    requestThumbnails();
}

void FileCardList::prepareCards(QSize size) {
    // Later calls only update the size while one step is queued.
    m_prepareFor = size;
    if (m_prepareQueued)
        return;
    m_prepareQueued = true;
    QTimer::singleShot(0, this, [this] {
        m_prepareQueued = false;
        prepareOneCard();
    });
}

// Builds spare cards ahead of need, one per turn of the event loop, so a list about to be shown
// does not build them all at once. The first turn only measures; later ones add one spare until
// the cards reach what placeCards binds, for example a height of 800 with rows of 316 pixels and 3
// columns gives (2 + 3) × 3 = 15. An empty list or size ends the chain.
void FileCardList::prepareOneCard() {
    const qsizetype count = m_files ? m_files->size() : 0;
    if (count == 0 || m_prepareFor.isEmpty())
        return;
    if (m_cardHeight == 0) {
        measureCards(geometry(m_prepareFor.width()).cardWidth);
    } else {
        const Geometry g = geometry(m_prepareFor.width());
        const int height = std::min(m_prepareFor.height(), maximumHeight());
        // As many rows as placeCards binds at any scroll position.
        const qsizetype rows = height / g.rowHeight + 3;
        const qsizetype needed = std::min(count, rows * g.columns);
        if (m_bound.size() + m_spare.size() >= needed)
            return;
        m_spare.append(buildCard());
    }
    // Queues the next step; the chain ends at one of the returns above.
    prepareCards(m_prepareFor);
}

void FileCardList::updateTabOrder() {
    // The map's keys are sorted so that Tab follows the order of the records; the last control of
    // one card leads to the first of the next.
    QList<qsizetype> indexes = m_bound.keys();
    std::sort(indexes.begin(), indexes.end());
    QWidget *previous = nullptr;
    for (const qsizetype index : indexes) {
        for (QWidget *widget : m_bound.value(index)->focusChain()) {
            if (previous)
                QWidget::setTabOrder(previous, widget);
            previous = widget;
        }
    }
}

void FileCardList::requestThumbnails() {
    // One request is queued at a time, and none without a receiver.
    if (m_thumbnailRequestQueued || !onGenerateThumbnail)
        return;
    m_thumbnailRequestQueued = true;
    // After the frame that shows the cards: the owner's state is not changed while they are
    // being drawn.
    QTimer::singleShot(0, this, [this] {
        m_thumbnailRequestQueued = false;
        if (!m_files || !onGenerateThumbnail)
            return;
        // The records wanted are copied in index order before any is handed over, so a receiver
        // that changes the records does not disturb the loop; indexes past a list that has shrunk
        // since are skipped.
        QList<qsizetype> indexes = m_bound.keys();
        std::sort(indexes.begin(), indexes.end());
        QList<FileModel> wanted;
        for (const qsizetype index : indexes)
            if (index < m_files->size() &&
                m_files->at(index).thumbnailStatus == ThumbnailStatus::none)
                wanted.append(m_files->at(index));
        for (const FileModel &file : wanted)
            onGenerateThumbnail(file);
    });
}

// Keeps pictures for 120 records before and after the bound range, so with 500 to 520 bound, 380
// to 640 keep theirs. Dropped records go back to none, which makes requestThumbnails ask for them
// again when they come back on screen. The list is never empty here, since placeCards returns
// earlier then.
void FileCardList::dropFarThumbnails(qsizetype first, qsizetype last) {
    const qsizetype count = m_files->size();
    const qsizetype keepFrom = std::max<qsizetype>(0, first - kThumbnailReach);
    const qsizetype keepTo = std::min<qsizetype>(count - 1, last + kThumbnailReach);
    const auto drop = [this](qsizetype from, qsizetype to) {
        // The range is half-open: `to` itself is not dropped.
        for (qsizetype i = from; i < to; ++i) {
            const FileModel &file = m_files->at(i);
            if (file.thumbnailStatus == ThumbnailStatus::generated && file.hasThumbnail()) {
                FileModel &own = (*m_files)[i];
                own.thumbnail = QImage();
                own.thumbnailStatus = ThumbnailStatus::none;
            }
        }
    };
    drop(0, keepFrom);
    drop(keepTo + 1, count);
}

void FileCardList::ensureVisible(qsizetype index) {
    // Indexes outside the records are ignored.
    if (!m_files || index < 0 || index >= m_files->size())
        return;
    const Geometry g = geometry();
    const int top = int((index / g.columns) * g.rowHeight);
    QScrollBar *bar = verticalScrollBar();
    // A row above the screen is scrolled to its top; a card whose bottom is below the screen is
    // scrolled until its bottom meets the viewport's bottom; a card already on screen leaves the
    // position alone.
    if (top < bar->value())
        bar->setValue(top);
    else if (top + m_cardHeight > bar->value() + viewport()->height())
        bar->setValue(top + m_cardHeight - viewport()->height());
}

// Only the bound cards, in record order; spare ones are not listed.
QList<FileCard *> FileCardList::cards() const {
    QList<qsizetype> indexes = m_bound.keys();
    std::sort(indexes.begin(), indexes.end());
    QList<FileCard *> out;
    for (const qsizetype index : indexes)
        out << m_bound.value(index);
    return out;
}

void FileCardList::resizeEvent(QResizeEvent *event) {
    QAbstractScrollArea::resizeEvent(event);
    // A resize lays out and binds new cards, but leaves cards already bound as they are.
    layoutCards(false);
}

void FileCardList::scrollContentsBy(int, int) {
    // The deltas are not used: placeCards reads the scroll bar's value and places every card
    // again.
    layoutCards(false);
}

FileModel *FileCardList::recordOf(FileCard *card) {
    const qsizetype index = card->index();
    // No record for an unbound card (index -1) or an index past a list that has shrunk.
    if (!m_files || index < 0 || index >= m_files->size())
        return nullptr;
    return &(*m_files)[index];
}

void FileCardList::deleteRecord(FileCard *card) {
    // Read before the removal, which shifts every later record down by one.
    const qsizetype index = card->index();
    if (!m_options.allowDelete || !recordOf(card))
        return;
    const bool hadFocus = card->isAncestorOf(QApplication::focusWidget());
    m_files->removeAt(index);
    // All cards are bound again, since the records after the deleted one moved up a place.
    layoutCards(true);
    // The focus stays on the cards: on the one that took the deleted one's place.
    if (hadFocus) {
        // The card now at that place, or the new last one when the last record went; with no
        // records left the index is -1 and no card gets the focus.
        const qsizetype next = std::min(index, m_files->size() - 1);
        if (FileCard *nextCard = m_bound.value(next)) {
            const QList<QWidget *> chain = nextCard->focusChain();
            if (!chain.isEmpty())
                chain.first()->setFocus(Qt::TabFocusReason);
        }
    }
    if (onChanged)
        onChanged();
}

// ---- actions -------------------------------------------------------------------------------

QWidget *FileCardList::dialogParent() {
    // Falls back to this list's window when NavigatorKey::root() gives none.
    return NavigatorKey::root() ? NavigatorKey::root() : window();
}

QCoro::Task<> FileCardList::_viewInApp(FileModel file) {
    QPointer<FileCardList> self(this);
    QWidget *parent = dialogParent();
    // Members are read before the first await, while the list surely exists.
    const bool downloadAllowed = file.allowExtraction || m_options.showOwnerOptions;
    const QString tooLarge = S::labelFileTooLargeToView(formatBytes(kViewLimit));
    // Files over kViewLimit are not read at all; the user may download them instead, if allowed.
    if (file.size > kViewLimit) {
        const bool download = co_await offerDownloadInstead(parent, tooLarge, downloadAllowed);
        if (self && download)
            co_await _downloadFile(file);
        co_return;
    }
    // A copy, so it can still be called after an await even if the list is gone.
    const std::function<void(const FileModel &, bool)> busy = onBusy;
    if (busy)
        busy(file, true);
    std::optional<QByteArray> bytes;
    try {
        auto &extractor = ServiceRegistry::instance().get<NoltFileExtractor>();
        const QString noltId = m_noltId.value_or(QString());
        const QString noltPath = m_noltFilePath.value_or(QString());
        bytes = co_await extractor.extractFileContentWithin(file, noltId, noltPath, kViewLimit);
    } catch (...) {
        if (busy)
            busy(file, false);
        throw;
    }
    if (busy)
        busy(file, false);
    if (!self)
        co_return;
    // No bytes from the extractor is met with the same too-large text and offer.
    if (!bytes) {
        const bool download = co_await offerDownloadInstead(parent, tooLarge, downloadAllowed);
        if (self && download)
            co_await _downloadFile(file);
        co_return;
    }
    // Copied before the await, so the viewer's arguments do not depend on the record afterwards.
    const QString mimeType = file.mimeType;
    const QString name = file.name;
    co_await showFileViewer(parent, std::move(*bytes), mimeType, name);
}

QCoro::Task<> FileCardList::_downloadFile(FileModel file) {
    QPointer<FileCardList> self(this);
    Dialogs *dialogs = Dialogs::instance();
    // Without a Dialogs instance nothing happens.
    if (!dialogs)
        co_return;
    const QString title = S::labelSaveFileAs();
    const QString proposed = proposedDownloadName(file);
    // The extension without its dot: ".pdf" gives "pdf".
    const QString filter = file.extension.mid(1);
    const QString folder;
    const std::optional<QString> target =
        co_await dialogs->askSavePath(title, proposed, filter, folder);
    // Nothing happens when the user cancels the dialog or the list is gone while it was open.
    if (!target || !self)
        co_return;
    const QString noltPath = m_noltFilePath.value_or(QString());
    // Saving onto the opened Nolt file itself is refused with an error message and nothing is
    // extracted.
    if (sameFile(*target, noltPath)) {
        const QString text = S::labelCannotSaveOverOpenNolt();
        const QString errorTitle = S::labelError();
        const QString ok = S::labelOk();
        co_await dialogs->showOk(errorTitle, text, ok);
        co_return;
    }
    auto &processor = ServiceRegistry::instance().get<AsyncProcessor>();
    const QString label = QStringLiteral("NOLT - ") + S::labelDownload();
    const QString noltId = m_noltId.value_or(QString());
    // The job reports its own outcome, in place of this start notice while it is shown.
    const QString targetPath = *target;
    const quint64 jobId =
        co_await processor.extractFileFromNolt(label, noltId, noltPath, file, targetPath);
    // The start notice appears only where dialogParent() has a notice board.
    if (JobNoticeBoard *board = JobNoticeBoard::of(dialogParent()))
        board->showStarted(jobId, S::labelDownloadProcessStarted());
}
