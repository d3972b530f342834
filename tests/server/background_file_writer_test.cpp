#include "background_file_writer.h"
#include <cerrno>

#include <gtest/gtest.h>

#include <cstdio>
#include <fcntl.h>
#include <fstream>
#include <iterator>
#include <random>
#include <string>
#include <tuple>
#include <unistd.h>

namespace {

std::string readFile(const std::string &path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

} // namespace

// Sizes around the 1 MiB blocks and past the queue and the periodic flush, appended in odd
// pieces: the file and what the block callback saw are the bytes, in order.
TEST(BackgroundFileWriterTest, WritesAndShowsEveryByteInOrder) {
    constexpr std::size_t MiB = std::size_t(1) << 20;
    const std::size_t sizes[] = {0, 1, MiB - 1, MiB, MiB + 1, 40 * MiB + 3};
    char pathTemplate[] = "/tmp/halvora-writer-XXXXXX";
    const int fd = ::mkstemp(pathTemplate);
    ASSERT_GE(fd, 0);
    const std::string path = pathTemplate;
    std::mt19937 random(7);
    for (const std::size_t size : sizes) {
        SCOPED_TRACE(size);
        ASSERT_EQ(::ftruncate(fd, 0), 0);
        ASSERT_EQ(::lseek(fd, 0, SEEK_SET), 0);
        std::string content(size, '\0');
        for (char &c : content) {
            c = static_cast<char>(random());
        }
        std::string seen;
        BackgroundFileWriter writer(
            fd, [&seen](const char *data, std::size_t length) { seen.append(data, length); });
        for (std::size_t at = 0, piece = 1; at < size; at += piece, piece = piece * 3 + 1) {
            ASSERT_TRUE(writer.append(content.data() + at, std::min(piece, size - at)));
        }
        ASSERT_TRUE(writer.finish());
        EXPECT_TRUE(seen == content);
        EXPECT_TRUE(readFile(path) == content);
    }
    ::close(fd);
    std::remove(path.c_str());
}

TEST(BackgroundFileWriterTest, AFailedWriteIsReportedWithItsCause) {
    // Writes fail with EBADF on a file opened for reading, with ENOSPC on a full device (which
    // the server answers 507).
    for (const auto &[path, flags, cause] :
         {std::tuple{"/dev/null", O_RDONLY, EBADF}, std::tuple{"/dev/full", O_WRONLY, ENOSPC}}) {
        const int fd = ::open(path, flags);
        ASSERT_GE(fd, 0) << path;
        BackgroundFileWriter writer(fd, nullptr);
        const std::string block(3 << 20, 'x');
        bool ok = writer.append(block.data(), block.size());
        ok = ok && writer.finish();
        EXPECT_FALSE(ok) << path;
        EXPECT_EQ(writer.error(), cause) << path;
        ::close(fd);
    }
}
