/*
 * Lists the owner's Nolts on the shared paging of NoltLibraryProvider and adds the owner's
 * actions. An upload is checked by digest, its id recorded, then handed to the job processor; the
 * processor's finish signal comes back to onUploadFinished, which either drops the id or reloads
 * the record. Each coroutine holds a QPointer and stops writing state once the holder is gone
 * after an await.
 */
#include "providers/my_nolts_provider.h"

#include "api/api_service.h"
#include "documents/nolt_certificate.h"
#include "exceptions/file_corrupted_exception.h"
#include "jobs/async_processor.h"
#include "l10n/error_texts.h"
#include "local/local_nolt_index.h"
#include "platform/dialogs.h"

#include <QDateTime>
#include <QPointer>
#include <cstdio>
#include <exception>

MyNoltsProvider::MyNoltsProvider(ApiService &apiService, CryptoService cryptoService,
                                 AsyncProcessor &processor, QObject *parent, LocalNoltIndex *index)
    : NoltLibraryProvider(apiService, processor, kPageSize, true, parent)
    , m_cryptoService(std::move(cryptoService))
    , m_index(index) {
    // The processor announces every upload; onUploadFinished keeps only the ids this holder
    // started.
    connect(&processor, &AsyncProcessor::uploadFinished, this, &MyNoltsProvider::onUploadFinished);
    // A finished download makes the open action of its card appear.
    connect(&processor, &AsyncProcessor::downloadFinished, this, [this] { notifyTransfers(); });
}

QCoro::Task<PaginatedDto<GetNoltDto>> MyNoltsProvider::requestPage(qint64 skip) {
    co_return co_await m_apiService.getOwnedNolts(skip);
}

QCoro::Task<quint64> MyNoltsProvider::uploadNolt(QString label, QString noltId, QString noltName,
                                                 QString filePath, QString expectedHash) {
    QPointer<MyNoltsProvider> self(this);
    // Kept in a local so the later job call does not go through this.
    AsyncProcessor &processor = m_processor;
    const QString digest = co_await m_cryptoService.hashFileSha256(filePath);
    // A missing file digests to "": never the registered file, even against an empty digest.
    if (digest.isEmpty() || digest != expectedHash)
        throw FileCorruptedException(
            QStringLiteral("This NOLT file does not match the one previously registered"),
            ErrorTexts::noltDoesNotMatchRegistered());
    if (!self)
        co_return quint64(0);
    // Recorded before the job starts, so a finish that arrives at once is still recognised. On
    // success the id stays listed.
    m_uploadingNoltIds.append(noltId);
    const quint64 jobId =
        co_await processor.uploadNolt(label, noltId, noltName, filePath, expectedHash);
    if (self)
        self->notifyTransfers();
    co_return jobId;
}

void MyNoltsProvider::onUploadFinished(const QString &noltId, bool succeeded) {
    // Uploads started elsewhere, or before this holder existed, are ignored.
    if (!m_uploadingNoltIds.contains(noltId))
        return;
    if (!succeeded) {
        // The upload action comes back so that the user can try again.
        m_uploadingNoltIds.removeOne(noltId);
        notifyTransfers();
        return;
    }
    reloadAfterUpload(noltId); // runs on by itself; never fails
}

QCoro::Task<> MyNoltsProvider::reloadAfterUpload(QString noltId) {
    // The record now says the Nolt is hosted, so its card offers the download.
    try {
        co_await reloadNolt(noltId);
    } catch (const std::exception &error) {
        // A failed reload is only logged; the listed record stays as it was.
        std::fputs(qPrintable(QStringLiteral("Error reloading NOLT: ") +
                              QString::fromUtf8(error.what()) + '\n'),
                   stdout);
        std::fflush(stdout);
    }
}

QCoro::Task<> MyNoltsProvider::deleteNolt(QString noltId) {
    QPointer<MyNoltsProvider> self(this);
    co_await m_apiService.deleteNolt(noltId);
    if (!self)
        co_return;
    // The index is optional; without one only the server and the list change.
    if (LocalNoltIndex *index = m_index) {
        try {
            co_await index->removeNoltId(noltId);
        } catch (...) {
            // An unreadable index stays as it is; the dashboard reports it.
        }
        if (!self)
            co_return;
    }
    // For example, with 12 listed and five a page, pages at skip 0, 5 and 10 are read, giving 15;
    // a short page ends the loop earlier.
    const qsizetype before = m_nolts.size();
    // Bumping the generation makes an answer to an older fetch count as stale.
    resetList();
    // Page fetches wait while the list is read again, so their pages cannot interleave.
    m_reloading = true;
    // The failure is held so m_reloading is cleared and listeners hear before it is rethrown.
    std::exception_ptr failure;
    try {
        while (self && self->m_nolts.size() < before && self->m_hasMore) {
            const qint64 offset = self->m_skip;
            const PaginatedDto<GetNoltDto> page = co_await self->requestPage(offset);
            if (self)
                self->acceptPage(page, true);
        }
    } catch (...) {
        failure = std::current_exception();
    }
    if (self) {
        m_reloading = false;
        notify();
    }
    if (failure)
        std::rethrow_exception(failure);
}

QCoro::Task<> MyNoltsProvider::reloadNolt(QString noltId) {
    QPointer<MyNoltsProvider> self(this);
    const GetNoltDto fresh = co_await m_apiService.getNoltDetails(noltId);
    if (!self)
        co_return;
    // When the list no longer holds this id, nothing is replaced and recordReloaded stays silent,
    // but listeners are still told.
    bool replaced = false;
    for (GetNoltDto &record : m_nolts) {
        if (record.noltId == noltId) {
            record = fresh;
            replaced = true;
            break;
        }
    }
    if (replaced && isActiveHolder())
        emit recordReloaded(noltId);
    notify();
}

QCoro::Task<> MyNoltsProvider::downloadCertificate(GetNoltDto record) {
    const QByteArray bytes = co_await NoltCertificate::make(m_apiService, record);
    const QString title = NoltCertificate::fileName(record.name);
    const QString saveName = NoltCertificate::safeFileName(record.name);
    // Without a dialogs instance the certificate is built but not shown.
    if (Dialogs *dialogs = Dialogs::instance())
        co_await dialogs->showPdfPreview(bytes, title, saveName);
}

void MyNoltsProvider::dispose() {
    m_isActive = false;
    // Drops every receiver of changed(), so later work of this holder reaches no view.
    disconnect(this, &NoltLibraryProvider::changed, nullptr, nullptr);
}
