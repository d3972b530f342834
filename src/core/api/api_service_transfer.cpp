// The object transfers of ApiService: the upload to and the downloads from the object store,
// each streamed so that a Nolt file never has to fit in memory.
#include "api/api_service.h"
#include "exceptions/api_service_exception.h"
#include "exceptions/download_failed_exception.h"
#include "exceptions/halvora_exception.h"
#include "exceptions/operation_cancelled.h"
#include "jobs/background_task.h"
#include "l10n/error_texts.h"
#include "models/register_upload_dto.h"
#include "models/wire_fields.h"
#include "models/wire_json.h"
#include "platform/save_file_stream.h"

#include <QCoroNetworkReply>
#include <QCoroSignal>
#include <QFile>
#include <QFileInfo>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>

#include <algorithm>
#include <exception>
#include <memory>

namespace {

// Bytes the network layer may hold for a download before it waits for us: bounds memory
// while the disk is slower than the network.
constexpr qint64 kReadBufferSize = 2 << 20;

using ReplyOwner = std::unique_ptr<QNetworkReply, void (*)(QNetworkReply *)>;

// Deletion goes through deleteLater, so a reply released while one of its own signals is being
// handled is destroyed later by the event loop, not under that handler.
ReplyOwner own(QNetworkReply *reply) {
    return ReplyOwner(reply, [](QNetworkReply *r) { r->deleteLater(); });
}

// Errors counted as a server answer rather than a transport failure: Qt's codes 201–299 and
// 401–499 and ProtocolInvalidOperationError. With one of these and a status present, the callers
// go on to the status check instead of throwing a GeneralError.
bool isStatusError(QNetworkReply::NetworkError error) {
    const int code = int(error);
    return (code >= 201 && code <= 299) || (code >= 401 && code <= 499) ||
           error == QNetworkReply::ProtocolInvalidOperationError;
}

// Skipped without a callback; the fraction is held in 0..1, so 1.2 is reported as 1.0 and -0.1 as
// 0.0.
void report(const ProgressCallback &onProgress, double fraction) {
    if (onProgress)
        onProgress(std::clamp(fraction, 0.0, 1.0));
}

const QList<int> kOk{200};

// A fraction callback fed from bytes: nothing while the total is not known.
ByteProgressCallback asByteProgress(ProgressCallback onProgress) {
    if (!onProgress)
        return {};
    // The fraction callback is copied into the closure; e.g. 512 of 1024 bytes gives 0.5, while a
    // total of 0, which _download uses for an unknown length, reports nothing.
    return [onProgress](qint64 done, qint64 total) {
        if (total >= 1)
            report(onProgress, double(done) / double(total));
    };
}
// Developer-side message shared by the non-200 download refusal and both DownloadFailedException
// wrappers.
const QString kDownloadFailed = QStringLiteral("Failed to download nolt");

// What the user reads of a failed download: a refusal of the object store as it is, any other
// failure (the network, the disk) after "The NOLT could not be downloaded".
UserText downloadFailure(std::exception_ptr error) {
    try {
        std::rethrow_exception(error);
    } catch (const ApiServiceException &refused) {
        return refused.userText();
    } catch (...) {
        return ErrorTexts::downloadFailed(userErrorText(error));
    }
}

} // namespace

// Keeps only the last path component, drops every space, prefixes /incoming/ and percent-encodes
// all but unreserved characters and slashes; e.g. /tmp/My Nolt.nolt becomes /incoming/MyNolt.nolt,
// and a non-ASCII letter becomes its UTF-8 bytes in %XX form.
QByteArray ApiService::objectStoreFileName(const QString &filePath) {
    QString name = QFileInfo(filePath).fileName();
    name.remove(QLatin1Char(' '));
    return QUrl::toPercentEncoding(QStringLiteral("/incoming/") + name, "/");
}

// The returned upload URL and authorization token are what _uploadFile posts to and authenticates
// with.
QCoro::Task<UploadUrlResponseDto> ApiService::getUploadLink() {
    const ApiResponse response = co_await _call(
        QStringLiteral("GET"), QStringLiteral("/api/v1/nolts/upload_link"), {}, kOk,
        QStringLiteral("Failed to get upload link"), ErrorTexts::actionStartUpload());
    co_return wire::Record<UploadUrlResponseDto>::read({UploadUrlResponseDto::kRecordName, ""},
                                                       parseWireJson(response.text(true)));
}

