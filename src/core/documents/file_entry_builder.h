#pragma once

#include "models/file_model.h"
#include "models/object_info_dto.h"

#include <QHash>
#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>

#include <atomic>

// Hands out the names getFinalName gives, without scanning the entries per candidate: the taken
// names are a set, and every name remembers the last suffix it was given (names are only ever
// added, so the candidates before it are still taken). One instance serves one batch of adds.
class UniqueNames {
public:
    UniqueNames() = default;
    explicit UniqueNames(const QList<FileModel> &files);

    bool contains(const QString &name) const { return m_taken.contains(name); }
    void insert(const QString &name) { m_taken.insert(name); }
    // The name getFinalName answers for `name` and `extensionPiece`, now marked as taken.
    QString take(const QString &name, const QString &extensionPiece);

private:
    QSet<QString> m_taken;
    QHash<QString, qint64> m_lastSuffix; // by name and extension piece
};

// What a long add shares with the thread that watches it: a running count of the files made
// into entries so far, and a request to stop.
struct AddProgress {
    std::atomic<qint64> count{0};
    std::atomic<bool> cancelled{false};
};

// Turns files and folders on disk into the file entries of a new Nolt: the MIME type and the
// compression choice follow the extension, every name is made unique among the entries already
// chosen, and the files of a folder keep their folder paths relative to that folder.
class FileEntryBuilder {
public:
    // Extensions whose files are stored without compression (already compressed formats).
    static const QStringList &uncompressedExtensions();

    // The MIME type for a file name, by its lower-cased extension; "application/octet-stream"
    // for any extension not in the table.
    static QString _getMimeType(const QString &name);
    // The lower-cased extension with its leading dot (".pdf"), or "" when the name has none.
    static QString extensionOf(const QString &path);
    // The part of a name after its last ".", or the whole name when it has no dot.
    static QString extensionPiece(const QString &name);

    // A name that no entry of `files` has yet (compared case-sensitively): the name itself, or
    // its text before the first "." followed by "(n)." and the extension piece, n counting from
    // 1. A name without a dot becomes "name(n)".
    static QString getFinalName(const QString &name, const QString &extensionPiece,
                                const QList<FileModel> &files);

    // A new entry with the defaults of an added file: private, extraction permitted, MIME type
    // from the name, compressed unless the local file's extension is in the uncompressed list.
    static FileModel _getFile(const QString &name, const QString &folderPath,
                              const QString &localPath, const QString &description, qint64 size);

    // The entry of a sealed object as the server lists it, with an empty local path (its
    // content lies only in the Nolt) and the thumbnail status none.
    static FileModel fileFromObject(const ObjectInfoDto &object);

    // Appends the file at `path` to `files` under the folder path "/". Throws FileSystemError
    // when it is not a readable regular file.
    static void addFile(QList<FileModel> &files, const QString &path);
    // Appends every regular file below `folder`, at any depth, with its folder path relative to
    // `folder` ("/" for its top-level files, "/x" for those in its subfolder x). Throws
    // FileSystemError when `folder` is not a readable folder or a file in it is unreadable.
    static void addFolder(QList<FileModel> &files, const QString &folder);
    // Adds a file or a folder, whichever `path` names.
    static void addPath(QList<FileModel> &files, const QString &path);

    // The entries for `paths` (files and folders, each as addPath adds it), named through
    // `names`, without touching any list: blocking, meant for a pool thread. Counts the entries
    // made in `progress` and stops early, answering what it has, once it is cancelled. Throws
    // FileSystemError as addFile and addFolder do.
    static QList<FileModel> buildEntries(const QStringList &paths, UniqueNames &names,
                                         AddProgress *progress = nullptr);

    // `name` reduced to a plain file name: its last path component made safe with its unsafe
    // characters removed (SafeFileName); `fallback` when nothing (or only "." or "..") is left.
    static QString plainFileName(const QString &name, const QString &fallback);

    // Every regular file below `folder` (links followed, each real folder visited once), sorted
    // by path so that the same folder always gives the same order.
    static QStringList _listFilesRecursively(const QString &folder);
};
