#include "providers/open_nolt_provider.h"

#include "api/api_service.h"
#include "documents/file_entry_builder.h"
#include "documents/file_thumbnails.h"
#include "exceptions/file_corrupted_exception.h"
#include "exceptions/halvora_exception.h"
#include "exceptions/server_mismatch_exception.h"
#include "exceptions/unreadable_nolt_exception.h"
#include "format/crypto_service.h"
#include "format/file_digest.h"
#include "format/nolt_inspector.h"
#include "local/local_nolt_index.h"
#include "models/local_nolt_model.h"
#include "platform/dialogs.h"

#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QPointer>
#include <QTimer>

#include <algorithm>
#include <exception>

namespace {

// The failures of the file itself, after which its path is not worth remembering.
class UnreadableHeader : public GeneralError {
public:
    using GeneralError::GeneralError;
};

bool fileIsAtFault(std::exception_ptr error) {
    try {
        std::rethrow_exception(error);
    } catch (const FileCorruptedException &) {
        return true;
    } catch (const UnreadableHeader &) {
        return true;
    } catch (const UnreadableNoltException &) {
        return true;
    } catch (...) {
        return false;
    }
}

// The length a Nolt's registered contents take: its header and every object.
qint64 registeredLength(const QList<ObjectInfoDto> &objects) {
    qint64 end = 0;
    for (const ObjectInfoDto &object : objects)
        end = std::max(end, object.offset + object.length);
    return NoltFileHeader::kSize + end;
}

// What the start of a file whose header did not read holds: nothing, a Nolt header cut short
// (its id), or anything else.
struct HeaderStart {
    qint64 size = -1; // -1: the file cannot be read at all
    std::optional<QString> noltId;
};

HeaderStart readHeaderStart(const QString &path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    HeaderStart start;
    start.size = file.size();
    QByteArray block = file.read(NoltFileHeader::kSize);
    if (start.size > 0 && block.size() < NoltFileHeader::kSize) {
        // The header's text pads with zero bytes: a header cut short reads as one when padded.
        block.append(QByteArray(NoltFileHeader::kSize - block.size(), '\0'));
        try {
            const NoltFileHeader header = NoltFileHeader::parse(block);
            if (!header.noltId.isEmpty())
                start.noltId = header.noltId;
        } catch (...) {
        }
    }
    return start;
}

} // namespace

OpenNoltProvider::OpenNoltProvider(ApiService &api, CryptoService &crypto, NoltInspector &inspector,
                                   LocalNoltIndex &index, ThumbnailService &thumbnails,
                                   std::optional<QString> initialPath, QObject *parent)
    : QObject(parent)
    , m_api(api)
    , m_crypto(crypto)
    , m_inspector(inspector)
    , m_index(index)
    , m_thumbnails(thumbnails, m_files, this, [this] { emit changed(); })
    , m_noltFilePath(std::move(initialPath)) {
    if (m_noltFilePath && m_noltFilePath->isEmpty())
        m_noltFilePath.reset();
    // A Nolt being opened, or open, was the previous user's: the next one starts afresh.
    connect(&api, &ApiService::signedOut, this, [this] { resetForm(true); });
}

OpenNoltProvider::~OpenNoltProvider() {
    cancelCheck();
}

std::optional<double> OpenNoltProvider::checkProgress() const {
    if (!m_hashProgress)
        return std::nullopt;
    const qint64 total = m_hashProgress->total;
    return total > 0 ? std::min(1.0, double(m_hashProgress->done) / double(total)) : 0.0;
}

void OpenNoltProvider::cancelCheck() {
    if (m_hashProgress)
        m_hashProgress->cancelled = true;
}

bool OpenNoltProvider::allLicensesSigned() const {
    return std::all_of(m_licenses.cbegin(), m_licenses.cend(),
                       [](const GetNoltLicenseDto &licence) { return licence.isSigned; });
}

void OpenNoltProvider::setNoltFilePath(std::optional<QString> path) {
    m_noltFilePath = std::move(path);
    emit changed();
}

void OpenNoltProvider::changeStep(int step) {
    m_currentStep = step;
    emit changed();
}

