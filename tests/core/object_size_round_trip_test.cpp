// Every contained file comes back byte-exact whatever its size: the sizes around whole mebibytes,
// where an object's length alone cannot tell whether its last block is padding, sealed by a create
// job and read back through the extraction job and the in-memory extractor, compressed and not;
// and objects written by another writer with standard PKCS#7 padding.
#include "jobs_server_fixture.h"

#include "exceptions/file_corrupted_exception.h"
#include "format/digest.h"
#include "format/nolt_file_extractor.h"
#include "format/nolt_header.h"

#include <QDateTime>
#include <QRandomGenerator>

#include <openssl/evp.h>

#include <memory>

namespace {

constexpr qsizetype kMiB = 1 << 20;

// The table of sizes: the small edges, every size from 1 MiB - 16 to 1 MiB + 16, and a few
// sizes 1 to 15 bytes short of later mebibytes.
QList<qsizetype> edgeSizes() {
    QList<qsizetype> sizes{0, 1, 15, 16, 17};
    for (qsizetype size = kMiB - 16; size <= kMiB + 16; ++size)
        sizes.append(size);
    sizes << 2 * kMiB - 1 << 2 * kMiB - 15 << 3 * kMiB - 7;
    return sizes;
}

// Random content whose last byte is 1, so that content of a whole mebibyte also ends in what
// looks like one byte of padding.
QByteArray contentOfSize(qsizetype size, quint32 seed) {
    QByteArray bytes(size, Qt::Uninitialized);
    QRandomGenerator generator(seed);
    for (char &byte : bytes)
        byte = char(generator.bounded(256));
    if (size > 0)
        bytes[size - 1] = 1;
    return bytes;
}

// Standard AES-256-CBC with PKCS#7 padding, as any other writer of the format may produce it:
// always a padding block, also behind content of a whole mebibyte.
QByteArray standardPkcs7Encrypt(const QByteArray &plain, const QByteArray &key,
                                const QByteArray &iv) {
    std::unique_ptr<EVP_CIPHER_CTX, decltype(&EVP_CIPHER_CTX_free)> ctx(EVP_CIPHER_CTX_new(),
                                                                        EVP_CIPHER_CTX_free);
    EXPECT_EQ(EVP_EncryptInit_ex(ctx.get(), EVP_aes_256_cbc(), nullptr,
                                 reinterpret_cast<const unsigned char *>(key.constData()),
                                 reinterpret_cast<const unsigned char *>(iv.constData())),
              1);
    QByteArray out(plain.size() + 16, Qt::Uninitialized);
    int written = 0;
    int last = 0;
    EXPECT_EQ(EVP_EncryptUpdate(ctx.get(), reinterpret_cast<unsigned char *>(out.data()), &written,
                                reinterpret_cast<const unsigned char *>(plain.constData()),
                                int(plain.size())),
              1);
    EXPECT_EQ(EVP_EncryptFinal_ex(ctx.get(),
                                  reinterpret_cast<unsigned char *>(out.data()) + written, &last),
              1);
    out.resize(written + last);
    return out;
}

class ObjectSizeRoundTrip : public JobsServerTest {
protected:
    CryptoService m_crypto;

    QList<FileModel> registeredFiles(const QString &noltId) {
        QList<FileModel> files;
        for (const ObjectInfoDto &object : awaitTask(m_api->getNoltObjects(noltId)))
            files.append(fileFrom(object));
        return files;
    }

