// The extractor's decryption of a byte range: objects whose length is a multiple of 1 MiB end
// either in content or in a padding block, and the registered digest tells which.
#include "exceptions/file_corrupted_exception.h"
#include "format/crypto_service.h"
#include "format/digest.h"
#include "format/nolt_file_extractor.h"
#include "format/nolt_header.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

TEST(NoltFileExtractorTest, DigestSettlesTheLastBlockOfWholeMebibyteObjects) {
    QTemporaryDir dir;
    const QByteArray key = CryptoService::randomBytes(32);
    const QByteArray iv = CryptoService::randomBytes(16);
    // 1 MiB: the object ends in content. 1 MiB - 16: it ends in a full padding block; 1 MiB - 1
    // to 1 MiB - 15 in a block that holds content and padding. The 3 MiB sizes span several
    // chunks, so earlier chunks are passed on before the last settles.
    for (const qsizetype size :
         {qsizetype(1 << 20), qsizetype((1 << 20) - 16), qsizetype((1 << 20) - 15),
          qsizetype((1 << 20) - 5), qsizetype((1 << 20) - 1), qsizetype(48), qsizetype(3 << 20),
          qsizetype((3 << 20) - 16), qsizetype((3 << 20) - 7)}) {
        SCOPED_TRACE(size);
        QByteArray content(size, Qt::Uninitialized);
        for (qsizetype i = 0; i < size; ++i)
            content[i] = char(i % 251);
        // Content that ends like padding is the hard case for guessing.
        const int look = int(size % 16 == 0 ? 16 : 16 - size % 16);
        content.replace(size - look, look, QByteArray(look, char(look)));
        const QString plainPath = dir.filePath(QStringLiteral("plain"));
        const QString noltPath = dir.filePath(QStringLiteral("x.nolt"));
        {
            QFile plain(plainPath);
            ASSERT_TRUE(plain.open(QIODevice::WriteOnly));
            plain.write(content);
        }
        NoltObjectReader::Object object;
        object.key = key;
        object.iv = iv;
        object.offset = 7;
        {
            QFile nolt(noltPath);
            ASSERT_TRUE(nolt.open(QIODevice::WriteOnly));
            nolt.write(QByteArray(NoltFileHeader::kSize + object.offset, ' '));
            object.size = CryptoService::encryptFileBlocking(
                false, plainPath, iv, key, [&](const QByteArray &c) { nolt.write(c); });
            nolt.write("trailing bytes of the next object");
        }
        object.expectedSha256 = Digest::hex(Digest::Algorithm::sha256, content);
        QByteArray out;
        NoltFileExtractor::decryptVerifiedBlocking(noltPath, object,
                                                   [&](const QByteArray &c) { out.append(c); });
        EXPECT_EQ(out, content);

        object.expectedSha256 = QString(64, QLatin1Char('0'));
        EXPECT_THROW(
            NoltFileExtractor::decryptVerifiedBlocking(noltPath, object, [](const QByteArray &) {}),
            FileCorruptedException);
    }
}
