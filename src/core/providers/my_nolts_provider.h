#pragma once

#include "format/crypto_service.h"
#include "providers/nolt_library_provider.h"

#include <QStringList>

class LocalNoltIndex;

// The Nolts the signed-in user owns, five a page, with what the owner may do to them: upload
// the local file of a Nolt not hosted yet, download, delete, reload one record and make its
// certificate. Requests nothing until asked.
class MyNoltsProvider : public NoltLibraryProvider {
    Q_OBJECT
public:
    static constexpr int kPageSize = 5;

    // The services (and the index, when given) must outlive the holder. A Nolt deleted here
    // leaves the recently opened index.
    MyNoltsProvider(ApiService &apiService, CryptoService cryptoService, AsyncProcessor &processor,
                    QObject *parent = nullptr, LocalNoltIndex *index = nullptr);

    bool isActive() const { return m_isActive; }
    // Ids of the Nolts whose upload was handed over in this run and has not failed.
    const QStringList &uploadingNoltIds() const { return m_uploadingNoltIds; }
    bool isUploading(const QString &noltId) const { return m_uploadingNoltIds.contains(noltId); }

    // Checks the file against the registered digest, then hands its upload to the job
    // processor; answers the job's id. Throws FileCorruptedException when the file is not the
    // registered one.
    QCoro::Task<quint64> uploadNolt(QString label, QString noltId, QString noltName,
                                    QString filePath, QString expectedHash);
    // Deletes the Nolt on the server and from the recently opened index, then reads as many
    // pages as needed to list at least as many Nolts as before. Failures reach the caller.
    QCoro::Task<> deleteNolt(QString noltId);
    // Fetches one record again and puts it in place of the listed one.
    QCoro::Task<> reloadNolt(QString noltId);
    // Fetches the owners, builds the certificate and shows it in the PDF preview.
    QCoro::Task<> downloadCertificate(GetNoltDto record);

    void dispose();

protected:
    QCoro::Task<PaginatedDto<GetNoltDto>> requestPage(qint64 skip) override;
    bool isActiveHolder() const override { return m_isActive; }

private:
    void onUploadFinished(const QString &noltId, bool succeeded);
    QCoro::Task<> reloadAfterUpload(QString noltId);

    CryptoService m_cryptoService;
    LocalNoltIndex *m_index = nullptr;
    QStringList m_uploadingNoltIds;
    bool m_isActive = true;
};