    // Extracts `file` through an extraction job and answers what it wrote.
    QByteArray extractByJob(const QString &noltId, const QString &noltPath, const FileModel &file) {
        const QString target = m_dir.filePath(QStringLiteral("extracted-") + file.name);
        awaitTask(m_processor->extractFileFromNolt(QStringLiteral("NOLT - Download"), noltId,
                                                   noltPath, file, target));
        const AsyncJob job = waitForLastJob();
        EXPECT_EQ(job.state, JobState::completed) << file.name.toStdString() << "\n"
                                                  << log().toStdString();
        return readFile(target);
    }
};

TEST_F(ObjectSizeRoundTrip, EverySizeSealedByAJobComesBackExactThroughEveryReader) {
    signIn(kAdmin);
    const QList<qsizetype> sizes = edgeSizes();
    QList<FileModel> entries;
    QMap<QString, QByteArray> expected;
    for (const bool compressed : {false, true}) {
        for (qsizetype i = 0; i < sizes.size(); ++i) {
            const QString name =
                QStringLiteral("%1-%2.bin").arg(compressed ? "z" : "plain").arg(sizes[i]);
            const QByteArray content =
                contentOfSize(sizes[i], quint32(i + (compressed ? 1000 : 0)));
            entries.append(fileEntry(writeFile(name, content), name, compressed));
            expected.insert(name, content);
        }
    }
    const QString noltId = newNoltId();
    const QString output = m_dir.filePath(QStringLiteral("sizes.nolt"));
    SealRequest request = sealRequest(entries, output, false);
    request.noltId = noltId;
    request.noltName = QStringLiteral("Sizes");
    request.description.clear();
    awaitTask(m_processor->createNolt(request));
    ASSERT_EQ(waitForLastJob().state, JobState::completed) << log().toStdString();

    const QList<FileModel> files = registeredFiles(noltId);
    ASSERT_EQ(files.size(), entries.size());
    NoltFileExtractor extractor(m_crypto, *m_api);
    int wholeMebibyteObjects = 0;
    for (const FileModel &file : files) {
        SCOPED_TRACE(file.name.toStdString());
        if (!file.compressed && file.size > 0 && file.size % kMiB == 0)
            ++wholeMebibyteObjects;
        const QByteArray &content = expected.value(file.name);
        EXPECT_EQ(extractByJob(noltId, output, file), content);
        EXPECT_EQ(awaitTask(extractor.extractFileContent(file, noltId, output)), content);
    }
    // 1 MiB - 16 ... 1 MiB seal to one whole mebibyte, 2 MiB - 1 and - 15 to two, 3 MiB - 7 to
    // three: the ambiguous case was exercised.
    EXPECT_EQ(wholeMebibyteObjects, 17 + 3);
}

TEST_F(ObjectSizeRoundTrip, ObjectsWithStandardPkcs7PaddingFromAnotherWriterOpen) {
    signIn(kAdmin);
    const QString noltId = newNoltId();
    const QString output = m_dir.filePath(QStringLiteral("foreign.nolt"));
    const QString userId = awaitTask(m_api->getUserId()).value_or(QString());

    // A Nolt put together by hand: the header, then two objects encrypted with standard padding,
    // one of 1 MiB - 5 bytes (five bytes of padding end a whole mebibyte) and one of exactly
    // 1 MiB (a whole padding block follows it).
    NoltFileHeader header;
    header.noltId = noltId;
    header.serverUrl = m_server.url();
    QByteArray nolt = header.toBytes();
    ASSERT_EQ(nolt.size(), NoltFileHeader::kSize);

    RegisterNoltDto record;
    record.orgId = awaitTask(m_api->getOrgId()).value_or(QString());
    record.noltId = noltId;
    record.name = QStringLiteral("Written elsewhere");
    record.createdBy = userId;
    record.owners = {userId};
    record.creationTimestamp = QDateTime::currentDateTimeUtc();
    QMap<QString, QByteArray> contents;
    for (const qsizetype size : {kMiB - 5, kMiB}) {
        const QByteArray plain = contentOfSize(size, quint32(size));
        const QByteArray key = CryptoService::randomBytes(32);
        const QByteArray iv = CryptoService::randomBytes(16);
        const QByteArray cipher = standardPkcs7Encrypt(plain, key, iv);
        RegisterObjectDto object;
        object.objectId = m_crypto.createId();
        object.path = QStringLiteral("/");
        object.name = QStringLiteral("foreign-%1.bin").arg(size);
        object.mimeType = QStringLiteral("application/octet-stream");
        object.length = cipher.size();
        object.offset = nolt.size() - NoltFileHeader::kSize;
        object.hash = Digest::hex(Digest::Algorithm::sha256, plain);
        object.encryptedHash = object.hash;
        object.encryptionType = QStringLiteral("AES256");
        object.encryptionParameters = {{QStringLiteral("key"), QString::fromLatin1(key.toBase64())},
                                       {QStringLiteral("iv"), QString::fromLatin1(iv.toBase64())}};
        object.isPublic = true;
        object.allowExtraction = true;
        record.objects.append(object);
        contents.insert(object.name, plain);
        nolt.append(cipher);
    }
    EXPECT_EQ(record.objects[0].length, kMiB);
    EXPECT_EQ(record.objects[1].length, kMiB + 16);
    record.hash = Digest::hex(Digest::Algorithm::sha256, nolt);
    record.hashsha1 = Digest::hex(Digest::Algorithm::sha1, nolt);
    writeFile(QStringLiteral("foreign.nolt"), nolt);
    awaitTask(m_api->registerNolt(record));

    NoltFileExtractor extractor(m_crypto, *m_api);
    for (const FileModel &file : registeredFiles(noltId)) {
        SCOPED_TRACE(file.name.toStdString());
        EXPECT_EQ(extractByJob(noltId, output, file), contents.value(file.name));
        EXPECT_EQ(awaitTask(extractor.extractFileContent(file, noltId, output)),
                  contents.value(file.name));

        // The same bytes under another digest are refused, whichever form the end takes.
        FileModel wrong = file;
        wrong.hash = QString(64, QLatin1Char('0'));
        EXPECT_THROW(awaitTask(extractor.extractFileContent(wrong, noltId, output)),
                     FileCorruptedException);
    }
}

} // namespace
