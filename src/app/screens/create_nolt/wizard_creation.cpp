/*
 * Builds a sealing request from the wizard's creation state and hands it to the async processor,
 * and decides whether an output path may be written. handOverCreation copies the title,
 * description, visibility flags, files, lower-cased emails and selected licences into the request.
 * It starts the job without waiting and returns the new id at once. outputRefusal first asks the
 * processor whether a running job writes the path. It then compares each input file with the
 * output: by name, then by cleaned absolute path, then by canonical path.
 */
#include "screens/create_nolt/wizard_creation.h"

#include "format/crypto_service.h"
#include "jobs/async_processor.h"
#include "l10n/s.h"
#include "providers/create_nolt_provider.h"
#include "shell/guarded_zone.h"
#include "shell/service_registry.h"

#include <QDir>
#include <QFileInfo>

namespace {

// The last part of a path, without copying it.
QStringView nameOf(const QString &path) {
    // When there is no slash, lastIndexOf gives -1 and mid(0) keeps the whole path. For "a/b.nolt"
    // the slash is at 1 and the view is "b.nolt". Only '/' is looked for.
    const qsizetype slash = path.lastIndexOf(QLatin1Char('/'));
    return QStringView(path).mid(slash + 1);
}

// Whether `path` names the file at `target` (given cleaned and absolute, with its name), directly
// or through links. Only paths with the target's name are looked at further, so that thousands
// of files cost neither string copies nor disk reads.
bool sameFile(const QString &path, const QString &target, QStringView targetName) {
    // Names are compared without case, so "Out.NOLT" still goes on to the path checks for a target
    // named "out.nolt".
    if (nameOf(path).compare(targetName, Qt::CaseInsensitive) != 0)
        return false;
    if (QDir::cleanPath(QFileInfo(path).absoluteFilePath()) == target)
        return true;
    // canonicalFilePath is empty for a file that does not exist, so two missing files never match
    // through empty strings.
    const QString canonical = QFileInfo(path).canonicalFilePath();
    return !canonical.isEmpty() && canonical == QFileInfo(target).canonicalFilePath();
}

} // namespace

QString handOverCreation(CreateNoltDataProvider &state, const QString &orgId,
                         const QString &outputPath, bool upload) {
    auto &registry = ServiceRegistry::instance();
    // For organisation "org42" the id is "org42." followed by the fresh identifier.
    const QString noltId = orgId + QStringLiteral(".") + registry.get<CryptoService>().createId();
    SealRequest request;
    request.label = QStringLiteral("NOLT - ") + (upload ? S::labelSealAndUpload() : S::labelSeal());
    request.noltId = noltId;
    request.noltName = state.title();
    request.description = state.description();
    request.isNamePublic = state.namePublic();
    request.isDescriptionPublic = state.descriptionPublic();
    request.files = state.files();
    for (const PeopleModel &person : state.people())
        request.people << person.email.toLower();
    request.sendInvites = state.sendInvite();
    for (const LicenseDto &license : state.optionalLicenses())
        if (license.isSelected)
            request.licensesToAdd << license.licenseId;
    request.outputFile = outputPath;
    request.upload = upload;
    // The task is started under runGuarded and not awaited, so the id is returned before sealing
    // ends.
    runGuarded(registry.get<AsyncProcessor>().createNolt(request));
    return noltId;
}

QString outputRefusal(const QString &outputPath, const QList<FileModel> &files) {
    // The running-job check comes first, so a path already being written is refused even if no
    // input matches it.
    if (ServiceRegistry::instance().get<AsyncProcessor>().isWritingTo(outputPath))
        return S::labelOutputBeingWritten(QDir::toNativeSeparators(outputPath));
    const QString target = QDir::cleanPath(QFileInfo(outputPath).absoluteFilePath());
    // The view points into target, which lives until the loop ends.
    const QStringView targetName = nameOf(target);
    // Files without a local path cannot be the output and are skipped.
    for (const FileModel &file : files)
        if (!file.localPath.isEmpty() && sameFile(file.localPath, target, targetName))
            return S::labelOutputIsInput(QDir::toNativeSeparators(outputPath));
    return QString();
}
