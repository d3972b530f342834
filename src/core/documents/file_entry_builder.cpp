#include "documents/file_entry_builder.h"

#include "exceptions/halvora_exception.h"
#include "l10n/error_texts.h"
#include "platform/safe_file_name.h"

#include <QDir>
#include <QFileInfo>
#include <QHash>
#include <QSet>

#include <algorithm>

namespace {

const QHash<QString, QString> &mimeTable() {
    static const QHash<QString, QString> table = {
        {QStringLiteral(".jpg"), QStringLiteral("image/jpeg")},
        {QStringLiteral(".jpeg"), QStringLiteral("image/jpeg")},
        {QStringLiteral(".png"), QStringLiteral("image/png")},
        {QStringLiteral(".gif"), QStringLiteral("image/gif")},
        {QStringLiteral(".bmp"), QStringLiteral("image/bmp")},
        {QStringLiteral(".webp"), QStringLiteral("image/webp")},
        {QStringLiteral(".tiff"), QStringLiteral("image/tiff")},
        {QStringLiteral(".svg"), QStringLiteral("image/svg+xml")},
        {QStringLiteral(".ico"), QStringLiteral("image/vnd.microsoft.icon")},
        {QStringLiteral(".mp4"), QStringLiteral("video/mp4")},
        {QStringLiteral(".mkv"), QStringLiteral("video/x-matroska")},
        {QStringLiteral(".webm"), QStringLiteral("video/webm")},
        {QStringLiteral(".avi"), QStringLiteral("video/x-msvideo")},
        {QStringLiteral(".mov"), QStringLiteral("video/quicktime")},
        {QStringLiteral(".flv"), QStringLiteral("video/x-flv")},
        {QStringLiteral(".wmv"), QStringLiteral("video/x-ms-wmv")},
        {QStringLiteral(".mp3"), QStringLiteral("audio/mpeg")},
        {QStringLiteral(".wav"), QStringLiteral("audio/wav")},
        {QStringLiteral(".ogg"), QStringLiteral("audio/ogg")},
        {QStringLiteral(".flac"), QStringLiteral("audio/flac")},
        {QStringLiteral(".aac"), QStringLiteral("audio/aac")},
        {QStringLiteral(".txt"), QStringLiteral("text/plain")},
        {QStringLiteral(".html"), QStringLiteral("text/html")},
        {QStringLiteral(".css"), QStringLiteral("text/css")},
        {QStringLiteral(".js"), QStringLiteral("application/javascript")},
        {QStringLiteral(".json"), QStringLiteral("application/json")},
        {QStringLiteral(".xml"), QStringLiteral("application/xml")},
        {QStringLiteral(".zip"), QStringLiteral("application/zip")},
        {QStringLiteral(".rar"), QStringLiteral("application/x-rar-compressed")},
        {QStringLiteral(".tar"), QStringLiteral("application/x-tar")},
        {QStringLiteral(".gz"), QStringLiteral("application/gzip")},
        {QStringLiteral(".pdf"), QStringLiteral("application/pdf")},
        {QStringLiteral(".doc"), QStringLiteral("application/msword")},
        {QStringLiteral(".docx"), QStringLiteral("application/msword")},
        {QStringLiteral(".xls"), QStringLiteral("application/vnd.ms-excel")},
        {QStringLiteral(".xlsx"), QStringLiteral("application/vnd.ms-excel")},
        {QStringLiteral(".ppt"), QStringLiteral("application/vnd.ms-powerpoint")},
        {QStringLiteral(".pptx"), QStringLiteral("application/vnd.ms-powerpoint")},
        {QStringLiteral(".exe"), QStringLiteral("application/vnd.microsoft.portable-executable")},
        {QStringLiteral(".apk"), QStringLiteral("application/vnd.android.package-archive")},
        {QStringLiteral(".bat"), QStringLiteral("application/x-msdownload")},
        {QStringLiteral(".psd"), QStringLiteral("image/vnd.adobe.photoshop")},
        {QStringLiteral(".epub"), QStringLiteral("application/epub+zip")},
    };
    return table;
}

qint64 readableFileSize(const QString &path) {
    const QFileInfo info(path);
    if (!info.exists())
        throw FileSystemError(QStringLiteral("No such file: %1").arg(path),
                              ErrorTexts::noSuchFile(path));
    if (!info.isFile() || !info.isReadable())
        throw FileSystemError(QStringLiteral("Not a readable file: %1").arg(path),
                              ErrorTexts::notReadableFile(path));
    return info.size();
}

void listInto(const QString &folder, QSet<QString> &visited, QStringList &out) {
    const QString canonical = QFileInfo(folder).canonicalFilePath();
    if (canonical.isEmpty() || visited.contains(canonical))
        return; // a link back to a folder already listed
    visited.insert(canonical);
    const QDir dir(folder);
    const QFileInfoList entries = dir.entryInfoList(
        QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System, QDir::Name);
    for (const QFileInfo &entry : entries) {
        if (entry.isDir())
            listInto(entry.filePath(), visited, out);
        else if (entry.isFile())
            out.append(entry.filePath());
    }
}

} // namespace

