/*
 * Checks FileModel's defaults and its thumbnail support by exact MIME type, and that PeopleModel
 * lower-cases the email it is given.
 */
#include "models/file_model.h"
#include "models/people_model.h"

#include <gtest/gtest.h>

TEST(FileModelTest, ThumbnailSupportFollowsMimeType) {
    const struct {
        const char *mime;
        bool supported;
    } cases[] = {{"image/png", true},   {"image/jpeg", true},        {"application/pdf", true},
                 {"text/plain", false}, {"application/pdfx", false}, {"", false}};
    for (const auto &c : cases) {
        FileModel file;
        file.mimeType = QString::fromLatin1(c.mime);
        EXPECT_EQ(file.thumbnailSupported(), c.supported) << c.mime;
    }
}

TEST(FileModelTest, UnsealedFileHasNoOffsetObjectOrThumbnail) {
    // A default-constructed model stands for a file not yet sealed: offset 0, no object id, the
    // root folder and no thumbnail.
    const FileModel file;
    EXPECT_EQ(file.offset, 0);
    EXPECT_TRUE(file.objectId.isEmpty());
    EXPECT_EQ(file.folderPath, QStringLiteral("/"));
    EXPECT_EQ(file.thumbnailStatus, ThumbnailStatus::none);
    EXPECT_FALSE(file.hasThumbnail());
}

TEST(PeopleModelTest, EmailIsLowerCased) {
    EXPECT_EQ(PeopleModel(QStringLiteral("Ana.Ruiz@Example.ORG"), true, false).email,
              QStringLiteral("ana.ruiz@example.org"));
}
