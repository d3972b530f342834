/*
 * Checks NoltSealer, which writes a 4096-byte header followed by one AES-encrypted object per
 * input file and returns the record to register. The fixture writes each input into a temporary
 * folder, builds the sealer's input around it, and reads objects back through NoltObjectReader
 * with the key and IV taken from the record. Layout and content are thus checked together. Offsets
 * in the record count from the end of the header. A failing seal must leave the earlier output
 * untouched and no extra file in the folder.
 */
#include "common/await_task.h"
#include "core/crypto_test_support.h"
#include "exceptions/file_corrupted_exception.h"
#include "exceptions/halvora_exception.h"
#include "format/digest.h"
#include "format/nolt_header.h"
#include "format/nolt_object_reader.h"
#include "format/nolt_sealer.h"

#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace crypto_test;

namespace {

class NoltSealerTest : public testing::Test {
protected:
    QString path(const QString &name) const { return m_dir.filePath(name); }

    // Writes content to a file in the temporary folder and describes it as a public, extractable
    // entry under /docs. Its size is taken from content, and these recorded sizes are the
    // denominator of the progress checked below.
    FileModel entry(const QString &name, const QByteArray &content, bool compressed = false) {
        const QString local = path(name);
        writeFile(local, content);
        FileModel file;
        file.folderPath = QStringLiteral("/docs");
        file.name = name;
        file.localPath = local;
        file.description = QStringLiteral("about ") + name;
        file.isPublic = true;
        file.allowExtraction = true;
        file.mimeType = QStringLiteral("application/octet-stream");
        file.compressed = compressed;
        file.size = content.size();
        return file;
    }

    // Output defaults to out.nolt in the temporary folder.
    NoltSealer::Input input(QList<FileModel> files, const QString &output = {}) const {
        NoltSealer::Input in;
        in.noltId = QStringLiteral("org-7.0123456789abcdef0123456789abcdef");
        in.noltName = QStringLiteral("Quarterly");
        in.description = QStringLiteral("Reports");
        in.isNamePublic = true;
        in.files = std::move(files);
        in.people = {QStringLiteral("a@example.org"), QStringLiteral("b@example.org")};
        in.outputFile = output.isEmpty() ? path(QStringLiteral("out.nolt")) : output;
        in.serverName = QStringLiteral("https://vault.example.org");
        in.orgId = QStringLiteral("org-7");
        in.userId = QStringLiteral("user-1");
        return in;
    }

    // Everything in the folder except the given names.
    QStringList leftovers(const QStringList &expected) const {
        // Hidden and system files are listed too, so a temporary file left behind by sealing would
        // show up here.
        QStringList names = QDir(m_dir.path()).entryList(QDir::Files | QDir::Hidden | QDir::System);
        for (const QString &name : expected)
            names.removeAll(name);
        return names;
    }

    // The record stores key and IV as base64, which are decoded back to raw bytes. The record's
    // hash becomes the digest the reader checks the content against.
    static QByteArray decryptObject(const QString &nolt, const RegisterObjectDto &object) {
        NoltObjectReader::Object o;
        o.offset = object.offset;
        o.size = object.length;
        o.compressed = object.compressed;
        o.key = QByteArray::fromBase64(
            object.encryptionParameters.value(QStringLiteral("key")).toLatin1());
        o.iv = QByteArray::fromBase64(
            object.encryptionParameters.value(QStringLiteral("iv")).toLatin1());
        o.expectedSha256 = object.hash;
        return awaitTask(NoltObjectReader::readContent(nolt, o));
    }

