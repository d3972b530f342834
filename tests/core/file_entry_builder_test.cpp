/*
 * Checks how FileEntryBuilder turns names and paths into FileModel entries: the type and
 * compression taken from the extension, unique names within a list, folder walks that keep
 * relative folder paths, link loops and missing inputs, and the reduction of a name to a plain
 * file name. getFinalName scans the list built so far, while UniqueNames.take keeps its own set,
 * and the name table expects both to hand out the same names in the same order. addFolder and
 * addPath append to the caller's list, so names already in it count when later files are named.
 */
#include "common/case_name.h"
#include "documents/file_entry_builder.h"
#include "exceptions/halvora_exception.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// Expected MIME type, lower-cased extension and compression flag for one file name.
struct TypeCase {
    const char *name;
    const char *mimeType;
    const char *extension;
    bool compressed;
};

class FileEntryTypeTest : public ::testing::TestWithParam<TypeCase> {};

TEST_P(FileEntryTypeTest, TypeAndCompressionFollowTheExtension) {
    const TypeCase c = GetParam();
    const QString name = QString::fromUtf8(c.name);
    // Works from the name alone: the local path under /data/ is never created, and the other
    // fields are expected to keep their defaults.
    const FileModel file = FileEntryBuilder::_getFile(name, QStringLiteral("/"),
                                                      QStringLiteral("/data/") + name, {}, 3);
    EXPECT_EQ(file.mimeType, QString::fromUtf8(c.mimeType));
    EXPECT_EQ(file.extension, QString::fromUtf8(c.extension));
    EXPECT_EQ(file.compressed, c.compressed);
    EXPECT_TRUE(file.allowExtraction);
    EXPECT_FALSE(file.isPublic);
    EXPECT_EQ(file.offset, 0);
    EXPECT_TRUE(file.objectId.isEmpty());
}

INSTANTIATE_TEST_SUITE_P(
    Table, FileEntryTypeTest,
    ::testing::Values(TypeCase{"PHOTO.JPG", "image/jpeg", ".jpg", false},
                      TypeCase{"notes.txt", "text/plain", ".txt", true},
                      TypeCase{"report.pdf", "application/pdf", ".pdf", false},
                      TypeCase{"sheet.xlsx", "application/vnd.ms-excel", ".xlsx", false},
                      TypeCase{"sheet.xls", "application/vnd.ms-excel", ".xls", true},
                      TypeCase{"song.opus", "application/octet-stream", ".opus", false},
                      TypeCase{"data.tar.gz", "application/gzip", ".gz", true},
                      TypeCase{"Makefile", "application/octet-stream", "", true}),
    [](const auto &info) { return caseName(info.param.name); });

// Names added in order and the unique names expected back for them.
struct NameCase {
    std::vector<const char *> added;
    std::vector<const char *> expected;
};

class FinalNameTest : public ::testing::TestWithParam<NameCase> {};

TEST_P(FinalNameTest, NamesAreMadeUniqueInOrder) {
    const NameCase c = GetParam();
    QList<FileModel> files;
    for (const char *added : c.added) {
        const QString name = QString::fromUtf8(added);
        FileModel file;
        // files holds only the entries named so far, so each name is checked against the earlier
        // ones alone.
        file.name =
            FileEntryBuilder::getFinalName(name, FileEntryBuilder::extensionPiece(name), files);
        files.append(file);
    }
    ASSERT_EQ(files.size(), qsizetype(c.expected.size()));
    for (qsizetype i = 0; i < files.size(); ++i)
        EXPECT_EQ(files[i].name, QString::fromUtf8(c.expected[size_t(i)]));

    // One batch through the name set gives the same names as the list scanned per name.
    UniqueNames names;
    for (size_t i = 0; i < c.added.size(); ++i) {
        const QString name = QString::fromUtf8(c.added[i]);
        EXPECT_EQ(names.take(name, FileEntryBuilder::extensionPiece(name)),
                  QString::fromUtf8(c.expected[i]));
    }
}

// Duplicates get (1), (2) before the extension; the second my.notes.txt becomes my(1).txt,
// dropping the middle part; matching is case-sensitive, so a.txt and A.txt both stay; a name with
// no extension gets the number at the end.
INSTANTIATE_TEST_SUITE_P(
    Table, FinalNameTest,
    ::testing::Values(NameCase{{"report.pdf", "report.pdf", "report.pdf"},
                               {"report.pdf", "report(1).pdf", "report(2).pdf"}},
                      NameCase{{"my.notes.txt", "my.notes.txt"}, {"my.notes.txt", "my(1).txt"}},
                      NameCase{{"a.txt", "A.txt"}, {"a.txt", "A.txt"}},
                      NameCase{{"README", "README"}, {"README", "README(1)"}},
                      // A generated name that is itself taken moves on to the next number.
                      NameCase{{"x(1).txt", "x.txt", "x.txt"}, {"x(1).txt", "x.txt", "x(2).txt"}}),
    [](const auto &info) {
        // Joins the added names with commas before caseName, so each row gets its own name.
        std::string added;
        for (const char *name : info.param.added)
            added += (added.empty() ? "" : ",") + std::string(name);
        return caseName(added);
    });