QCoro::Task<B2FileInfoDto> ApiService::_uploadFile(QString filePath, QString sha1,
                                                   UploadUrlResponseDto uploadLink,
                                                   ProgressCallback onUploadProgress,
                                                   CancelToken cancel) {
    // A cancel before the start throws before the file is even opened.
    cancel.throwIfCancelled();
    auto file = std::make_unique<QFile>(filePath);
    if (!file->open(QIODevice::ReadOnly))
        throw FileSystemError(
            QStringLiteral("Cannot open file '%1': %2").arg(filePath, file->errorString()),
            ErrorTexts::cannotOpenFile(filePath, file->errorString()));
    // Read once and used both as Content-Length and as the denominator of every progress fraction.
    const qint64 total = file->size();

    QNetworkRequest request{QUrl(uploadLink.uploadUrl)};
    prepare(request);
    request.setRawHeader("Authorization", uploadLink.authorizationToken.toUtf8());
    request.setRawHeader("X-Bz-File-Name", objectStoreFileName(filePath));
    request.setRawHeader("X-Bz-Content-Sha1", sha1.toUtf8());
    request.setRawHeader("Content-Type", "application/octet-stream");
    request.setHeader(QNetworkRequest::ContentLengthHeader, total);

    // The network layer reads the file in pieces as the socket accepts them.
    ReplyOwner reply = own(network()->post(request, file.get()));
    // The reply reads from the file until it finishes, so ownership passes from the unique_ptr to
    // the reply as Qt parent and the file is deleted with it.
    file.release()->setParent(reply.get());
    // Shared with the progress handler: once a fraction of 1.0 has gone out the handler goes quiet
    // and the report after completion is skipped.
    auto complete = std::make_shared<bool>(false);
    connect(reply.get(), &QNetworkReply::uploadProgress, reply.get(),
            [onUploadProgress, total, complete](qint64 sent, qint64) {
                // An empty file gives total 0 and no fractions here; the report after completion
                // covers it.
                if (total <= 0 || *complete)
                    return;
                if (sent >= total)
                    *complete = true;
                report(onUploadProgress, double(sent) / double(total));
            });
    // Aborted from the event loop, never inside the cancel's caller.
    QNetworkReply *sending = reply.get();
    // The registration lives until the coroutine ends, so a cancel can abort the reply during the
    // whole wait; the abort is queued to the event loop.
    const CancelToken::Registration onCancel = cancel.onCancel([sending] {
        QMetaObject::invokeMethod(sending, &QNetworkReply::abort, Qt::QueuedConnection);
    });
    co_await reply.get();
    // Checked before the status so that a cancel, whose abort leaves a network error, surfaces as
    // cancellation.
    cancel.throwIfCancelled();

    const QVariant status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
    // No status means no HTTP response came; an error outside isStatusError is a transport failure
    // reported with Qt's text.
    if (!status.isValid() ||
        (reply->error() != QNetworkReply::NoError && !isStatusError(reply->error())))
        throw GeneralError(reply->errorString(), ErrorTexts::requestFailed(reply->errorString()));
    // Sent before the status is checked, so the bar also reaches full for a refused upload.
    if (!*complete)
        report(onUploadProgress, 1.0);
    if (status.toInt() != 200)
        throw ApiServiceException(status.toInt(), QString(),
                                  QStringLiteral("Failed to upload file to B2"),
                                  ErrorTexts::actionUpload());
    // Only a 200 reaches here; its body describes the stored file, from which uploadNolt takes the
    // fileId.
    const ApiResponse response{200, reply->rawHeader("Content-Type"), reply->readAll()};
    co_return wire::Record<B2FileInfoDto>::read({B2FileInfoDto::kRecordName, ""},
                                                parseWireJson(response.text(true)));
}

QCoro::Task<> ApiService::uploadNolt(QString filePath, QString noltId, QString sha1,
                                     UploadUrlResponseDto uploadLink,
                                     ProgressCallback onUploadProgress, CancelToken cancel) {
    // Any exception from the upload propagates before registration, leaving the nolt unregistered.
    const B2FileInfoDto stored =
        co_await _uploadFile(filePath, sha1, uploadLink, std::move(onUploadProgress), cancel);
    // Tells the API which stored file belongs to the nolt, with the same sha1 the object store was
    // given.
    co_await registerUpload(noltId, stored.fileId, sha1);
}

QCoro::Task<> ApiService::registerUpload(QString noltId, QString fileId, QString sha1) {
    RegisterUploadDto body;
    body.fileId = fileId;
    body.sha1 = sha1;
    co_await _call(QStringLiteral("POST"),
                   QStringLiteral("/api/v1/nolts/%1/register_upload").arg(pathSegment(noltId)),
                   body.toJson(), kOk, QStringLiteral("Failed to register upload file"),
                   ErrorTexts::actionRegisterUpload());
}