QCoro::Task<bool> OpenNoltProvider::loadNoltFile() {
    m_isLoading = true;
    emit changed();
    if (!m_noltFilePath) {
        co_await pickNoltFile();
        emit changed();
        co_return m_noltFilePath.has_value();
    }
    emit changed();
    const QString path = *m_noltFilePath;
    const quint64 generation = m_generation + 1;
    std::exception_ptr failure;
    try {
        co_await _openNoltFile(path);
    } catch (...) {
        failure = std::current_exception();
    }
    if (failure) {
        // A path given in advance (command line, hand-over, a card) is forgotten only when the
        // file itself is bad; a newer opening's state is left alone.
        if (fileIsAtFault(failure)) {
            try {
                co_await m_index.removeNolt(path);
            } catch (...) {
            }
        }
        // An opening that a newer one or a reset superseded (its digest cancelled, say) ends
        // quietly: its outcome no longer concerns anyone.
        if (m_generation != generation)
            co_return m_noltFilePath.has_value();
        m_isLoading = false;
        emit changed();
        std::rethrow_exception(failure);
    }
    if (m_generation == generation) {
        m_isLoading = false;
        emit changed();
    }
    co_return m_noltFilePath.has_value();
}

QCoro::Task<> OpenNoltProvider::pickNoltFile() {
    m_isPickerOpened = true;
    std::optional<QString> chosen;
    // Named locals: g++ 12 frees temporaries of a co_await expression twice when it throws.
    const QString title;
    const QString extension = QStringLiteral("nolt");
    if (Dialogs *dialogs = Dialogs::instance())
        chosen = co_await dialogs->pickFile(title, extension);
    m_isPickerOpened = false;
    if (chosen) {
        co_await _openNoltFile(*chosen);
        emit changed();
    }
}

QCoro::Task<> OpenNoltProvider::_openNoltFile(QString path) {
    cancelCheck(); // an older opening's digest is of no use any more
    const Opening opening{++m_generation, path};
    m_noltFilePath = path;
    // What an earlier opening showed goes now: a failure must not leave it behind its message.
    m_noltDetails.reset();
    m_files.clear();
    m_currentStep = 0;
    m_isLoading = true;
    emit changed();
    try {
        NoltFileHeader header;
        std::optional<QString> headerError;
        UserText headerReason;
        try {
            header = co_await NoltInspector::fromFile(path);
        } catch (const std::exception &e) {
            headerError = QString::fromUtf8(e.what());
            headerReason = userErrorText(std::current_exception());
        }
        if (superseded(opening))
            co_return;
        if (headerError) {
            QCoro::Task<> diagnosed = diagnoseHeader(path, *headerError, headerReason);
            co_await std::move(diagnosed);
        }
        const GetNoltDto details = co_await _getNoltInfo(opening, header);
        if (superseded(opening))
            co_return;
        const LocalNoltModel entry{header.noltId, details.name, QDateTime::currentDateTime(), path};
        co_await m_index.addOrUpdateNolt(entry);
        if (superseded(opening))
            co_return;
        m_isLoading = false;
        emit changed();
    } catch (...) {
        if (!superseded(opening)) {
            m_isLoading = false;
            emit changed();
        }
        throw;
    }
}

QCoro::Task<GetNoltDto> OpenNoltProvider::_getNoltInfo(Opening opening, NoltFileHeader header) {
    const QString configured = co_await m_api.getServerName();
    if (header.serverUrl.trimmed() != configured) {
        // The address is the file's word: shown and logged without control characters, and cut
        // to a length an address has.
        QString named = header.serverUrl.trimmed();
        named.removeIf([](QChar c) { return c.category() == QChar::Other_Control; });
        throw ServerMismatchException(named.left(kMaxShownServerLength));
    }
    const GetNoltDto details = co_await m_api.getNoltDetails(header.noltId);
    // The file this opening checked, whatever path a newer opening has set since.
    const auto progress = std::make_shared<HashProgress>();
    m_hashProgress = progress;
    QString digest;
    try {
        digest = co_await FileDigest::sha256(opening.path, progress);
    } catch (...) {
        if (m_hashProgress == progress)
            m_hashProgress.reset();
        throw;
    }
    if (m_hashProgress == progress)
        m_hashProgress.reset();
    if (digest != details.hash) {
        // A file that ends before its registered contents do is incomplete, which says more.
        const qint64 size = QFileInfo(opening.path).size();
        qint64 expected = 0;
        try {
            expected = registeredLength(co_await m_api.getNoltObjects(header.noltId));
        } catch (...) {
        }
        if (size < expected)
            throw IncompleteNoltException(size, expected);
        throw FileCorruptedException(QStringLiteral("File corrupted"));
    }
    if (superseded(opening))
        co_return details;
    const std::optional<QString> userId = co_await m_api.getUserId();
    if (superseded(opening))
        co_return details;
    m_noltDetails = details;
    m_isAuthorOrOwner = userId && !userId->isEmpty() && *userId == details.createdBy;
    if (m_isAuthorOrOwner) {
        m_currentStep = 2;
        co_await fetchObjects(opening, details.noltId);
    } else {
        m_currentStep = 1;
        co_await _loadLicenses(opening, details.noltId);
    }
    if (!superseded(opening)) {
        m_isLoading = false;
        emit changed();
    }
    co_return details;
}

