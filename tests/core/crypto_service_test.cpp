/*
 * Tests the AES-256-CBC and digest service: chunk encryption and decryption against published
 * vectors, PKCS#7 padding in both directions, SHA digests of data and files, the format of random
 * ids, and streaming file encryption and decryption. Ciphers are built once from a key and a
 * vector, while each chunk call also takes the vector to chain from, so a stream can be processed
 * block by block. Keys, vectors and the expected object ciphertext come from the shared crypto
 * test helpers.
 */
#include "common/await_task.h"
#include "core/crypto_test_support.h"
#include "exceptions/halvora_exception.h"
#include "format/crypto_service.h"

#include <QRegularExpression>
#include <QSet>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace crypto_test;

namespace {

// NIST SP 800-38A, F.2.5 / F.2.6: CBC-AES256.
const char *const kNistPlain[] = {
    "6bc1bee22e409f96e93d7e117393172a", "ae2d8a571e03ac9c9eb76fac45af8e51",
    "30c81c46a35ce411e5fbc1191a0a52ef", "f69f2445df4f9b17ad2b417be66c3710"};
const char *const kNistCipher[] = {
    "f58c4c04d6e5f1ba779eabfb5f7bfbd6", "9cfc4e967edb808d679f777bc6702c7d",
    "39f23369a9d9bacfa530e26304231461", "b2eb05e2c39be9fcda6c19078c6a9d1b"};

// The four blocks encrypted at once must equal the published ciphertext, and decrypting that must
// give the plaintext back.
TEST(CryptoServiceTest, NistCbcAes256VectorsWholeAndBlockByBlock) {
    QByteArray plain, cipher;
    for (int i = 0; i < 4; ++i) {
        plain += QByteArray::fromHex(kNistPlain[i]);
        cipher += QByteArray::fromHex(kNistCipher[i]);
    }
    AesCbcCipher encrypt(AesCbcCipher::Direction::encrypt, key(), iv());
    AesCbcCipher decrypt(AesCbcCipher::Direction::decrypt, key(), iv());
    EXPECT_EQ(CryptoService::_encryptChunk(plain, encrypt, iv()).toHex().toStdString(),
              cipher.toHex().toStdString());
    EXPECT_EQ(CryptoService::_decryptChunk(cipher, decrypt, iv()).toHex().toStdString(),
              plain.toHex().toStdString());

    // Each block on its own, with the previous ciphertext block as its vector.
    QByteArray vector = iv();
    for (int i = 0; i < 4; ++i) {
        const QByteArray block = QByteArray::fromHex(kNistPlain[i]);
        const QByteArray expected = QByteArray::fromHex(kNistCipher[i]);
        EXPECT_EQ(CryptoService::_encryptChunk(block, encrypt, vector).toHex().toStdString(),
                  expected.toHex().toStdString())
            << i;
        EXPECT_EQ(CryptoService::_decryptChunk(expected, decrypt, vector).toHex().toStdString(),
                  block.toHex().toStdString())
            << i;
        // CBC chains on ciphertext, so the next block's vector is this block's output.
        vector = expected;
    }
}

TEST(CryptoServiceTest, ChunkOperationsRejectBadSizes) {
    AesCbcCipher encrypt(AesCbcCipher::Direction::encrypt, key(), iv());
    // Fifteen bytes is not a whole 16-byte block.
    EXPECT_THROW(CryptoService::_encryptChunk(QByteArray(15, 'a'), encrypt, iv()), ArgumentError);
    // AES-256 needs a 32-byte key, so 16 bytes are refused.
    EXPECT_THROW(AesCbcCipher(AesCbcCipher::Direction::encrypt, key().left(16), iv()),
                 ArgumentError);
    // The vector must be a full 16-byte block, so 8 bytes are refused.
    EXPECT_THROW(AesCbcCipher(AesCbcCipher::Direction::encrypt, key(), iv().left(8)),
                 ArgumentError);
}

TEST(CryptoServiceTest, AddPaddingAlwaysAddsOneToSixteenBytes) {
    const struct {
        qsizetype length;
        int padding;
    } cases[] = {{0, 16}, {1, 15}, {15, 1}, {16, 16}, {17, 15}, {31, 1}};
    for (const auto &c : cases) {
        const QByteArray data(c.length, 'x');
        const QByteArray padded = CryptoService::_addPKCS7Padding(data);
        ASSERT_EQ(padded.size(), c.length + c.padding) << c.length;
        EXPECT_TRUE(padded.startsWith(data));
        // Every padding byte holds the padding length.
        EXPECT_EQ(padded.mid(c.length), QByteArray(c.padding, char(c.padding))) << c.length;
    }
}

TEST(CryptoServiceTest, RemovePaddingFollowsTheLenientRule) {
    const struct {
        QByteArray data;
        QByteArray expected;
    } cases[] = {
        {QByteArray(), QByteArray()},
        {QByteArray("abc\x00", 4), QByteArray("abc\x00", 4)}, // last byte 0: unchanged
        {QByteArray("ab\x05"), QByteArray("ab\x05")},         // p greater than the length
        {QByteArray("abcdef\x03"), QByteArray("abcd")},       // other bytes not inspected
        {QByteArray(16, '\x10'), QByteArray()},               // a whole padding block
        {QByteArray(300, 'z') + QByteArray(1, '\xc8'), QByteArray(101, 'z')}, // p above 16
    };
    for (const auto &c : cases)
        EXPECT_EQ(CryptoService::_removePKCS7Padding(c.data).toHex(), c.expected.toHex());
}

TEST(CryptoServiceTest, DigestsIdsAndMissingFiles) {
    CryptoService crypto;
    EXPECT_EQ(awaitTask(crypto.hashData(QByteArray("abc"))),
              QStringLiteral("ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad"));
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("abc.txt"));
    writeFile(path, "abc");
    // The same digest for the bytes and for a file holding them shows that the file hash reads the
    // content unchanged.
    EXPECT_EQ(awaitTask(crypto.hashFileSha256(path)),
              QStringLiteral("ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad"));
    EXPECT_EQ(awaitTask(crypto.hashFileSha1(path)),
              QStringLiteral("a9993e364706816aba3e25717850c26c9cd0d89d"));
    // A missing file gives an empty digest instead of an exception.
    EXPECT_EQ(awaitTask(crypto.hashFileSha256(dir.filePath(QStringLiteral("missing")))), QString());
    EXPECT_EQ(awaitTask(crypto.hashFileSha1(dir.filePath(QStringLiteral("missing")))), QString());

