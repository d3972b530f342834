// The creation state against the reference server: an edit of a Nolt sealed through the job
// processor, a failure in the middle of writing it back, and a load that ends after a reset.
#include "jobs_server_fixture.h"

#include "diagnostics/feedback_factory.h"
#include "documents/thumbnail_service.h"
#include "exceptions/api_service_exception.h"
#include "providers/create_nolt_provider.h"

#include <QJsonDocument>
#include <QJsonObject>

namespace {

// Runs the creation provider against the base fixture's API, job processor, sign-in, fault
// injection and temporary folder.
class CreateNoltProviderServer : public JobsServerTest {
protected:
    void SetUp() override {
        JobsServerTest::SetUp();
        m_feedback = std::make_unique<FeedbackFactory>(*m_api);
        m_provider = std::make_unique<CreateNoltDataProvider>(*m_api, *m_feedback, m_thumbnails);
    }
    // Teardown runs in reverse of construction: the provider goes before the feedback factory it
    // was built with, and both go before the base fixture's teardown runs.
    void TearDown() override {
        m_provider.reset();
        m_feedback.reset();
        JobsServerTest::TearDown();
    }

    // Returns the id of the which-th licence the organisation marks as not required, in server
    // order. EXPECT_GT flags a server with too few, and value() then gives an empty string instead
    // of reading past the end, so the test fails without crashing.
    QString optionalLicense(int which) {
        QStringList optional;
        for (const LicenseDto &license : awaitTask(m_api->getOrgLicenses()).data)
            if (!license.isRequired)
                optional << license.licenseId;
        EXPECT_GT(optional.size(), which);
        return optional.value(which);
    }

    // A Nolt of three files in two folders, shared with the reader, with one optional licence,
    // sealed and registered through a create job.
    QString sealNolt(const QString &license) {
        const QString noltId = newNoltId();
        FileModel a = fileEntry(writeFile("a.txt", "alpha"), "a.txt", false);
        a.folderPath = QStringLiteral("/reports");
        FileModel b = fileEntry(writeFile("b.txt", "beta"), "b.txt", true);
        b.folderPath = QStringLiteral("/reports/2024");
        FileModel c = fileEntry(writeFile("c.txt", "gamma"), "c.txt", false);
        c.folderPath = QStringLiteral("/photos");
        c.isPublic = true;
        SealRequest request = sealRequest({a, b, c}, m_dir.filePath("sealed.nolt"), false);
        request.noltId = noltId;
        request.noltName = QStringLiteral("Quarterly");
        request.description = QStringLiteral("The numbers");
        request.licensesToAdd = {license};
        request.people = {QString::fromLatin1(kReader)};
        // Awaiting createNolt is followed by waiting for the last job, whose state must be
        // completed; the processor log is printed when it is not.
        awaitTask(m_processor->createNolt(request));
        EXPECT_EQ(waitForLastJob().state, JobState::completed) << log().toStdString();
        return noltId;
    }