QCoro::Task<DownloadLinkDto> ApiService::getDownloadLink(QString noltId) {
    const ApiResponse response = co_await _call(
        QStringLiteral("GET"),
        QStringLiteral("/api/v1/nolts/%1/downloads/download_link").arg(pathSegment(noltId)), {},
        kOk, QStringLiteral("Failed to get download link"), ErrorTexts::actionStartDownload());
    co_return wire::Record<DownloadLinkDto>::read({DownloadLinkDto::kRecordName, ""},
                                                  parseWireJson(response.text(true)));
}

// Streams a GET into sink chunk by chunk and returns the bytes received; announcedLength, when not
// null, gets the Content-Length before the first chunk reaches sink. Failures are raised in order:
// cancellation, a sink exception, transport, status, truncation.
QCoro::Task<qint64> ApiService::_download(QUrl url, std::function<void(const QByteArray &)> sink,
                                          ByteProgressCallback onProgress, qint64 *announcedLength,
                                          CancelToken cancel) {
    cancel.throwIfCancelled();
    QNetworkRequest request(url);
    prepare(request);
    ReplyOwner reply = own(network()->get(request));
    // With this cap Qt stops reading from the socket while 2 MiB is unread, so a slow sink slows
    // the download instead of growing memory.
    reply->setReadBufferSize(kReadBufferSize);

    struct State {
        bool started = false;
        int status = 0;
        qint64 total = 0;
        qint64 received = 0;
        std::exception_ptr error;
    };
    // Held through shared_ptr because the drain closure stored in the connection and this
    // coroutine both use it.
    auto state = std::make_shared<State>();
    QNetworkReply *r = reply.get();
    const auto drain = [r, state, sink, onProgress, announcedLength]() {
        // Status and length are taken once, at the first data, when the headers are known.
        if (!state->started) {
            state->started = true;
            state->status = r->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
            // A missing or negative Content-Length becomes 0, meaning unknown: no truncation check
            // and no fractions.
            state->total =
                std::max<qint64>(r->header(QNetworkRequest::ContentLengthHeader).toLongLong(), 0);
            if (announcedLength)
                *announcedLength = state->total;
        }
        // After a non-200 status or a failed sink the bytes are discarded, so the bounded buffer
        // keeps emptying and the reply can finish.
        if (state->status != 200 || state->error) {
            r->skip(r->bytesAvailable());
            return;
        }
        while (r->bytesAvailable() > 0) {
            const QByteArray chunk = r->read(r->bytesAvailable());
            // Counted before sink runs, so a chunk the sink rejected is still included in
            // received.
            state->received += chunk.size();
            try {
                sink(chunk);
            } catch (...) {
                // The sink's exception is kept for the coroutine to rethrow; the abort is queued
                // so the reply is not torn down inside its own readyRead handler, and the return
                // stops further sink calls.
                state->error = std::current_exception();
                QMetaObject::invokeMethod(r, &QNetworkReply::abort, Qt::QueuedConnection);
                return;
            }
            // done is capped at total, so a body longer than announced never reports over 100%;
            // with total 0 this passes (0, 0).
            if (onProgress)
                onProgress(std::min(state->received, state->total), state->total);
        }
    };
    connect(r, &QNetworkReply::readyRead, r, drain);
    const CancelToken::Registration onCancel = cancel.onCancel(
        [r] { QMetaObject::invokeMethod(r, &QNetworkReply::abort, Qt::QueuedConnection); });
    // Awaited as a one-time signal: an aborted reply may announce its end twice.
    if (!r->isFinished())
        co_await qCoro(r, &QNetworkReply::finished);
    disconnect(r, &QNetworkReply::readyRead, r, nullptr);
    // Bytes that arrived together with the finish are taken here, since readyRead no longer
    // reaches drain.
    if (!state->error && r->bytesAvailable() > 0)
        drain();

    cancel.throwIfCancelled();
    // A sink failure outranks the network error its own abort caused.
    if (state->error)
        std::rethrow_exception(state->error);
    const QVariant status = r->attribute(QNetworkRequest::HttpStatusCodeAttribute);
    if (!status.isValid() || (r->error() != QNetworkReply::NoError && !isStatusError(r->error())))
        throw GeneralError(r->errorString(), ErrorTexts::requestFailed(r->errorString()));
    // e.g. a 404 ends as an ApiServiceException carrying 404.
    if (status.toInt() != 200)
        throw ApiServiceException(status.toInt(), QString(), kDownloadFailed,
                                  ErrorTexts::actionDownload());
    // Truncation, e.g. 600 of an announced 1000 bytes; with an unknown length any count passes.
    if (state->total > 0 && state->received != state->total)
        throw GeneralError(QStringLiteral("The download ended after %1 of %2 bytes")
                               .arg(state->received)
                               .arg(state->total),
                           ErrorTexts::downloadIncomplete(state->received, state->total));
    // With an unknown length, e.g. 5000 bytes received, this passes (5000, 5000) so the bar
    // completes.
    if (onProgress)
        onProgress(state->received, std::max(state->total, state->received));
    co_return state->received;
}

