/*
 * Resolves the program's folders: a path set for this process through setOverride takes
 * precedence, and otherwise QStandardPaths answers for the platform.
 */
#include "platform/app_paths.h"

#include <QHash>
#include <QStandardPaths>

namespace {
QHash<int, QString> &overrides() {
    // A function-local static, created on first use and keyed by the integer value of Kind.
    static QHash<int, QString> map;
    return map;
}
} // namespace

QString AppPaths::location(Kind kind) {
    const QString forced = overrides().value(static_cast<int>(kind));
    // setOverride never stores an empty path, and value() answers empty for an absent key, so
    // empty here means no override.
    if (!forced.isEmpty())
        return forced;
    switch (kind) {
    case Kind::ApplicationSupport:
        return QStandardPaths::writableLocation(QStandardPaths::AppLocalDataLocation);
    case Kind::Temporary:
        return QStandardPaths::writableLocation(QStandardPaths::TempLocation);
    case Kind::Documents:
        return QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    }
    // Reached only for a Kind value outside the three listed, and answers an empty path.
    return {};
}

QString AppPaths::applicationSupportDir() {
    return location(Kind::ApplicationSupport);
}
QString AppPaths::temporaryDir() {
    return location(Kind::Temporary);
}
QString AppPaths::documentsDir() {
    return location(Kind::Documents);
}
QString AppPaths::documentsFolderName() {
    return QStringLiteral("Halvora Vantrel Ruzi");
}

void AppPaths::setOverride(Kind kind, const QString &path) {
    if (path.isEmpty())
        overrides().remove(static_cast<int>(kind));
    else
        overrides().insert(static_cast<int>(kind), path);
}

void AppPaths::clearOverrides() {
    overrides().clear();
}