    ThumbnailService m_thumbnails;
    std::unique_ptr<FeedbackFactory> m_feedback;
    std::unique_ptr<CreateNoltDataProvider> m_provider;
};

TEST_F(CreateNoltProviderServer, SealedNoltLoadsForEditingAndSavesItsChanges) {
    signIn(kAdmin);
    const QString carried = optionalLicense(0);
    const QString added = optionalLicense(1);
    const QString noltId = sealNolt(carried);

    m_provider->setNoltId(noltId);
    // Given a Nolt id, initialize switches the provider to editing and fills it from the server's
    // details, objects and share list.
    awaitTask(m_provider->initialize());
    EXPECT_TRUE(m_provider->isEditing());
    EXPECT_EQ(m_provider->title(), "Quarterly");
    EXPECT_EQ(m_provider->description(), "The numbers");
    EXPECT_TRUE(m_provider->namePublic());
    EXPECT_FALSE(m_provider->descriptionPublic());
    ASSERT_EQ(m_provider->people().size(), 1);
    EXPECT_EQ(m_provider->people()[0].email, QString::fromLatin1(kReader));
    EXPECT_TRUE(m_provider->people()[0].isRegistered);
    ASSERT_EQ(m_provider->files().size(), 3);
    QStringList paths;
    for (const FileModel &file : m_provider->files()) {
        paths << file.folderPath + QLatin1Char('|') + file.name;
        // Files of a sealed Nolt have no local copy, only the server's object id, and start
        // without a thumbnail.
        EXPECT_TRUE(file.localPath.isEmpty());
        EXPECT_FALSE(file.objectId.isEmpty());
        EXPECT_EQ(file.extension, ".txt");
        EXPECT_EQ(file.thumbnailStatus, ThumbnailStatus::none);
    }
    EXPECT_EQ(paths, (QStringList{"/reports|a.txt", "/reports/2024|b.txt", "/photos|c.txt"}));
    for (const LicenseDto &license : m_provider->requiredLicenses())
        EXPECT_TRUE(license.isSelected);

    // The licence the Nolt carries is ticked and cannot be un-ticked; another can be added.
    const auto findOptional = [this](const QString &id) {
        for (const LicenseDto &license : m_provider->optionalLicenses())
            if (license.licenseId == id)
                return license;
        return LicenseDto();
    };
    EXPECT_TRUE(findOptional(carried).isSelected);
    // A licence already on the Nolt is locked: the call to un-tick it is ignored and it stays
    // selected.
    EXPECT_TRUE(m_provider->isLicenseLocked(findOptional(carried)));
    m_provider->toggleLicenseSelection(findOptional(carried), false);
    EXPECT_TRUE(findOptional(carried).isSelected);
    EXPECT_FALSE(m_provider->isLicenseLocked(findOptional(added)));
    m_provider->toggleLicenseSelection(findOptional(added), true);

    // A sealed file's thumbnail is the generic one: its content is not on this disk.
    m_provider->setFileThumbnail(m_provider->files()[0]);
    // Generation ends asynchronously, so the status is polled until it turns generated.
    ASSERT_TRUE(waitUntil(
        [&] { return m_provider->files()[0].thumbnailStatus == ThumbnailStatus::generated; }));

    m_provider->setTitle(QStringLiteral("Quarterly, revised"));
    m_provider->setDescriptionPublic(true);
    m_provider->files()[1].name = QStringLiteral("beta.txt");
    m_provider->files()[2].isPublic = false;
    // The address is given mixed-case and unregistered; the share list read back holds it
    // lower-cased, after the reader.
    m_provider->people().append(
        PeopleModel(QStringLiteral("New.Person@Example.test"), false, false));
    awaitTask(m_provider->updateNolt());

    const GetNoltDto details = awaitTask(m_api->getNoltDetails(noltId));
    EXPECT_EQ(details.name, "Quarterly, revised");
    EXPECT_TRUE(details.descriptionIsPublic);
    // Both the carried licence and the newly ticked optional one end up in the Nolt's required
    // list after saving.
    EXPECT_TRUE(details.requiredLicenses.contains(carried));
    EXPECT_TRUE(details.requiredLicenses.contains(added));
    const QList<ObjectInfoDto> objects = awaitTask(m_api->getNoltObjects(noltId));
    ASSERT_EQ(objects.size(), 3);
    EXPECT_EQ(objects[1].name, "beta.txt");
    EXPECT_EQ(objects[1].path, "/reports/2024");
    EXPECT_FALSE(objects[2].isPublic);
    EXPECT_EQ(awaitTask(m_api->getSharedWith(noltId)).users,
              (QStringList{QString::fromLatin1(kReader), "new.person@example.test"}));

    // Loaded again after a reset, the state is the server's, not an append to the old one.
    m_provider->resetForm();
    m_provider->setNoltId(noltId);
    awaitTask(m_provider->initialize());
    // Two people, the reader and the address added above, and the renamed file, all as saved on
    // the server.
    EXPECT_EQ(m_provider->people().size(), 2);
    EXPECT_EQ(m_provider->files()[1].name, "beta.txt");
}

TEST_F(CreateNoltProviderServer, FailureOnTheSecondFileStopsTheWriteBack) {
    signIn(kAdmin);
    const QString noltId = sealNolt(optionalLicense(0));
    m_provider->setNoltId(noltId);
    awaitTask(m_provider->initialize());
    ASSERT_EQ(m_provider->files().size(), 3);
    for (FileModel &file : m_provider->files())
        file.description = QStringLiteral("changed");
    m_provider->people().clear();

    // The rule makes the server answer 500 to the PUT of the second file only; the first file's
    // PUT goes through.
    QJsonObject rule;
    rule["path"] =
        QStringLiteral("/api/v1/nolts/%1/objects/%2").arg(noltId, m_provider->files()[1].objectId);
    rule["method"] = QStringLiteral("PUT");
    rule["status"] = 500;
    injectFault(rule);
    // Files are written one by one in list order and the first failure ends the run, so the
    // exception reaches the caller after one file was saved.
    EXPECT_THROW(awaitTask(m_provider->updateNolt()), ApiServiceException);

    // Only the first object carries the new description; the third was never sent.
    const QList<ObjectInfoDto> objects = awaitTask(m_api->getNoltObjects(noltId));
    EXPECT_EQ(objects[0].description, "changed");
    EXPECT_NE(objects[1].description, "changed");
    EXPECT_NE(objects[2].description, "changed");
    // The people were never written: the reader still has it.
    EXPECT_EQ(awaitTask(m_api->getSharedWith(noltId)).users,
              QStringList{QString::fromLatin1(kReader)});
}

TEST_F(CreateNoltProviderServer, LoadEndingAfterAResetLeavesTheStateEmpty) {
    signIn(kAdmin);
    const QString noltId = sealNolt(optionalLicense(0));

    // Delaying the share-list GET by 600 ms keeps initialize running after the details have set
    // the title, which leaves time to reset in.
    QJsonObject rule;
    rule["path"] = QStringLiteral("/api/v1/nolts/%1/shared_with").arg(noltId);
    rule["method"] = QStringLiteral("GET");
    rule["delay_ms"] = 600;
    injectFault(rule);
    m_provider->setNoltId(noltId);
    QCoro::Task<> loading = m_provider->initialize();
    // Once the title is in, the details have arrived; the reset then lands while the share list is
    // still pending.
    ASSERT_TRUE(waitUntil([&] { return m_provider->title() == "Quarterly"; }));
    m_provider->resetForm();
    awaitTask(std::move(loading));

    // The load's remaining results are dropped after the reset, so nothing it fetched survives,
    // the title included.
    EXPECT_EQ(m_provider->noltId(), std::nullopt);
    EXPECT_FALSE(m_provider->isEditing());
    EXPECT_TRUE(m_provider->people().isEmpty());
    EXPECT_TRUE(m_provider->files().isEmpty());
    EXPECT_TRUE(m_provider->optionalLicenses().isEmpty());
    EXPECT_TRUE(m_provider->title().isEmpty());
}

} // namespace
