#pragma once

#include "documents/file_thumbnails.h"
#include "format/nolt_header.h"
#include "l10n/user_text.h"
#include "models/file_model.h"
#include "models/get_nolt_dto.h"
#include "models/get_nolt_license_dto.h"

#include <QCoroTask>
#include <QList>
#include <QObject>
#include <QString>

#include <memory>
#include <optional>

class ApiService;
class CryptoService;
class LocalNoltIndex;
class NoltInspector;
class ThumbnailService;
struct HashProgress;

// The open state: takes a Nolt file from its path to the list of its contained files. It checks
// that the file belongs to the configured server and is intact, fetches the Nolt's details,
// records it among the recently opened, makes anyone but its creator sign its licences first,
// and lists its contained files. Announces every change with changed().
//
// Every opening keeps its own path and checked Nolt id: an opening that a newer one has
// superseded (a hand-over during a slow check, say) changes nothing when it ends. A failed
// opening forgets its path among the recently opened only when the file itself is at fault (its
// header cannot be read, or its digest is not the registered one), never for a server that
// cannot be reached or a session that expired.
//
// Checking the digest of a big Nolt takes a while: checkProgress() tells how far it has come, and
// cancelCheck() stops it within one read block; the opening then fails with OperationCancelled
// and nothing is recorded.
class OpenNoltProvider : public QObject {
    Q_OBJECT
public:
    // How much of a foreign server's address, as a Nolt's header names it, an error carries.
    static constexpr qsizetype kMaxShownServerLength = 200;
    OpenNoltProvider(ApiService &api, CryptoService &crypto, NoltInspector &inspector,
                     LocalNoltIndex &index, ThumbnailService &thumbnails,
                     std::optional<QString> initialPath = std::nullopt, QObject *parent = nullptr);
    ~OpenNoltProvider() override;

    const QList<FileModel> &files() const { return m_files; }
    // The list the file cards show and change in place (thumbnails dropped far off screen).
    QList<FileModel> &files() { return m_files; }
    const std::optional<GetNoltDto> &noltDetails() const { return m_noltDetails; }
    bool isLoading() const { return m_isLoading; }
    const std::optional<QString> &noltFilePath() const { return m_noltFilePath; }
    int currentStep() const { return m_currentStep; }
    bool isAuthorOrOwner() const { return m_isAuthorOrOwner; }
    bool isPickerOpened() const { return m_isPickerOpened; }
    const QList<GetNoltLicenseDto> &licenses() const { return m_licenses; }
    bool allLicensesSigned() const;
    // The share of the file's digest computed so far (0 to 1), absent while none is computed.
    std::optional<double> checkProgress() const;
    // Stops the digest now being computed; nothing when none is.
    void cancelCheck();

    // Opens the Nolt at noltFilePath, or lets the user pick one when none is set. True when a
    // path is set at the end. Errors reach the caller after clean-up.
    QCoro::Task<bool> loadNoltFile();
    QCoro::Task<> pickNoltFile();
    void setNoltFilePath(std::optional<QString> path);

    QCoro::Task<> _openNoltFile(QString path);
    QCoro::Task<> getObjectsAndDisplay();
    QCoro::Task<> signLicense(GetNoltLicenseDto license);
    QCoro::Task<> signAllLicenses();
    void changeStep(int step);
    // Makes the thumbnail of the contained file with the record's entry id (the generic one: an
    // opened file has no local content); the change is announced after the next frame.
    void setFileThumbnail(const FileModel &file);
    void resetForm(bool notify = true);

signals:
    void changed();

private:
    // One opening: its own path and generation.
    struct Opening {
        quint64 generation = 0;
        QString path;
    };
    bool superseded(const Opening &opening) const { return opening.generation != m_generation; }
    QCoro::Task<GetNoltDto> _getNoltInfo(Opening opening, NoltFileHeader header);
    QCoro::Task<> _loadLicenses(Opening opening, QString noltId);
    QCoro::Task<> fetchObjects(Opening opening, QString noltId);
    // Throws what is wrong with a file whose header could not be read: UnreadableNoltException
    // for an empty file, one that is no Nolt, or a Nolt cut short; otherwise `error` as it is.
    QCoro::Task<> diagnoseHeader(QString path, QString error, UserText reason);
    void markSigned(const QString &licenseId);

    ApiService &m_api;
    CryptoService &m_crypto;
    NoltInspector &m_inspector;
    LocalNoltIndex &m_index;
    FileThumbnails m_thumbnails; // of m_files

    QList<FileModel> m_files;
    std::optional<GetNoltDto> m_noltDetails;
    bool m_isLoading = false;
    std::optional<QString> m_noltFilePath;
    int m_currentStep = 0;
    bool m_isAuthorOrOwner = false;
    bool m_isPickerOpened = false;
    QList<GetNoltLicenseDto> m_licenses;
    quint64 m_generation = 0;
    std::shared_ptr<HashProgress> m_hashProgress;
};
