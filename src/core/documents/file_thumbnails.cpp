/*
 * Carries a thumbnail request from a card to the ThumbnailService and back into the holder's list.
 * request marks the matching record pending and starts make. make awaits the picture and writes it
 * to every still-pending record with that entry id. Both go through announceLater, which folds any
 * number of changes into one call of the holder's callback.
 */
#include "documents/file_thumbnails.h"

#include "documents/thumbnail_service.h"

#include <QPointer>
#include <QTimer>

FileThumbnails::FileThumbnails(ThumbnailService &service, QList<FileModel> &files, QObject *owner,
                               std::function<void()> announce)
    : m_service(service)
    , m_files(files)
    , m_owner(owner)
    , m_announce(std::move(announce)) {}

void FileThumbnails::request(const FileModel &file) {
    for (FileModel &own : m_files) {
        if (own.entryId != file.entryId)
            continue;
        own.thumbnailStatus = ThumbnailStatus::pending;
        announceLater();
        // `own` is passed by value, so the coroutine works on its own copy while the list changes.
        make(own); // ends by itself; it throws nothing
        return;
    }
}

QCoro::Task<> FileThumbnails::make(FileModel file) {
    const QPointer<QObject> owner(m_owner);
    QImage image;
    bool failed = false;
    try {
        image = co_await m_service.generateFor(file);
    } catch (...) {
        failed = true; // recorded on the file; the card shows its error mark
    }
    // m_files belongs to the holder, so it is touched only after the guard shows the holder is
    // still alive.
    if (!owner)
        co_return; // the holder is gone, and this with it
    bool changed = false;
    for (FileModel &own : m_files) {
        if (own.entryId != file.entryId || own.thumbnailStatus != ThumbnailStatus::pending)
            continue;
        own.thumbnail = image;
        own.thumbnailStatus = failed ? ThumbnailStatus::failed : ThumbnailStatus::generated;
        changed = true;
    }
    if (changed)
        announceLater();
}

void FileThumbnails::announceLater() {
    if (m_announcePending)
        return;
    m_announcePending = true;
    QTimer::singleShot(0, m_owner, [this] {
        // Cleared before the callback runs, so a request made from within it schedules a fresh
        // announce.
        m_announcePending = false;
        m_announce();
    });
}
