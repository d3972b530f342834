// The pieces of the client that decide where files go, which files a name selects, what an
// error's exit status is, and how the progress bar reads.
#include "cli_errors.h"
#include "command_support.h"
#include "common/case_name.h"
#include "exceptions/api_service_exception.h"
#include "exceptions/file_corrupted_exception.h"
#include "exceptions/server_mismatch_exception.h"
#include "progress_bar.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// Tests the client's helpers directly, without starting the binary. The helpers cover path
// building under a root folder, picking files by name or path, turning exceptions into an exit
// status and a message, and rendering one progress line. FileModel values come from contained,
// which sets only the folder and the name.
FileModel contained(const QString &folder, const QString &name) {
    FileModel file;
    file.folderPath = folder;
    file.name = name;
    return file;
}

// A leading slash on the folder counts from the root, and repeated or trailing slashes collapse to
// one separator: "/out/" with "x//y/" and "c" gives "/out/x/y/c".
TEST(SafeTargetPathTest, KeepsFolderPathsBelowTheRoot) {
    EXPECT_EQ(safeTargetPath(QStringLiteral("/out"),
                             contained(QStringLiteral("/"), QStringLiteral("a.txt"))),
              QStringLiteral("/out/a.txt"));
    EXPECT_EQ(safeTargetPath(QStringLiteral("/out"),
                             contained(QStringLiteral("/x/y"), QStringLiteral("b.txt"))),
              QStringLiteral("/out/x/y/b.txt"));
    EXPECT_EQ(safeTargetPath(QStringLiteral("/out/"),
                             contained(QStringLiteral("x//y/"), QStringLiteral("c"))),
              QStringLiteral("/out/x/y/c"));
}

struct HostileCase {
    const char *folder;
    const char *name;
};

// Lets gtest print a failing case as its folder and name instead of raw bytes.
void PrintTo(const HostileCase &c, std::ostream *os) {
    *os << "folder \"" << c.folder << "\" name \"" << c.name << "\"";
}

class HostileTargetTest : public ::testing::TestWithParam<HostileCase> {};

// Each hostile folder or name must throw IntegrityError instead of answering a path. The cases
// include parent steps with slashes or backslashes, and a name that is ".", "..", empty, holds a
// slash or holds a line break.
TEST_P(HostileTargetTest, NamesFromTheServerNeverLeaveTheRoot) {
    const HostileCase c = GetParam();
    EXPECT_THROW(safeTargetPath(QStringLiteral("/out"),
                                contained(QString::fromUtf8(c.folder), QString::fromUtf8(c.name))),
                 IntegrityError);
}

INSTANTIATE_TEST_SUITE_P(Table, HostileTargetTest,
                         ::testing::Values(HostileCase{"/../etc", "passwd"},
                                           HostileCase{"/x/../..", "a"}, HostileCase{"/", ".."},
                                           HostileCase{"/", "."}, HostileCase{"/", ""},
                                           HostileCase{"/", "../a"}, HostileCase{"/", "a/b"},
                                           HostileCase{"/x\\..\\..", "a"},
                                           HostileCase{"/", "line\nbreak"}),
                         [](const auto &info) {
                             // caseName gets both strings, so cases that share a folder still get
                             // distinct names.
                             return caseName({info.param.folder, info.param.name});
                         });

// A bare name selects a file only when one file has it; a path picks the folder with or without a
// leading slash. "b.txt", in both /x and /y, throws GeneralError, as does a name no file has.
TEST(SelectFilesTest, ByNameOrPathAndRefusingWhatIsUnclear) {
    const QList<FileModel> files = {contained(QStringLiteral("/"), QStringLiteral("a.txt")),
                                    contained(QStringLiteral("/x"), QStringLiteral("b.txt")),
                                    contained(QStringLiteral("/y"), QStringLiteral("b.txt"))};
    EXPECT_EQ(selectFiles(files, {QStringLiteral("a.txt")}).first().folderPath,
              QStringLiteral("/"));
    EXPECT_EQ(selectFiles(files, {QStringLiteral("/y/b.txt")}).first().folderPath,
              QStringLiteral("/y"));
    EXPECT_EQ(selectFiles(files, {QStringLiteral("x/b.txt")}).first().folderPath,
              QStringLiteral("/x"));
    EXPECT_THROW(selectFiles(files, {QStringLiteral("b.txt")}), GeneralError);
    EXPECT_THROW(selectFiles(files, {QStringLiteral("c.txt")}), GeneralError);
}

TEST(ExitStatusTest, ErrorKindsMapToTheDocumentedStatuses) {
    // make_exception_ptr wraps each error in an exception_ptr, the form exitStatusFor takes, so
    // each kind is checked as if it had been caught.
    const auto status = [](auto error) {
        return exitStatusFor(std::make_exception_ptr(error));
    };
    EXPECT_EQ(status(UsageError(QStringLiteral("u"))), ExitStatus::usage);
    EXPECT_EQ(status(SignInError(QStringLiteral("s"))), ExitStatus::signIn);
    EXPECT_EQ(status(IntegrityError(QStringLiteral("i"))), ExitStatus::integrity);
    EXPECT_EQ(status(FileCorruptedException(QStringLiteral("File corrupted"))),
              ExitStatus::integrity);
    EXPECT_EQ(status(ServerMismatchException()), ExitStatus::integrity);
    // An API error with status 500 maps to the general failure, like any other unknown exception.
    EXPECT_EQ(status(ApiServiceException(500, QStringLiteral("oops"), QStringLiteral("Failed"))),
              ExitStatus::failure);
    EXPECT_EQ(status(std::runtime_error("x")), ExitStatus::failure);
    // The message joins the context text, the status and the body, and the newline in the body
    // becomes a space, so the error stays on one line.
    EXPECT_EQ(errorMessageFor(std::make_exception_ptr(
                  ApiServiceException(403, QStringLiteral("{\"detail\":\n\"no\"}"),
                                      QStringLiteral("Failed to load NOLT details")))),
              QStringLiteral("Failed to load NOLT details (status 403): {\"detail\": \"no\"}"));
}

TEST(ProgressBarTest, ShowsRateAndTimeLeft) {
    // The expected text fits reading 10 MiB as the total: half is 5 MiB in 2000 ms, giving 2.5
    // MiB/s, and the other 5 MiB at that rate takes 2 s, shown as 0:02.
    const QString half =
        ProgressBar::render(QStringLiteral("Uploading"), 0.5, 10 * 1024 * 1024, 2000, 10);
    EXPECT_EQ(half, QStringLiteral("Uploading [#####-----]  50%  2.5 MiB/s  0:02 left"));
    // With no bytes and no time there is no rate, so the rate is left out and the time left shows
    // --:--.
    const QString start = ProgressBar::render(QStringLiteral("Sealing"), 0.0, 0, 0, 4);
    EXPECT_EQ(start, QStringLiteral("Sealing [----]   0%  --:-- left"));
    // A fraction above 1 is clamped to 100% and a full bar; a finished bar shows the elapsed time
    // instead of the time left, 61000 ms as 1:01.
    const QString over = ProgressBar::render(QStringLiteral("x"), 1.7, 0, 61000, 4);
    EXPECT_EQ(over, QStringLiteral("x [####] 100%  done in 1:01"));
    // Hours appear once past an hour: 3725 s is 1 h 2 min 5 s.
    EXPECT_EQ(ProgressBar::formatDuration(3725), QStringLiteral("1:02:05"));
}

} // namespace