    // Thirty-two lower-case hex characters without dashes, version nibble 4 as the 13th and
    // variant 8, 9, a or b as the 17th.
    const QRegularExpression uuid4(QStringLiteral("^[0-9a-f]{12}4[0-9a-f]{3}[89ab][0-9a-f]{15}$"));
    QSet<QString> ids;
    for (int i = 0; i < 100; ++i) {
        const QString id = crypto.createId();
        EXPECT_TRUE(uuid4.match(id).hasMatch()) << id.toStdString();
        ids.insert(id);
    }
    // All 100 ids are distinct.
    EXPECT_EQ(ids.size(), 100);
}

TEST(CryptoServiceTest, EncryptFileDeliversChunksOnTheWayAndFailsOnMissingFile) {
    CryptoService crypto;
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("plain.bin"));
    const QByteArray plain = pseudoRandom(2 * kMiB + 100);
    writeFile(path, plain);
    QByteArray cipher;
    QList<qsizetype> sizes;
    const qint64 length =
        awaitTask(crypto.encryptFile(false, path, iv(), key(), [&](const QByteArray &chunk) {
            cipher.append(chunk);
            sizes.append(chunk.size());
        }));
    // 2 MiB + 100 bytes gets 12 bytes of padding, since 100 mod 16 is 4, so the last chunk is 112
    // bytes after two full 1 MiB chunks.
    EXPECT_EQ(length, 2 * kMiB + 112);
    EXPECT_EQ(sizes, (QList<qsizetype>{kMiB, kMiB, 112}));
    EXPECT_EQ(cipher, encryptObject(plain));

    QByteArray back;
    qsizetype at = 0;
    awaitTask(crypto.decryptFile(
        false,
        [&]() -> std::optional<QByteArray> {
            if (at >= cipher.size())
                return std::nullopt;
            const QByteArray piece = cipher.mid(at, 65536);
            at += piece.size();
            return piece;
        },
        iv(), key(), [&](const QByteArray &chunk) { back.append(chunk); }));
    EXPECT_EQ(back, plain);

    // A missing source file throws FileSystemError, unlike the digests, which return empty.
    EXPECT_THROW(awaitTask(crypto.encryptFile(false, dir.filePath(QStringLiteral("missing")), iv(),
                                              key(), [](const QByteArray &) {})),
                 FileSystemError);
}

} // namespace