QCoro::Task<QByteArray> ApiService::downloadNolt(QString noltId, ProgressCallback onProgress) {
    // Failures of the link request propagate unwrapped; only the transfer's are wrapped.
    const DownloadLinkDto link = co_await getDownloadLink(noltId);
    QByteArray content;
    qint64 announced = 0;
    std::exception_ptr error;
    // Named arguments, not temporaries inside the co_await (g++ 12 can destroy those twice).
    const QUrl url(link.downloadUrl);
    // The whole body is kept in memory; the first chunk reserves the announced length, which drain
    // sets before it calls the sink.
    const std::function<void(const QByteArray &)> sink = [&content,
                                                          &announced](const QByteArray &chunk) {
        if (content.isEmpty() && announced > 0)
            content.reserve(qsizetype(announced));
        content.append(chunk);
    };
    // A default-constructed token; this overload takes none from its caller.
    const CancelToken never;
    const ByteProgressCallback onBytes = asByteProgress(std::move(onProgress));
    try {
        co_await _download(url, sink, onBytes, &announced, never);
    } catch (...) {
        error = std::current_exception();
    }
    // The caught error is wrapped here, with downloadFailure choosing the user's text.
    if (error)
        throw DownloadFailedException(error, kDownloadFailed, downloadFailure(error));
    co_return content;
}

// Adapts a fraction callback to bytes and delegates with a default-constructed token.
QCoro::Task<qint64> ApiService::downloadNoltToFile(QString noltId, QString targetPath,
                                                   ProgressCallback onProgress) {
    const ByteProgressCallback onBytes = asByteProgress(std::move(onProgress));
    const CancelToken never;
    co_return co_await downloadNoltToFile(noltId, targetPath, onBytes, never);
}

QCoro::Task<qint64> ApiService::downloadNoltToFile(QString noltId, QString targetPath,
                                                   ByteProgressCallback onProgress,
                                                   CancelToken cancel) {
    // The link is fetched before the target is touched; a cancel during it is seen right after.
    const DownloadLinkDto link = co_await getDownloadLink(noltId);
    cancel.throwIfCancelled();
    std::exception_ptr error;
    qint64 written = 0;
    {
        // Shared with the commit running on a pool thread, which may outlive this frame.
        const auto file = std::make_shared<SaveFileStream>(targetPath);
        try {
            // An open failure is caught below like any other and wrapped.
            if (!file->open())
                throw FileSystemError(
                    QStringLiteral("Cannot write '%1': %2").arg(targetPath, file->errorString()),
                    ErrorTexts::cannotWriteFile(targetPath, file->errorString()));
            // Named arguments, not temporaries inside the co_await (g++ 12 can destroy those
            // twice).
            const QUrl url(link.downloadUrl);
            const std::function<void(const QByteArray &)> sink =
                [file, targetPath](const QByteArray &chunk) {
                    // A failed write throws inside drain, which stores it and aborts the reply.
                    if (!file->write(chunk))
                        throw FileSystemError(
                            QStringLiteral("Cannot write '%1': %2")
                                .arg(targetPath, file->errorString()),
                            ErrorTexts::cannotWriteFile(targetPath, file->errorString()));
                };
            written = co_await _download(url, sink, onProgress, nullptr, cancel);
            // The last writes and the disk flush happen off this thread.
            std::function<bool()> commit = [file] {
                return file->commit();
            };
            // The commit closure holds its own reference to the stream, so it stays valid while
            // this coroutine waits.
            const bool committed = co_await runInBackground<bool>(std::move(commit));
            if (!committed)
                throw FileSystemError(
                    QStringLiteral("Cannot write '%1': %2").arg(targetPath, file->errorString()),
                    ErrorTexts::cannotWriteFile(targetPath, file->errorString()));
        } catch (...) {
            // Every failure in the block, a cancel thrown by _download included, discards the
            // partial file.
            error = std::current_exception();
            file->cancel(); // the temporary file goes; the target stays as it was
        }
    }
    // A cancelled download ends as cancelled, not as a failed one.
    cancel.throwIfCancelled();
    if (error)
        throw DownloadFailedException(error, kDownloadFailed, downloadFailure(error));
    co_return written;
}