QCoro::Task<> OpenNoltProvider::diagnoseHeader(QString path, QString error, UserText reason) {
    const HeaderStart start = readHeaderStart(path);
    using Cause = UnreadableNoltException::Cause;
    if (start.size < 0)
        throw UnreadableHeader(error, reason);
    if (start.size == 0)
        throw UnreadableNoltException(Cause::empty, error, reason);
    if (!start.noltId)
        throw UnreadableNoltException(Cause::notANolt, error, reason, start.size);
    // A Nolt cut short within its header: how long it should be, when its server can tell.
    qint64 expected = NoltFileHeader::kSize;
    try {
        expected = registeredLength(co_await m_api.getNoltObjects(*start.noltId));
    } catch (...) {
    }
    throw UnreadableNoltException(Cause::incomplete, error, reason, start.size, expected);
}

QCoro::Task<> OpenNoltProvider::_loadLicenses(Opening opening, QString noltId) {
    const QList<GetNoltLicenseDto> licenses = co_await m_api.getNoltLicenses(noltId);
    if (superseded(opening))
        co_return;
    m_licenses = licenses;
    emit changed();
}

QCoro::Task<> OpenNoltProvider::getObjectsAndDisplay() {
    if (!m_noltDetails || !m_noltFilePath)
        co_return;
    // The Nolt this opening checked: its id, not a header read again from a path that may
    // have changed since.
    const Opening opening{m_generation, *m_noltFilePath};
    co_await fetchObjects(opening, m_noltDetails->noltId);
}

QCoro::Task<> OpenNoltProvider::fetchObjects(Opening opening, QString noltId) {
    m_isLoading = true;
    emit changed();
    try {
        const QList<ObjectInfoDto> objects = co_await m_api.getNoltObjects(noltId);
        if (superseded(opening))
            co_return;
        QList<FileModel> files;
        files.reserve(objects.size());
        for (const ObjectInfoDto &object : objects) {
            FileModel file = FileEntryBuilder::fileFromObject(object);
            // An opened file has no local content: its local path is its folder in the Nolt.
            file.localPath = object.path;
            files.append(file);
        }
        m_files = files;
        m_isLoading = false;
        emit changed();
    } catch (...) {
        if (!superseded(opening)) {
            m_isLoading = false;
            emit changed();
        }
        throw;
    }
}

void OpenNoltProvider::markSigned(const QString &licenseId) {
    for (GetNoltLicenseDto &licence : m_licenses) {
        if (licence.license.licenseId == licenseId) {
            licence.isSigned = true;
            // The server's record of this signature is not fetched again: the time it was made
            // here is what the licence view shows.
            licence.signatureDate = QDateTime::currentDateTimeUtc().toString(Qt::ISODateWithMs);
        }
    }
}

QCoro::Task<> OpenNoltProvider::signLicense(GetNoltLicenseDto license) {
    if (!m_noltDetails)
        co_return;
    co_await m_api.signLicense(m_noltDetails->noltId, license.license.licenseId,
                               license.license.revision);
    markSigned(license.license.licenseId);
    emit changed();
}

QCoro::Task<> OpenNoltProvider::signAllLicenses() {
    if (!m_noltDetails)
        co_return;
    const QString noltId = m_noltDetails->noltId;
    const QList<GetNoltLicenseDto> toSign = m_licenses;
    std::exception_ptr failure;
    for (const GetNoltLicenseDto &licence : toSign) {
        if (licence.isSigned)
            continue;
        try {
            co_await m_api.signLicense(noltId, licence.license.licenseId, licence.license.revision);
        } catch (...) {
            failure = std::current_exception();
            break;
        }
        markSigned(licence.license.licenseId);
    }
    // Announced however the run ends, so the licences signed before a failure show signed.
    emit changed();
    if (failure)
        std::rethrow_exception(failure);
}

void OpenNoltProvider::setFileThumbnail(const FileModel &file) {
    m_thumbnails.request(file);
}

void OpenNoltProvider::resetForm(bool notify) {
    ++m_generation; // an opening still under way changes nothing any more
    cancelCheck();
    m_hashProgress.reset();
    m_noltFilePath.reset();
    m_noltDetails.reset();
    m_isLoading = false;
    m_files.clear();
    m_currentStep = 0;
    if (notify)
        emit changed();
}
