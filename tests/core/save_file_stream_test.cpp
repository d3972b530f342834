#include "platform/save_file_stream.h"

#include <QDir>
#include <QFile>
#include <QRandomGenerator>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <algorithm>
#include <csignal>
#include <sys/mman.h>
#include <sys/resource.h>
#include <unistd.h>

namespace {

QByteArray randomBytes(qsizetype size) {
    QByteArray bytes(size, Qt::Uninitialized);
    QRandomGenerator generator(uint(size) + 7);
    for (qsizetype i = 0; i < size; ++i)
        bytes[i] = char(generator.generate() & 0xff);
    return bytes;
}

QByteArray readAll(const QString &path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
}

QStringList entries(const QString &folder) {
    return QDir(folder).entryList(QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot);
}

// The folders to write in: a temporary folder on the disk, and a memory file system when
// there is one (where flushing is a different path in the kernel).
QStringList folders() {
    QStringList roots{QDir::tempPath()};
    if (QFileInfo(QStringLiteral("/dev/shm")).isWritable())
        roots << QStringLiteral("/dev/shm");
    return roots;
}

constexpr qsizetype MiB = 1 << 20;

} // namespace

// Sizes around the 4 MiB stages, and one beyond every stage and the periodic flush, each
// written in odd pieces, with the file kept in the page cache and dropped behind the writes.
TEST(SaveFileStreamTest, WritesExactlyTheBytesAtEverySizeAndLeavesNothingElse) {
    const qsizetype sizes[] = {0,           1,       4095,        4096,         4097,
                               4 * MiB - 1, 4 * MiB, 4 * MiB + 1, 40 * MiB + 17};
    const std::pair<SaveFileStream::Cache, const char *> caches[] = {
        {SaveFileStream::Cache::keep, "keep"}, {SaveFileStream::Cache::dropBehind, "drop"}};
    for (const QString &root : folders()) {
        QTemporaryDir folder(root + QStringLiteral("/save-stream-XXXXXX"));
        ASSERT_TRUE(folder.isValid()) << root.toStdString();
        for (const auto &[cache, cacheName] : caches)
            for (const qsizetype size : sizes) {
                SCOPED_TRACE(root.toStdString() + " " + cacheName + " size " +
                             std::to_string(size));
                const QByteArray content = randomBytes(size);
                const QString target =
                    folder.filePath(QStringLiteral("out-%1-%2.bin").arg(cacheName).arg(size));
                SaveFileStream stream(target, cache);
                ASSERT_TRUE(stream.open()) << stream.errorString().toStdString();
                for (qsizetype at = 0, piece = 1; at < size; at += piece, piece = piece * 3 + 1)
                    ASSERT_TRUE(stream.write(
                        QByteArrayView(content).sliced(at).first(std::min(piece, size - at))));
                EXPECT_EQ(stream.size(), size);
                EXPECT_FALSE(QFile::exists(target)); // nothing at the target before commit()
                ASSERT_TRUE(stream.commit()) << stream.errorString().toStdString();
                EXPECT_TRUE(readAll(target) == content);
            }
        EXPECT_EQ(entries(folder.path()).size(), qsizetype(std::size(sizes) * std::size(caches)));
    }
}

// Dropped behind, the parts already on the disk leave the page cache while the file is written.
TEST(SaveFileStreamTest, WithoutCommitTheEarlierFileStaysAndTheTemporaryFileGoes) {
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const QString target = folder.filePath(QStringLiteral("kept.bin"));
    {
        QFile earlier(target);
        ASSERT_TRUE(earlier.open(QIODevice::WriteOnly));
        earlier.write("earlier");
    }
    {
        SaveFileStream dropped(target);
        ASSERT_TRUE(dropped.open());
        ASSERT_TRUE(dropped.write(randomBytes(9 * MiB + 5))); // threads busy when dropped
    }
    SaveFileStream cancelled(target);
    ASSERT_TRUE(cancelled.open());
    ASSERT_TRUE(cancelled.write("new"));
    cancelled.cancel();
    EXPECT_FALSE(cancelled.write("more"));
    EXPECT_FALSE(cancelled.commit());

    EXPECT_EQ(readAll(target), QByteArray("earlier"));
    EXPECT_EQ(entries(folder.path()), QStringList{QStringLiteral("kept.bin")});
}

TEST(SaveFileStreamTest, AFolderThatDoesNotExistFailsToOpen) {
    QTemporaryDir folder;
    SaveFileStream stream(folder.filePath(QStringLiteral("missing/out.bin")));
    EXPECT_FALSE(stream.open());
    EXPECT_FALSE(stream.errorString().isEmpty());
    EXPECT_FALSE(stream.write("x"));
    EXPECT_FALSE(stream.commit());
}

// A file size limit makes the writes fail part-way, as a full disk would.
TEST(SaveFileStreamTest, AFailedWriteIsReportedAndNothingIsSaved) {
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const QString target = folder.filePath(QStringLiteral("limited.bin"));
    rlimit before{};
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &before), 0);
    const auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
    rlimit limited = before;
    limited.rlim_cur = 6 * MiB + 100;
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &limited), 0);

    SaveFileStream stream(target);
    bool ok = stream.open();
    const QByteArray piece = randomBytes(MiB);
    for (int i = 0; ok && i < 16; ++i)
        ok = stream.write(piece);
    if (ok)
        ok = stream.commit();

    setrlimit(RLIMIT_FSIZE, &before);
    std::signal(SIGXFSZ, oldHandler);
    EXPECT_FALSE(ok);
    EXPECT_FALSE(stream.errorString().isEmpty());
    EXPECT_FALSE(stream.commit());
    EXPECT_FALSE(QFile::exists(target));
    EXPECT_TRUE(entries(folder.path()).isEmpty());
}