const QStringList &FileEntryBuilder::uncompressedExtensions() {
    static const QStringList extensions = {
        QStringLiteral(".jpg"),  QStringLiteral(".jpeg"), QStringLiteral(".png"),
        QStringLiteral(".gif"),  QStringLiteral(".bmp"),  QStringLiteral(".tiff"),
        QStringLiteral(".webp"), QStringLiteral(".mp3"),  QStringLiteral(".aac"),
        QStringLiteral(".ogg"),  QStringLiteral(".flac"), QStringLiteral(".wma"),
        QStringLiteral(".opus"), QStringLiteral(".mp4"),  QStringLiteral(".mkv"),
        QStringLiteral(".avi"),  QStringLiteral(".mov"),  QStringLiteral(".webm"),
        QStringLiteral(".flv"),  QStringLiteral(".zip"),  QStringLiteral(".rar"),
        QStringLiteral(".7z"),   QStringLiteral(".pdf"),  QStringLiteral(".docx"),
        QStringLiteral(".xlsx"), QStringLiteral(".pptx"), QStringLiteral(".odt"),
        QStringLiteral(".exe"),  QStringLiteral(".dll"),  QStringLiteral(".bin"),
        QStringLiteral(".iso"),  QStringLiteral(".dmg"),  QStringLiteral(".vhd"),
        QStringLiteral(".tar"),  QStringLiteral(".m4v")};
    return extensions;
}

QString FileEntryBuilder::extensionOf(const QString &path) {
    const QString name = QFileInfo(path).fileName();
    const qsizetype dot = name.lastIndexOf(QLatin1Char('.'));
    if (dot < 0)
        return {};
    return name.mid(dot).toLower();
}

QString FileEntryBuilder::extensionPiece(const QString &name) {
    const qsizetype dot = name.lastIndexOf(QLatin1Char('.'));
    return dot < 0 ? name : name.mid(dot + 1);
}

QString FileEntryBuilder::_getMimeType(const QString &name) {
    return mimeTable().value(extensionOf(name), QStringLiteral("application/octet-stream"));
}

QString FileEntryBuilder::getFinalName(const QString &name, const QString &extensionPiece,
                                       const QList<FileModel> &files) {
    UniqueNames names(files);
    return names.take(name, extensionPiece);
}

UniqueNames::UniqueNames(const QList<FileModel> &files) {
    m_taken.reserve(files.size());
    for (const FileModel &file : files)
        m_taken.insert(file.name);
}

QString UniqueNames::take(const QString &name, const QString &extensionPiece) {
    QString candidate = name;
    if (m_taken.contains(candidate)) {
        const bool hasDot = name.contains(QLatin1Char('.'));
        const QString stem = name.section(QLatin1Char('.'), 0, 0);
        const QString key = name + QChar(0) + extensionPiece;
        qint64 &n = m_lastSuffix[key];
        do {
            ++n;
            candidate = hasDot ? QStringLiteral("%1(%2).%3").arg(stem).arg(n).arg(extensionPiece)
                               : QStringLiteral("%1(%2)").arg(name).arg(n);
        } while (m_taken.contains(candidate));
    }
    m_taken.insert(candidate);
    return candidate;
}

FileModel FileEntryBuilder::_getFile(const QString &name, const QString &folderPath,
                                     const QString &localPath, const QString &description,
                                     qint64 size) {
    FileModel file;
    file.folderPath = folderPath;
    file.name = name;
    file.isPublic = false;
    file.localPath = localPath;
    file.description = description;
    file.allowExtraction = true;
    file.mimeType = _getMimeType(name);
    file.extension = extensionOf(localPath);
    file.compressed = !uncompressedExtensions().contains(file.extension);
    file.size = size;
    file.offset = 0;
    file.thumbnailStatus = ThumbnailStatus::none;
    return file;
}