// Creates the parent folders first. ASSERT_TRUE in a void helper only returns from the helper, so
// a failed open ends this call and not the test.
void writeFile(const QString &path, const QByteArray &content) {
    QDir().mkpath(QFileInfo(path).path());
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(content);
}

TEST(FileEntryBuilderTest, FolderKeepsRelativeFolderPathsAndUniqueNames) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString root = dir.filePath(QStringLiteral("data"));
    writeFile(root + QStringLiteral("/top.txt"), "top");
    writeFile(root + QStringLiteral("/x/y.txt"), "y");
    writeFile(root + QStringLiteral("/x/deep/top.txt"), "deeper");
    writeFile(root + QStringLiteral("/x/deep/photo.png"), "png!");

    QList<FileModel> files;
    // Entries come out sorted by path relative to the root, and files directly in the root get the
    // folder path "/".
    FileEntryBuilder::addFolder(files, root);
    ASSERT_EQ(files.size(), 4);
    // Sorted by path: top.txt, x/deep/photo.png, x/deep/top.txt, x/y.txt
    EXPECT_EQ(files[0].folderPath, QStringLiteral("/"));
    EXPECT_EQ(files[0].name, QStringLiteral("top.txt"));
    EXPECT_EQ(files[1].folderPath, QStringLiteral("/x/deep"));
    EXPECT_EQ(files[1].name, QStringLiteral("photo.png"));
    EXPECT_FALSE(files[1].compressed);
    EXPECT_EQ(files[2].folderPath, QStringLiteral("/x/deep"));
    // x/deep/top.txt clashes with the root's top.txt in name only and is still renamed top(1).txt,
    // so names are unique across the whole list, not per folder.
    EXPECT_EQ(files[2].name, QStringLiteral("top(1).txt"));
    // 6 is the byte count of "deeper"; the description is the base name, without extension or
    // counter.
    EXPECT_EQ(files[2].size, 6);
    EXPECT_EQ(files[2].description, QStringLiteral("top"));
    EXPECT_EQ(files[3].folderPath, QStringLiteral("/x"));
    EXPECT_EQ(files[3].name, QStringLiteral("y.txt"));
    EXPECT_TRUE(QFileInfo(files[3].localPath).isAbsolute());

    // A file added afterwards still sees the names of the folder's files.
    writeFile(dir.filePath(QStringLiteral("y.txt")), "other");
    // addPath puts a single file in the root folder and checks it against the existing list, so
    // y.txt becomes y(1).txt although the first y.txt sits in /x.
    FileEntryBuilder::addPath(files, dir.filePath(QStringLiteral("y.txt")));
    EXPECT_EQ(files.last().name, QStringLiteral("y(1).txt"));
    EXPECT_EQ(files.last().folderPath, QStringLiteral("/"));
}

TEST(FileEntryBuilderTest, LinkLoopsAreListedOnce) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString root = dir.filePath(QStringLiteral("data"));
    writeFile(root + QStringLiteral("/sub/a.txt"), "a");
    // A link from sub/loop back to the root would make a naive walk endless; only sub/a.txt is
    // expected.
    ASSERT_TRUE(QFile::link(root, root + QStringLiteral("/sub/loop")));
    QList<FileModel> files;
    FileEntryBuilder::addFolder(files, root);
    ASSERT_EQ(files.size(), 1);
    EXPECT_EQ(files[0].folderPath, QStringLiteral("/sub"));
}

TEST(FileEntryBuilderTest, MissingInputsFailWithoutAddingAnything) {
    QTemporaryDir dir;
    QList<FileModel> files;
    // Both calls throw FileSystemError before appending, so the list stays empty.
    EXPECT_THROW(FileEntryBuilder::addPath(files, dir.filePath(QStringLiteral("none.txt"))),
                 FileSystemError);
    EXPECT_THROW(FileEntryBuilder::addFolder(files, dir.filePath(QStringLiteral("none"))),
                 FileSystemError);
    EXPECT_TRUE(files.isEmpty());
}

// plainFileName drops path parts, characters not allowed in file names and control characters,
// trims spaces and trailing dots, and uses the given fallback when nothing usable is left, as for
// "..", the empty name or a name ending in a slash; a leading dot is kept.
TEST(FileEntryBuilderTest, PlainFileNamesHaveNoPathOrForbiddenCharacters) {
    const struct {
        const char *name;
        const char *plain;
    } cases[] = {{"../x", "x"},
                 {"..\\..\\evil.exe", "evil.exe"},
                 {"a<b>:c|d?.txt", "abcd.txt"},
                 {"..", "file"},
                 {"", "file"},
                 {"dir/", "file"},
                 {" name. ", "name"},
                 {"tab\tname", "tabname"},
                 {".profile", ".profile"}};
    for (const auto &c : cases)
        EXPECT_EQ(FileEntryBuilder::plainFileName(QString::fromUtf8(c.name), "file"),
                  QString::fromUtf8(c.plain))
            << c.name;
}

} // namespace
