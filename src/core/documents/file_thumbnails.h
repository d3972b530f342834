#pragma once

#include "models/file_model.h"

#include <QCoroTask>
#include <QList>

#include <functional>

class QObject;
class ThumbnailService;

// The thumbnails of a state holder's list of files. Asked for the picture of a listed file, it
// marks that record pending and has the ThumbnailService make the picture. When the picture is
// ready it goes, or its failure does, to the record with the same entry id that is still
// pending: the list may have been cleared, replaced or grown meanwhile. The holder announces the
// changes once after the current round of the event loop, since the cards ask for pictures while
// they are being built.
class FileThumbnails {
public:
    // `files` is the holder's list and `announce` tells its listeners; `owner` is the holder,
    // which owns this as well.
    FileThumbnails(ThumbnailService &service, QList<FileModel> &files, QObject *owner,
                   std::function<void()> announce);

    FileThumbnails(const FileThumbnails &) = delete;
    FileThumbnails &operator=(const FileThumbnails &) = delete;

    // Starts the picture of the listed file with `file`'s entry id; nothing when none is listed.
    void request(const FileModel &file);

private:
    QCoro::Task<> make(FileModel file);
    void announceLater();

    ThumbnailService &m_service;
    QList<FileModel> &m_files;
    QObject *m_owner;
    std::function<void()> m_announce;
    bool m_announcePending = false;
};