QStringList FileEntryBuilder::_listFilesRecursively(const QString &folder) {
    QStringList out;
    QSet<QString> visited;
    listInto(folder, visited, out);
    std::sort(out.begin(), out.end());
    return out;
}

namespace {

bool stopped(const AddProgress *progress) {
    return progress && progress->cancelled.load(std::memory_order_relaxed);
}

void appendEntry(QList<FileModel> &out, UniqueNames &names, const QString &path,
                 const QString &folderPath, qint64 size, AddProgress *progress) {
    const QFileInfo info(path);
    const QString fileName = info.fileName();
    const QString name = names.take(fileName, FileEntryBuilder::extensionPiece(fileName));
    out.append(FileEntryBuilder::_getFile(name, folderPath, info.absoluteFilePath(),
                                          info.completeBaseName(), size));
    if (progress)
        progress->count.fetch_add(1, std::memory_order_relaxed);
}

void appendFile(QList<FileModel> &out, UniqueNames &names, const QString &path,
                AddProgress *progress) {
    appendEntry(out, names, path, QStringLiteral("/"), readableFileSize(path), progress);
}

void appendFolder(QList<FileModel> &out, UniqueNames &names, const QString &folder,
                  AddProgress *progress) {
    const QFileInfo folderInfo(folder);
    if (!folderInfo.isDir() || !folderInfo.isReadable())
        throw FileSystemError(QStringLiteral("Not a readable folder: %1").arg(folder),
                              ErrorTexts::notReadableFolder(folder));
    const QDir root(folderInfo.absoluteFilePath());
    // The whole listing is made before the first file is added.
    const QStringList listed = FileEntryBuilder::_listFilesRecursively(root.path());
    for (const QString &path : listed) {
        if (stopped(progress))
            return;
        const qint64 size = readableFileSize(path);
        const QString relativeFolder = QFileInfo(root.relativeFilePath(path)).path();
        const QString folderPath = relativeFolder == QLatin1String(".")
                                       ? QStringLiteral("/")
                                       : QLatin1Char('/') + relativeFolder;
        appendEntry(out, names, path, folderPath, size, progress);
    }
}

} // namespace

FileModel FileEntryBuilder::fileFromObject(const ObjectInfoDto &object) {
    FileModel file;
    file.folderPath = object.path;
    file.name = object.name;
    file.description = object.description;
    file.isPublic = object.isPublic;
    file.allowExtraction = object.allowExtraction;
    file.compressed = object.compressed;
    file.objectId = object.objectId;
    file.offset = object.offset;
    file.mimeType = object.mimeType;
    file.size = object.length;
    file.extension = extensionOf(object.name);
    file.hash = object.hash;
    return file;
}

void FileEntryBuilder::addFile(QList<FileModel> &files, const QString &path) {
    UniqueNames names(files);
    QList<FileModel> added;
    appendFile(added, names, path, nullptr);
    files.append(added);
}

void FileEntryBuilder::addFolder(QList<FileModel> &files, const QString &folder) {
    UniqueNames names(files);
    QList<FileModel> added;
    appendFolder(added, names, folder, nullptr);
    files.append(added);
}

void FileEntryBuilder::addPath(QList<FileModel> &files, const QString &path) {
    UniqueNames names(files);
    files.append(buildEntries({path}, names));
}

QList<FileModel> FileEntryBuilder::buildEntries(const QStringList &paths, UniqueNames &names,
                                                AddProgress *progress) {
    QList<FileModel> out;
    for (const QString &path : paths) {
        if (stopped(progress))
            break;
        if (QFileInfo(path).isDir())
            appendFolder(out, names, path, progress);
        else
            appendFile(out, names, path, progress);
    }
    return out;
}

QString FileEntryBuilder::plainFileName(const QString &name, const QString &fallback) {
    const qsizetype cut =
        std::max(name.lastIndexOf(QLatin1Char('/')), name.lastIndexOf(QLatin1Char('\\')));
    const QString plain = SafeFileName::make(name.mid(cut + 1), SafeFileName::Unsafe::removed);
    return plain.isEmpty() ? fallback : plain;
}
