/*
 * Tests the object cipher, which encrypts a plaintext as one continuous AES-256-CBC chain over 1
 * MiB chunks and pads only a non-empty remainder with PKCS#7. Decryption takes input in feeds of
 * any size and must settle whether an object of a whole-mebibyte length ends in padding, using
 * either the expected SHA-256 or the end of a gzip stream. Helpers run the gzip compressors and
 * the decompressor, each emitting chunks through a callback into one QByteArray. Interop tests
 * check both directions against the openssl and gzip command-line tools and skip when either tool
 * is missing.
 */
#include "common/case_name.h"
#include "core/crypto_test_support.h"
#include "exceptions/halvora_exception.h"
#include "format/digest.h"
#include "format/gzip_stream.h"
#include "format/object_cipher.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace crypto_test;

namespace {

// Hex form, the same form that Options::expectedSha256 takes.
QString sha256(const QByteArray &data) {
    return Digest::hex(Digest::Algorithm::sha256, data);
}

QByteArray gzipSerial(const QByteArray &data) {
    QByteArray out;
    GzipCompressor gzip([&](const QByteArray &chunk) { out.append(chunk); });
    gzip.update(data);
    gzip.finish();
    return out;
}

// The last slice takes only what is left: 3 MiB + 12345 bytes fed by 1 MiB gives three full
// slices, then one of 12345 bytes.
QByteArray gzipParallel(const QByteArray &data, qsizetype feed = kMiB) {
    QByteArray out;
    ParallelGzipCompressor gzip([&](const QByteArray &chunk) { out.append(chunk); });
    for (qsizetype at = 0; at < data.size(); at += feed)
        gzip.update(QByteArrayView(data).sliced(at, std::min(feed, data.size() - at)));
    gzip.finish();
    return out;
}

QByteArray gunzip(const QByteArray &data) {
    QByteArray out;
    GzipDecompressor gunzip([&](const QByteArray &chunk) { out.append(chunk); });
    gunzip.update(data);
    gunzip.finish();
    return out;
}

// A gzip stream of `content` made exactly `length` bytes long with a header comment, which every
// gzip reader skips.
QByteArray gzipOfLength(const QByteArray &content, qsizetype length) {
    const QByteArray plain = gzipSerial(content);
    // One byte is kept for the comment's terminating NUL, so 10 + comment + 1 + (plain.size() -
    // 10) equals length; length must exceed plain.size() or the count goes negative.
    const qsizetype comment = length - plain.size() - 1;
    // The comment bytes go straight after the 10-byte fixed header, and bit 0x10 of the flag byte
    // at offset 3 tells readers to skip them.
    QByteArray out = plain.left(10);
    out[3] = char(out[3] | 0x10); // FCOMMENT
    out.append(QByteArray(comment, 'c'));
    out.append('\0');
    out.append(plain.mid(10));
    return out;
}

// plain is the plaintext length, object the expected ciphertext length, and chunks the sizes that
// encryptObject reports.
struct LengthCase {
    qsizetype plain;
    qsizetype object;
    QList<qsizetype> chunks;
};

class ObjectLengthTest : public testing::TestWithParam<LengthCase> {};

TEST_P(ObjectLengthTest, LengthChunksAndRoundTrip) {
    const LengthCase c = GetParam();
    // Seeding with the length gives each case different content.
    const QByteArray plain = pseudoRandom(c.plain, unsigned(c.plain));
    QList<qsizetype> chunks;
    const QByteArray cipher = encryptObject(plain, &chunks);
    EXPECT_EQ(cipher.size(), c.object);
    EXPECT_EQ(chunks, c.chunks);
    // The digest settles a length that is a multiple of 1 MiB (see AmbiguousLengthTest).
    ObjectDecryptor::Options options;
    options.expectedSha256 = Digest::hex(Digest::Algorithm::sha256, plain);
    EXPECT_EQ(decryptObject(cipher, options), plain);
    // A feed of 7171 bytes is not a multiple of 16, so feed boundaries fall inside blocks.
    EXPECT_EQ(decryptObject(cipher, options, 7 * 1024 + 3), plain);
    // With no digest, the last chunk of a whole-mebibyte object is taken whole; for plain kMiB - 1
    // the result would keep the padding byte.
    if (cipher.size() % kMiB != 0) {
        EXPECT_EQ(decryptObject(cipher), plain);
    }
}

// 16 bytes become 32 because an aligned remainder still gets a full padding block; kMiB + 1
// becomes one unpadded chunk plus 1 byte padded to 16.
INSTANTIATE_TEST_SUITE_P(
    Sizes, ObjectLengthTest,
    testing::Values(LengthCase{0, 0, {}}, LengthCase{16, 32, {32}}, LengthCase{100, 112, {112}},
                    LengthCase{kMiB - 1, kMiB, {kMiB}}, LengthCase{kMiB, kMiB, {kMiB}},
                    LengthCase{kMiB + 1, kMiB + 16, {kMiB, 16}},
                    LengthCase{3 * kMiB + 32, 3 * kMiB + 48, {kMiB, kMiB, kMiB, 48}}),
    [](const auto &info) { return "plain" + std::to_string(info.param.plain); });

TEST(ObjectCipherTest, ContinuesOneCbcChainAcrossChunks) {
    // Whole chunks plus a padded remainder equal one continuous CBC pass over the padded tail.
    const QByteArray plain = pseudoRandom(2 * kMiB + 20);
    AesCbcCipher whole(AesCbcCipher::Direction::encrypt, key(), iv());
    // Only the 20-byte tail is padded (to 32), so the single in-place pass gives 2 MiB + 32 bytes.
    QByteArray expected =
        plain.left(2 * kMiB) + CryptoService::_addPKCS7Padding(plain.mid(2 * kMiB));
    whole.process(expected.constData(), expected.data(), expected.size());
    EXPECT_EQ(encryptObject(plain), expected);
}

TEST(ObjectCipherTest, DecryptsArrivingChunksOfAnySize) {
    const QByteArray plain = pseudoRandom(kMiB + 1000);
    const QByteArray cipher = encryptObject(plain);
    // Feeds of 7, 64 KiB, a chunk plus 5, and the whole object all give the same plaintext.
    for (qsizetype feed : {qsizetype(7), qsizetype(65536), kMiB + 5, cipher.size()})
        EXPECT_EQ(decryptObject(cipher, {}, feed), plain) << feed;
    // A plaintext fed to the encryptor in odd pieces gives the same object.
    QByteArray pieces;
    ObjectEncryptor encryptor(key(), iv(), [&](const QByteArray &chunk) { pieces.append(chunk); });
    for (qsizetype at = 0; at < plain.size(); at += 7)
        encryptor.update(
            QByteArrayView(plain).sliced(at, std::min<qsizetype>(7, plain.size() - at)));
    encryptor.finish();
    EXPECT_EQ(pieces, cipher);
}

TEST(ObjectCipherTest, EmptySourceAndIncompleteBlock) {
    EXPECT_EQ(decryptObject(QByteArray()), QByteArray());
    const QByteArray cipher = encryptObject(pseudoRandom(100));
    // One byte short leaves a partial block, which is a FormatError whether fed whole or in 7-byte
    // pieces.
    EXPECT_THROW(decryptObject(cipher.left(cipher.size() - 1)), FormatError);
    EXPECT_THROW(decryptObject(cipher.left(cipher.size() - 1), {}, 7), FormatError);
}

TEST(ObjectCipherTest, CompressedEmptyFileStillMakesAnObject) {
    const QByteArray object = encryptObject(gzipParallel(QByteArray()));
    EXPECT_EQ(object.size(), 32); // 20 bytes of gzip frame, padded
    ObjectDecryptor::Options options;
    options.decompress = true;
    EXPECT_EQ(decryptObject(object, options), QByteArray());
}

// The object length is a multiple of 1 MiB for a plaintext of that length (no padding) and for a
// remainder of 1 MiB - 15 ... 1 MiB - 1 bytes padded up to the boundary.
class AmbiguousLengthTest : public testing::TestWithParam<qsizetype> {};

TEST_P(AmbiguousLengthTest, UncompressedIsMadeExactByTheDigest) {
    const qsizetype length = GetParam();
    const QByteArray plain = pseudoRandom(length, 11);
    const QByteArray cipher = encryptObject(plain);
    // kMiB - 1 takes one padding byte and kMiB - 15 takes fifteen; kMiB takes none, so all three
    // lengths seal to exactly 1 MiB.
    ASSERT_EQ(cipher.size(), kMiB);

    ObjectDecryptor::Options options;
    options.expectedSha256 = sha256(plain);
    EXPECT_EQ(decryptObject(cipher, options), plain);
    EXPECT_EQ(decryptObject(cipher, options, 7), plain);
    // Giving knownLength equal to the object size alongside the digest still yields the exact
    // plaintext.
    options.knownLength = cipher.size();
    EXPECT_EQ(decryptObject(cipher, options), plain);

    // Without a digest (or with one that matches neither reading) the last chunk is taken whole.
    const QByteArray whole = decryptObject(cipher);
    // For kMiB the whole chunk is the plaintext; for the shorter lengths it also carries the
    // padding bytes.
    EXPECT_EQ(whole.size(), kMiB);
    EXPECT_TRUE(whole.startsWith(plain));
    options.expectedSha256 = sha256("something else");
    EXPECT_EQ(decryptObject(cipher, options), whole);
}

TEST_P(AmbiguousLengthTest, CompressedEndsWithTheGzipStream) {
    const QByteArray content = sampleText(50000);
    // The stream is padded out to the parameter's length so that its object is exactly 1 MiB; the
    // decompressor stops at the stream's end and leaves any padding after it.
    const QByteArray packed = gzipOfLength(content, GetParam());
    ASSERT_EQ(packed.size(), GetParam());
    ASSERT_EQ(gunzip(packed), content);
    const QByteArray cipher = encryptObject(packed);
    ASSERT_EQ(cipher.size(), kMiB);
    ObjectDecryptor::Options options;
    options.decompress = true;
    EXPECT_EQ(decryptObject(cipher, options), content);
    EXPECT_EQ(decryptObject(cipher, options, 7), content);
}

// Tests are named by the length value.
INSTANTIATE_TEST_SUITE_P(Lengths, AmbiguousLengthTest, testing::Values(kMiB - 1, kMiB - 15, kMiB),
                         testing::PrintToStringParamName());

TEST(ObjectCipherTest, WrongKeyWithDecompressionFailsCleanly) {
    const QByteArray cipher = encryptObject(gzipParallel(sampleText(10000)));
    QByteArray out;
    ObjectDecryptor::Options options;
    options.decompress = true;
    // A random 32-byte key turns the plaintext into garbage, which must surface from update or
    // finish as FormatError.
    ObjectDecryptor decryptor(pseudoRandom(32, 3), iv(), options,
                              [&](const QByteArray &c) { out.append(c); });
    EXPECT_THROW(
        {
            decryptor.update(cipher);
            decryptor.finish();
        },
        FormatError);
    // A gzip stream cut short is an error, not a short result.
    EXPECT_THROW(gunzip(gzipSerial(sampleText(10000)).left(50)), FormatError);
}

TEST(GzipStreamTest, ParallelBlocksFormOneStandardStream) {
    const QByteArray text = sampleText(3 * kMiB + 12345);
    for (qsizetype feed : {qsizetype(7777), kMiB, text.size()}) {
        const QByteArray packed = gzipParallel(text, feed);
        EXPECT_EQ(gunzip(packed), text) << feed;
        // Within a few per cent of the one-thread stream.
        EXPECT_LT(packed.size(), gzipSerial(text).size() * 103 / 100);
    }
    EXPECT_EQ(gunzip(gzipParallel(QByteArray())), QByteArray());
    // Bytes after the end of the stream are ignored.
    EXPECT_EQ(gunzip(gzipParallel(text) + QByteArray(16, '\x10')), text);
}

class ToolInteropTest : public testing::Test {
protected:
    void SetUp() override {
        if (!haveTool(QStringLiteral("openssl")) || !haveTool(QStringLiteral("gzip")))
            GTEST_SKIP() << "openssl or gzip command not installed";
    }
    // Key and IV go to openssl enc as hex; -d decrypts, and -nopad turns off padding in either
    // direction.
    QStringList encArgs(bool decrypt, bool nopad) const {
        QStringList args{QStringLiteral("enc"), QStringLiteral("-aes-256-cbc"),
                         QStringLiteral("-K"),  QString::fromLatin1(key().toHex()),
                         QStringLiteral("-iv"), QString::fromLatin1(iv().toHex())};
        if (decrypt)
            args << QStringLiteral("-d");
        if (nopad)
            args << QStringLiteral("-nopad");
        return args;
    }
};

TEST_F(ToolInteropTest, OpensslReadsOurObjects) {
    // kMiB - 16 is block-aligned, so its padding block makes a 1 MiB object that openssl strips in
    // its default mode.
    for (qsizetype length : {qsizetype(1), qsizetype(100), kMiB - 16, kMiB + 1, 2 * kMiB + 5}) {
        const QByteArray plain = pseudoRandom(length, unsigned(length));
        EXPECT_EQ(runTool(QStringLiteral("openssl"), encArgs(true, false), encryptObject(plain)),
                  plain)
            << length;
    }
    // An object of a 1 MiB multiple carries no padding block.
    const QByteArray plain = pseudoRandom(2 * kMiB, 5);
    EXPECT_EQ(runTool(QStringLiteral("openssl"), encArgs(true, true), encryptObject(plain)), plain);
}

TEST_F(ToolInteropTest, WeReadStandardCiphertext) {
    // openssl always pads: kMiB - 16 gives a 1 MiB ciphertext that needs the digest, and kMiB
    // gives kMiB + 16.
    for (qsizetype length : {qsizetype(0), qsizetype(100), kMiB - 16, kMiB, kMiB + 1}) {
        const QByteArray plain = pseudoRandom(length, unsigned(length) + 1);
        const QByteArray cipher = runTool(QStringLiteral("openssl"), encArgs(false, false), plain);
        ASSERT_FALSE(cipher.isNull());
        ObjectDecryptor::Options options;
        options.expectedSha256 = sha256(plain); // needed when the ciphertext is exactly 1 MiB
        EXPECT_EQ(decryptObject(cipher, options), plain) << length;
        // The 7-byte pass carries no digest, so the 1 MiB ciphertext is skipped.
        if (cipher.size() % kMiB != 0) {
            EXPECT_EQ(decryptObject(cipher, {}, 7), plain) << length;
        }
    }
    const QByteArray plain = pseudoRandom(kMiB, 9);
    // Without padding the ciphertext is exactly 1 MiB, and with no digest the last chunk is taken
    // whole, which here is the exact plaintext.
    const QByteArray raw = runTool(QStringLiteral("openssl"), encArgs(false, true), plain);
    EXPECT_EQ(decryptObject(raw), plain);
}

TEST_F(ToolInteropTest, GzipBothWays) {
    const QByteArray text = sampleText(2 * kMiB + 999);
    // Our parallel gzip is decrypted by openssl and then unpacked by gzip.
    const QByteArray object = encryptObject(gzipParallel(text));
    const QByteArray packed = runTool(QStringLiteral("openssl"), encArgs(true, false), object);
    EXPECT_EQ(runTool(QStringLiteral("gzip"), {QStringLiteral("-dc")}, packed), text);
    EXPECT_EQ(runTool(QStringLiteral("gzip"), {QStringLiteral("-dc")}, gzipSerial(text)), text);

    // A stream from the gzip tool at level 6 goes through our encryptor and then our decompressing
    // decryptor.
    const QByteArray theirs = runTool(QStringLiteral("gzip"), {QStringLiteral("-6c")}, text);
    ObjectDecryptor::Options options;
    options.decompress = true;
    EXPECT_EQ(decryptObject(encryptObject(theirs), options), text);
}

} // namespace
