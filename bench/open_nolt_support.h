#pragma once

// Shared by the opening benchmarks: a signed-in client of the reference server, and a Nolt file
// registered there the way the opening checks it (the header names the server; the registered
// digest is the file's; the creator is the signed-in user, so it opens straight to its files).

#include "api/api_service.h"
#include "api/challenge_helper.h"
#include "common/await_task.h"
#include "common/reference_server.h"
#include "format/crypto_service.h"
#include "format/file_digest.h"
#include "format/nolt_header.h"
#include "models/register_nolt_dto.h"

#include <QDateTime>
#include <QFile>
#include <QRandomGenerator>

namespace open_bench {

inline void signIn(ReferenceServer &server, ApiService &api) {
    api.setServerUrl(server.url());
    CryptoService crypto;
    ChallengeHelper helper(api, crypto);
    const auto demo = server.users().first();
    awaitTask(api.login(
        LoginRequest{demo.email, demo.password, awaitTask(helper.requestAndResolveChallenge())}));
}

// Writes the header and `bodyMiB` MiB of varied bytes to `path`, registers the Nolt with
// `objects` contained files of 1 KiB, and answers its id; empty when the file cannot be written.
inline QString writeAndRegister(ApiService &api, const QString &path, qint64 bodyMiB, int objects) {
    const QString orgId = awaitTask(api.getOrgId()).value_or(QString());
    const QString userId = awaitTask(api.getUserId()).value_or(QString());
    CryptoService crypto;
    NoltFileHeader header;
    header.noltId = orgId + QLatin1Char('.') + crypto.createId();
    header.serverUrl = api.baseUrl();
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(header.toBytes()) != NoltFileHeader::kSize)
        return {};
    QByteArray block(1 << 20, Qt::Uninitialized);
    QRandomGenerator generator(17);
    generator.fillRange(reinterpret_cast<quint32 *>(block.data()), block.size() / 4);
    for (qint64 i = 0; i < bodyMiB; ++i) {
        block[0] = char(i);
        block[1] = char(i >> 8);
        if (file.write(block) != block.size())
            return {};
    }
    file.close();

    RegisterNoltDto record;
    record.orgId = orgId;
    record.noltId = header.noltId;
    record.name = QStringLiteral("Benchmark");
    record.hash = FileDigest::hashBlocking(path, Digest::Algorithm::sha256);
    record.hashsha1 = FileDigest::hashBlocking(path, Digest::Algorithm::sha1);
    record.createdBy = userId;
    record.owners = {userId};
    record.creationTimestamp = QDateTime::currentDateTimeUtc();
    for (int i = 0; i < objects; ++i) {
        RegisterObjectDto object;
        object.objectId = crypto.createId();
        object.path = QStringLiteral("/");
        object.name = QStringLiteral("file-%1.txt").arg(i, 4, 10, QLatin1Char('0'));
        object.mimeType = QStringLiteral("text/plain");
        object.length = 1024;
        object.offset = NoltFileHeader::kSize + qint64(i) * 1024;
        object.hash = crypto.createId() + crypto.createId();
        object.allowExtraction = true;
        record.objects.append(object);
    }
    awaitTask(api.registerNolt(record));
    return record.noltId;
}

} // namespace open_bench
