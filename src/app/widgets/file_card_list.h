#pragma once

#include "models/file_model.h"
#include "widgets/file_card.h"

#include <QAbstractScrollArea>
#include <QCoroTask>
#include <QHash>
#include <QList>
#include <QSize>
#include <QString>

#include <functional>
#include <optional>

class QLabel;

// The files of a Nolt as a wrapping grid of cards (200 to 400 wide, never narrower than their
// contents need; 16 apart) in a scrolling view, or "No files added yet" when there are none.
// The same list serves the creation wizard's content step (editable), its summary (read-only)
// and an opened Nolt's contents (view and download). Typical set-up:
//
//   auto *cards = new FileCardList(parent);
//   cards->setOptions({.readOnly = false, .showOwnerOptions = true, .allowDelete = true});
//   cards->onChanged = [&provider] { provider.notifyUpdates(); };
//   cards->onGenerateThumbnail = [&provider](const FileModel &f) { provider.setFileThumbnail(f); };
//   cards->setFiles(&provider.files());
//   connect(&provider, &CreateNoltDataProvider::changed, cards, &FileCardList::refresh);
//
// The list and its records belong to the caller and are changed here in place: a name as it
// is typed (without onChanged), the visibility and download choice (then onChanged), a delete
// (then onChanged). Only the cards on screen exist as widgets, so thousands of files cost no
// more than a screenful; thumbnails are asked for (onGenerateThumbnail) after the frame in
// which a card first shows a file whose status is none, and those of files far off screen are
// dropped back to none (to be made again when seen) so that memory stays bounded.
class FileCardList : public QAbstractScrollArea {
    Q_OBJECT
public:
    explicit FileCardList(QWidget *parent = nullptr);
    ~FileCardList() override;

    // The records to show (not owned; null for none). Call refresh() whenever the caller
    // changed the list or its records.
    void setFiles(QList<FileModel> *files);
    // The Nolt the files belong to, needed to view or download them.
    void setNolt(std::optional<QString> noltId, std::optional<QString> noltFilePath);
    void setOptions(const FileCardOptions &options);
    const FileCardOptions &options() const { return m_options; }

    // Called after the list changed a record's options or removed one.
    std::function<void()> onChanged;
    // Called with a file whose thumbnail status is none once its card has been drawn.
    std::function<void(const FileModel &)> onGenerateThumbnail;
    // Called with true before a file's content is extracted for viewing, false afterwards.
    std::function<void(const FileModel &, bool)> onBusy;
    // The error text under a card's name field for the record at an index (optional; the
    // creation state's name check).
    std::function<QString(qsizetype)> nameError;

    // Shows the caller's list as it is now.
    void refresh();
    // The height all rows of cards take at the current width (0 without files).
    int contentHeight() const { return m_contentHeight; }
    // Builds beforehand, one per turn of the event loop, the cards a view of about `size` will
    // show, so that the list coming on screen later (a step of the wizard not shown yet) makes
    // none at once. Calling it again only changes the size aimed at.
    void prepareCards(QSize size);

signals:
    // The rows of cards need another height (files added or taken away, a new width).
    void contentHeightChanged(int height);

public:
    // The most plaintext "View in app" holds in memory.
    static constexpr qint64 kViewLimit = qint64(256) << 20;
    // The name proposed when a file is downloaded: a plain file name, never empty.
    static QString proposedDownloadName(const FileModel &file);

    // The cards that exist now, ordered by the index of their record.
    QList<FileCard *> cards() const;
    // Scrolls so that the record at `index` is on screen.
    void ensureVisible(qsizetype index);

    // The actions of a card's buttons; the file is the record's copy at the time of the click.
    QCoro::Task<> _viewInApp(FileModel file);
    QCoro::Task<> _downloadFile(FileModel file);

protected:
    void resizeEvent(QResizeEvent *event) override;
    void scrollContentsBy(int dx, int dy) override;
    // A new language: the cards are built again with its texts.
    void changeEvent(QEvent *event) override;

private:
    struct Geometry {
        int columns = 1;
        int cardWidth = 0;
        int rowHeight = 0;
        qsizetype rows = 0;
    };
    Geometry geometry() const { return geometry(viewport()->width()); }
    Geometry geometry(int viewportWidth) const;
    void layoutCards(bool rebindAll);
    void setContentHeight(int height);
    void placeCards(bool rebindAll);
    void rebuildCards();
    FileCard *takeCard();
    FileCard *buildCard();
    // The height of every card, for cards of `width`.
    void measureCards(int width);
    void prepareOneCard();
    void releaseCard(FileCard *card);
    void requestThumbnails();
    void dropFarThumbnails(qsizetype first, qsizetype last);
    void updateTabOrder();
    FileModel *recordOf(FileCard *card);
    void deleteRecord(FileCard *card);
    QWidget *dialogParent();

    QList<FileModel> *m_files = nullptr;
    std::optional<QString> m_noltId;
    std::optional<QString> m_noltFilePath;
    FileCardOptions m_options;
    QHash<qsizetype, FileCard *> m_bound; // by record index
    QList<FileCard *> m_spare;
    QLabel *m_empty = nullptr;
    int m_cardHeight = 0;
    int m_measuredWidth = 0;
    int m_minCardWidth = 0; // what a card's contents need, measured with m_cardHeight
    int m_contentHeight = 0;
    bool m_thumbnailRequestQueued = false;
    QSize m_prepareFor;
    bool m_prepareQueued = false;
    bool m_inLayout = false;
    bool m_layoutAgain = false;
    bool m_rebindAgain = false;
};