    QTemporaryDir m_dir;
};

TEST_F(NoltSealerTest, OffsetsLengthsDigestsAndRecord) {
    // Plaintexts of 16, 1 MiB and 40 bytes make objects of 32, 1,048,576 and 48 bytes.
    const QList<QByteArray> contents{pseudoRandom(16, 1), pseudoRandom(kMiB, 2),
                                     pseudoRandom(40, 3)};
    QList<FileModel> files;
    for (int i = 0; i < contents.size(); ++i)
        files.append(entry(QStringLiteral("f%1.bin").arg(i), contents[i]));
    QList<double> progress;
    NoltSealer sealer(input(files), [&](double p) { progress.append(p); });
    const QDateTime before = QDateTime::currentDateTimeUtc();
    const RegisterNoltDto record = awaitTask(sealer.seal());

    const QString out = path(QStringLiteral("out.nolt"));
    ASSERT_EQ(record.objects.size(), 3);
    // Each offset is the previous offset plus its length: 0, then 0 + 32 = 32, then 32 + 1,048,576
    // = 1,048,608.
    const qint64 offsets[] = {0, 32, 1048608};
    const qint64 lengths[] = {32, 1048576, 48};
    for (int i = 0; i < 3; ++i) {
        const RegisterObjectDto &o = record.objects[i];
        EXPECT_EQ(o.offset, offsets[i]);
        EXPECT_EQ(o.length, lengths[i]);
        EXPECT_EQ(o.hash, Digest::hex(Digest::Algorithm::sha256, contents[i]));
        EXPECT_EQ(o.encryptedHash, o.hash);
        EXPECT_EQ(o.objectId.size(), 32);
        EXPECT_EQ(o.objectStoreId, QString());
        EXPECT_EQ(o.path, QStringLiteral("/docs"));
        EXPECT_EQ(o.name, files[i].name);
        EXPECT_EQ(o.description, files[i].description);
        EXPECT_EQ(o.mimeType, files[i].mimeType);
        EXPECT_TRUE(o.isPublic);
        EXPECT_TRUE(o.allowExtraction);
        EXPECT_FALSE(o.compressed);
        EXPECT_EQ(o.encryptionType, QStringLiteral("AES256"));
        EXPECT_EQ(o.keyRequests, 0);
        EXPECT_TRUE(o.counters.isEmpty());
        EXPECT_TRUE(o.metadata.isEmpty());
        // Base64 of a 32-byte key is 44 characters, and of a 16-byte IV 24 characters.
        EXPECT_EQ(o.encryptionParameters.value(QStringLiteral("key")).size(), 44);
        EXPECT_EQ(o.encryptionParameters.value(QStringLiteral("iv")).size(), 24);
        EXPECT_EQ(decryptObject(out, o), contents[i]) << i;
    }
    // The header block plus 32 + 1,048,576 + 48 = 1,048,656 object bytes.
    EXPECT_EQ(QFileInfo(out).size(), 4096 + 1048656);

    // Computed while writing, equal to reading the finished file twice.
    EXPECT_EQ(record.hash, CryptoService::hashFileBlocking(out, Digest::Algorithm::sha256));
    EXPECT_EQ(record.hashsha1, CryptoService::hashFileBlocking(out, Digest::Algorithm::sha1));

    EXPECT_EQ(record.orgId, QStringLiteral("org-7"));
    EXPECT_EQ(record.noltId, QStringLiteral("org-7.0123456789abcdef0123456789abcdef"));
    EXPECT_EQ(record.name, QStringLiteral("Quarterly"));
    EXPECT_EQ(record.description, QStringLiteral("Reports"));
    EXPECT_EQ(record.createdBy, QStringLiteral("user-1"));
    EXPECT_EQ(record.owners, QStringList{QStringLiteral("user-1")});
    EXPECT_EQ(record.sharedWith,
              (QStringList{QStringLiteral("a@example.org"), QStringLiteral("b@example.org")}));
    EXPECT_TRUE(record.isNamePublic);
    EXPECT_FALSE(record.isDescriptionPublic);
    EXPECT_EQ(record.creationTimestamp.timeSpec(), Qt::UTC);
    EXPECT_GE(record.creationTimestamp, before.addSecs(-1));

    // The header occupies the first 4096 bytes and carries the record's id and the server name
    // given in the input.
    const NoltFileHeader header = NoltFileHeader::parse(readFile(out).left(4096));
    EXPECT_EQ(header.noltId, record.noltId);
    EXPECT_EQ(header.serverUrl, QStringLiteral("https://vault.example.org"));

    // 0.9 x written / recorded sizes, rising with every chunk; padding carries it a little above
    // 0.9.
    ASSERT_FALSE(progress.isEmpty());
    EXPECT_TRUE(std::is_sorted(progress.begin(), progress.end()));
    // Written bytes are 1,048,656 against 16 + 1,048,576 + 40 = 1,048,632 recorded, a ratio of
    // about 1.0000229.
    EXPECT_DOUBLE_EQ(progress.back(), 0.9 * 1048656.0 / double(16 + kMiB + 40));
    // Only the output and the inputs remain after a successful seal.
    EXPECT_TRUE(leftovers({QStringLiteral("out.nolt"), QStringLiteral("f0.bin"),
                           QStringLiteral("f1.bin"), QStringLiteral("f2.bin")})
                    .isEmpty());
}

TEST_F(NoltSealerTest, CompressedEntriesAreGzipBeforeEncryption) {
    const QByteArray text = sampleText(3 * kMiB + 17);
    const RegisterNoltDto record = NoltSealer(input({entry(QStringLiteral("t.txt"), text, true),
                                                     entry(QStringLiteral("empty.txt"), {}, true)}),
                                              {})
                                       .sealBlocking();
    ASSERT_EQ(record.objects.size(), 2);
    EXPECT_TRUE(record.objects[0].compressed);
    // The length is that of the encrypted compressed bytes, yet the hash covers the uncompressed
    // text, and the reader hands back the text itself.
    EXPECT_LT(record.objects[0].length, text.size() / 2);
    EXPECT_EQ(record.objects[0].hash, Digest::hex(Digest::Algorithm::sha256, text));
    EXPECT_EQ(decryptObject(path(QStringLiteral("out.nolt")), record.objects[0]), text);
    EXPECT_EQ(record.objects[1].length, 32); // an empty file still has a gzip frame
    EXPECT_EQ(decryptObject(path(QStringLiteral("out.nolt")), record.objects[1]), QByteArray());
}

TEST_F(NoltSealerTest, EmptyListAndEmptyFile) {
    const RegisterNoltDto none = NoltSealer(input({}), {}).sealBlocking();
    EXPECT_TRUE(none.objects.isEmpty());
    EXPECT_EQ(QFileInfo(path(QStringLiteral("out.nolt"))).size(), 4096);

    QList<double> progress;
    const RegisterNoltDto record =
        NoltSealer(input({entry(QStringLiteral("e"), {}), entry(QStringLiteral("x"), "abc")}),
                   [&](double p) { progress.append(p); })
            .sealBlocking();
    ASSERT_EQ(record.objects.size(), 2);
    EXPECT_EQ(record.objects[0].length, 0);
    // An empty uncompressed file takes no bytes, so the next object also starts at offset 0, and
    // "abc" fills one 16-byte block.
    EXPECT_EQ(record.objects[1].offset, 0);
    EXPECT_EQ(record.objects[1].length, 16);
    EXPECT_EQ(decryptObject(path(QStringLiteral("out.nolt")), record.objects[0]), QByteArray());
    EXPECT_EQ(decryptObject(path(QStringLiteral("out.nolt")), record.objects[1]),
              QByteArray("abc"));
    EXPECT_EQ(QFileInfo(path(QStringLiteral("out.nolt"))).size(), 4096 + 16);
}

TEST_F(NoltSealerTest, SameFileTwiceGetsItsOwnKeysAndReplacesAnEarlierNolt) {
    // This file at the output path is replaced, not appended to: the final size counts only the
    // new header and objects.
    writeFile(path(QStringLiteral("out.nolt")), QByteArray(10000, 'o'));
    const FileModel file = entry(QStringLiteral("same.bin"), pseudoRandom(5000));
    const RegisterNoltDto record = NoltSealer(input({file, file}), {}).sealBlocking();
    ASSERT_EQ(record.objects.size(), 2);
    const RegisterObjectDto &a = record.objects[0];
    const RegisterObjectDto &b = record.objects[1];
    EXPECT_NE(a.encryptionParameters.value(QStringLiteral("key")),
              b.encryptionParameters.value(QStringLiteral("key")));
    EXPECT_NE(a.encryptionParameters.value(QStringLiteral("iv")),
              b.encryptionParameters.value(QStringLiteral("iv")));
    // Each object draws its own key, IV and object id even when both entries are the same file.
    EXPECT_NE(a.objectId, b.objectId);
    const QByteArray bytes = readFile(path(QStringLiteral("out.nolt")));
    // 5000 bytes pad to 5008, the next multiple of 16 (313 × 16), so the two objects take 10,016
    // bytes after the header.
    EXPECT_EQ(bytes.size(), 4096 + 2 * 5008);
    // Different keys and IVs make the ciphertexts differ, while the plaintext digest is shared.
    EXPECT_NE(bytes.mid(4096, 5008), bytes.mid(4096 + 5008, 5008));
    EXPECT_EQ(a.hash, b.hash);
}

TEST_F(NoltSealerTest, FailuresLeaveNothingBehindAndKeepAnEarlierNolt) {
    const QByteArray earlier("an earlier Nolt");
    // Every failing seal below must leave this content exactly as it is.
    writeFile(path(QStringLiteral("out.nolt")), earlier);
    const FileModel good = entry(QStringLiteral("good.bin"), pseudoRandom(2 * kMiB + 3));
    FileModel missing = good;
    missing.localPath = path(QStringLiteral("missing.bin"));
    const QStringList kept{QStringLiteral("out.nolt"), QStringLiteral("good.bin")};

    // A missing input after a good one: the failure comes after bytes were written.
    EXPECT_THROW(awaitTask(NoltSealer(input({good, missing}), {}).seal()), FileSystemError);
    // The earlier output is still intact even though more than 2 MiB of the good file went through
    // the sealer first.
    EXPECT_EQ(readFile(path(QStringLiteral("out.nolt"))), earlier);
    EXPECT_EQ(leftovers(kept), QStringList());

    // An output that cannot be created: its folder is a file.
    EXPECT_THROW(
        NoltSealer(input({good}, path(QStringLiteral("good.bin/out.nolt"))), {}).sealBlocking(),
        FileSystemError);
    // A missing folder is not created, and the seal fails the same way.
    EXPECT_THROW(
        NoltSealer(input({good}, path(QStringLiteral("no/such/dir/out.nolt"))), {}).sealBlocking(),
        FileSystemError);
    EXPECT_EQ(leftovers(kept), QStringList());

    // An output that is one of the inputs is refused before anything is written.
    const QByteArray goodBytes = readFile(good.localPath);
    EXPECT_THROW(NoltSealer(input({good}, good.localPath), {}).sealBlocking(), ArgumentError);
    // The /./ spelling names the same file as good.localPath, and the sealer still recognises it
    // as an input.
    EXPECT_THROW(
        NoltSealer(input({good}, m_dir.path() + QStringLiteral("/./good.bin")), {}).sealBlocking(),
        ArgumentError);
    EXPECT_EQ(readFile(good.localPath), goodBytes);
    EXPECT_EQ(leftovers(kept), QStringList());
}

TEST_F(NoltSealerTest, ReaderReadsOnlyTheRangeAndReportsShortFiles) {
    const QByteArray content = pseudoRandom(100000);
    // "first" comes before the object under test, so reading the second object must start at its
    // offset and stop after its length.
    const RegisterNoltDto record =
        NoltSealer(
            input({entry(QStringLiteral("a"), "first"), entry(QStringLiteral("b"), content)}), {})
            .sealBlocking();
    const QString out = path(QStringLiteral("out.nolt"));
    EXPECT_EQ(decryptObject(out, record.objects[1]), content);

    // A Nolt cut inside the object, on a block boundary or not, is reported as truncated.
    const QByteArray bytes = readFile(out);
    for (const int cut : {5, 16}) {
        // The second object is the last in the file, so each cut removes its end: mid-block for 5
        // bytes and a whole block for 16.
        writeFile(out, bytes.left(bytes.size() - cut));
        EXPECT_THROW(decryptObject(out, record.objects[1]), FileCorruptedException) << cut;
    }
    EXPECT_THROW(decryptObject(path(QStringLiteral("gone.nolt")), record.objects[1]),
                 FileSystemError);
    // An empty object reads nothing, not even a missing file.
    RegisterObjectDto empty = record.objects[1];
    empty.length = 0;
    // The hash is cleared along with the length, leaving no digest for the zero-length read to
    // check.
    empty.hash.clear();
    EXPECT_EQ(decryptObject(path(QStringLiteral("gone.nolt")), empty), QByteArray());
}

} // namespace
