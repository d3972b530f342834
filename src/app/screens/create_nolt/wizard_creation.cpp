#include "screens/create_nolt/wizard_creation.h"

#include "core/guarded_zone.h"
#include "core/service_registry.h"
#include "l10n/s.h"
#include "providers/create_nolt_provider.h"
#include "services/async_processor.h"
#include "services/crypto_service.h"

#include <QDir>
#include <QFileInfo>

namespace {

bool sameFile(const QString &a, const QString &b) {
    const QFileInfo first(a);
    const QFileInfo second(b);
    if (QDir::cleanPath(first.absoluteFilePath()) == QDir::cleanPath(second.absoluteFilePath()))
        return true;
    // Through links only when the names match, so that thousands of files cost no disk reads.
    if (first.fileName().compare(second.fileName(), Qt::CaseInsensitive) != 0)
        return false;
    const QString canonical = first.canonicalFilePath();
    return !canonical.isEmpty() && canonical == second.canonicalFilePath();
}

} // namespace

QString handOverCreation(CreateNoltDataProvider &state, const QString &orgId,
                         const QString &outputPath, bool upload) {
    auto &registry = ServiceRegistry::instance();
    const QString noltId = orgId + QStringLiteral(".") + registry.get<CryptoService>().createId();
    const QString label =
        QStringLiteral("NOLT - ") + (upload ? S::labelSealAndUpload() : S::labelSeal());
    QStringList licenses;
    for (const LicenseDto &license : state.optionalLicenses())
        if (license.isSelected)
            licenses << license.licenseId;
    QStringList people;
    for (const PeopleModel &person : state.people())
        people << person.email.toLower();
    QCoro::Task<> job = registry.get<AsyncProcessor>().createNolt(
        label, noltId, state.title(), state.description(), state.files(), state.descriptionPublic(),
        state.namePublic(), licenses, outputPath, people, state.sendInvite(), upload);
    runGuarded(std::move(job));
    return noltId;
}

QString outputRefusal(const QString &outputPath, const QList<FileModel> &files) {
    if (ServiceRegistry::instance().get<AsyncProcessor>().isWritingTo(outputPath))
        return S::labelOutputBeingWritten(QDir::toNativeSeparators(outputPath));
    for (const FileModel &file : files)
        if (!file.localPath.isEmpty() && sameFile(file.localPath, outputPath))
            return S::labelOutputIsInput(QDir::toNativeSeparators(outputPath));
    return QString();
}
