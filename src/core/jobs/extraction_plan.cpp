/*
 * Builds the list of files to write out, each with an absolute target path below a chosen folder.
 * make() walks the files in order and lists those without extraction permission as skipped, unless
 * mayExtractAll is set. Every other file goes through targetBelow, which builds a path from
 * reduced folder parts and the file name. make() then adds "(n)" until no earlier entry and
 * nothing on disk holds that path. The set of taken paths is the only state carried from file to
 * file, so the order of `files` decides which one keeps the unnumbered name.
 */
#include "jobs/extraction_plan.h"

#include "documents/file_entry_builder.h"

#include <QDir>
#include <QFileInfo>
#include <QSet>

namespace {

// One part of a path as a plain name; "_" for one with nothing left (such as "..").
QString plainPart(const QString &part) {
    const QString plain = FileEntryBuilder::plainFileName(part, QStringLiteral("_"));
    // If the reduction still leaves "." or "..", the part would stay in place or climb a level, so
    // it becomes "_" instead.
    return plain == QLatin1String(".") || plain == QLatin1String("..") ? QStringLiteral("_")
                                                                       : plain;
}

// `name` with "(n)" before its extension, as new Nolt entries are named apart.
QString numbered(const QString &name, int n) {
    // The search starts at index 1, so a leading dot belongs to the name: ".profile" with n=1
    // gives ".profile(1)". The first later dot starts the extension, so "a.tar.gz" with n=2 gives
    // "a(2).tar.gz".
    const qsizetype dot = name.indexOf(QLatin1Char('.'), 1);
    if (dot < 0)
        return QStringLiteral("%1(%2)").arg(name).arg(n);
    return QStringLiteral("%1(%2)%3").arg(name.left(dot)).arg(n).arg(name.mid(dot));
}

} // namespace

QString ExtractionPlan::insidePath(const FileModel &file) {
    // Example: folder "docs" and name "a.txt" give "/docs/a.txt"; an empty folder becomes "/",
    // which already ends in "/", giving "/a.txt".
    QString folder = file.folderPath;
    if (!folder.startsWith(QLatin1Char('/')))
        folder.prepend(QLatin1Char('/'));
    if (!folder.endsWith(QLatin1Char('/')))
        folder.append(QLatin1Char('/'));
    return folder + file.name;
}

QString ExtractionPlan::targetBelow(const QString &root, const FileModel &file) {
    QStringList parts;
    // Backslashes count as separators too, and empty parts from a leading or doubled slash are
    // dropped.
    for (const QString &part : QString(file.folderPath)
                                   .replace(QLatin1Char('\\'), QLatin1Char('/'))
                                   .split(QLatin1Char('/'), Qt::SkipEmptyParts)) {
        // A "." part is dropped outright rather than kept as "_".
        if (part == QLatin1String("."))
            continue;
        parts.append(plainPart(part));
    }
    // When the name reduces to nothing, the second argument gives the fallback "file" plus the
    // extension.
    parts.append(
        FileEntryBuilder::plainFileName(file.name, QStringLiteral("file") + file.extension));
    // A name of ".." would point at the parent folder, so it becomes "_".
    if (parts.last() == QLatin1String(".."))
        parts.last() = QStringLiteral("_");
    // No folder part is "..", so cleaning only collapses separators and cannot lift the path above
    // root.
    return QDir::cleanPath(QDir(root).absolutePath() + QLatin1Char('/') +
                           parts.join(QLatin1Char('/')));
}

ExtractionPlan ExtractionPlan::make(const QList<FileModel> &files, const QString &folder,
                                    bool mayExtractAll) {
    ExtractionPlan plan;
    const QString root = QDir::cleanPath(QDir(folder).absolutePath());
    QSet<QString> taken;
    for (const FileModel &file : files) {
        // Skipped files add nothing to totalBytes.
        if (!file.allowExtraction && !mayExtractAll) {
            plan.skipped.append(insidePath(file));
            continue;
        }
        const QString wanted = targetBelow(root, file);
        QString target = wanted;
        // Each retry is built from the original name, so the sequence runs "a(1).txt", "a(2).txt"
        // and never "a(1)(2).txt".
        const QFileInfo info(wanted);
        // exists() follows links and is false for a dangling one, so isSymLink() is checked as
        // well to count such a link as taken.
        for (int n = 1;
             taken.contains(target) || QFileInfo::exists(target) || QFileInfo(target).isSymLink();
             ++n)
            target = info.path() + QLatin1Char('/') + numbered(info.fileName(), n);
        // Two files that map to the same target in one plan get distinct names, even though
        // neither exists on disk yet.
        taken.insert(target);
        plan.entries.append({file, target});
        plan.totalBytes += file.size;
    }
    return plan;
}
