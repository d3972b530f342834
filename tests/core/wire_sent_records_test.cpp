/*
 * Tests the exact bytes the client writes for each record it sends. This covers key names and
 * order, and how defaults, nulls, empty collections, escapes, non-ASCII text, 64-bit numbers and
 * timestamps are written. sealedObject and sealedNolt fill fields with distinct values.
 * WriteEveryKeyInOrder compares each toJson result with a literal and also parses it with
 * QJsonDocument. A second test checks that free-form counters and metadata objects are copied into
 * the output.
 */
#include "models/add_licenses_dto.h"
#include "models/feedback_model.h"
#include "models/login_request.h"
#include "models/register_nolt_dto.h"
#include "models/register_upload_dto.h"
#include "models/set_permissions_dto.h"
#include "models/update_nolt_dto.h"
#include "models/update_object_dto.h"
#include "models/update_shared_with_dto.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <gtest/gtest.h>

namespace {

// object_store_id, description, is_public, key_requests, counters and metadata stay at their
// defaults, so the expected output shows default values next to set ones.
RegisterObjectDto sealedObject() {
    RegisterObjectDto object;
    object.objectId = QStringLiteral("0123abcd");
    object.path = QStringLiteral("/docs");
    object.name = QStringLiteral("a.pdf");
    object.mimeType = QStringLiteral("application/pdf");
    // 5000000000 needs more than 32 bits; the output must show it as a plain integer, neither cut
    // short nor in exponent form.
    object.length = 5000000000; // beyond 32 bits
    object.compressed = true;
    object.offset = 16;
    object.hash = QStringLiteral("9f86");
    object.encryptedHash = QStringLiteral("60303");
    object.encryptionType = QStringLiteral("AES256");
    // key is inserted before iv, but the expected output lists iv first, so the writer emits this
    // map in sorted key order.
    object.encryptionParameters = {{QStringLiteral("key"), QStringLiteral("BAUGBw==")},
                                   {QStringLiteral("iv"), QStringLiteral("AAECAw==")}};
    object.allowExtraction = true;
    return object;
}

RegisterNoltDto sealedNolt() {
    RegisterNoltDto nolt;
    nolt.orgId = QStringLiteral("org");
    nolt.noltId = QStringLiteral("org.0123");
    // The embedded quotes must be escaped as \" in the output.
    nolt.name = QStringLiteral("Plans \"Q3\"");
    nolt.description = QStringLiteral("K\u00f6ln");
    nolt.hash = QStringLiteral("e3b0");
    nolt.createdBy = QStringLiteral("ann@example.org");
    nolt.owners = {QStringLiteral("ann@example.org")};
    // 5 ms must be written as .005Z, with the milliseconds padded to three digits.
    nolt.creationTimestamp = QDateTime(QDate(2024, 5, 1), QTime(10, 0, 0, 5), Qt::UTC);
    nolt.sharedWith = {QStringLiteral("bob@example.org")};
    // The second object is a default one, so the list embeds exactly what
    // RegisterObjectDto().toJson() writes.
    nolt.objects = {sealedObject(), RegisterObjectDto()};
    nolt.isNamePublic = true;
    nolt.hashsha1 = QStringLiteral("da39");
    nolt.sendInvites = true;
    return nolt;
}

TEST(WireSentRecordsTest, WriteEveryKeyInOrder) {
    FeedbackModel feedback;
    feedback.product = QStringLiteral("HalvoraVantrelPlus");
    feedback.version = QStringLiteral("1.0.0.1");
    feedback.platform = {QStringLiteral("windows"), QStringLiteral("10.0"),
                         QStringLiteral("x86_64")};
    feedback.flow = QStringLiteral("GeneralFeedback");
    // The copy differs only in session, experience and comment, so the two expected bodies show
    // how each of these is written when set.
    FeedbackModel signedIn = feedback;
    signedIn.session = QStringLiteral("s-1");
    // A default FeedbackModel writes experience 5, and an explicit 0 must be written as 0, not
    // treated as unset.
    signedIn.experience = 0;
    signedIn.comment = QStringLiteral("line\nbreak");

    RegisterNoltDto unsealed = sealedNolt();
    // A null QDateTime is written as JSON null, and clearing objects gives [].
    unsealed.creationTimestamp = QDateTime();
    unsealed.objects.clear();

    struct Case {
        const char *name;
        QByteArray written;
        QByteArray expected;
    };
    // RegisterNoltDto always writes storage_id, downloads, header_downloads, counters and metadata
    // as null. RegisterObjectDto writes its counters and metadata as {}. FeedbackModel writes an
    // unset session as null and an empty context as "".
    const Case cases[] = {
        {"LoginRequest",
         LoginRequest{QStringLiteral("ann@example.org"), QStringLiteral("p\"w"),
                      QStringLiteral("c")}
             .toJson(),
         R"({"user_id":"ann@example.org","password":"p\"w","challenge":"c"})"},
        {"SetPermissionsDto", SetPermissionsDto{{QStringLiteral("CreateNolt")}, true}.toJson(),
         R"({"permissions":["CreateNolt"],"send_invite":true})"},
        {"UpdateNoltDto",
         UpdateNoltDto{QStringLiteral("n"), QStringLiteral("d"), true, false}.toJson(),
         R"({"name":"n","description":"d","name_is_public":true,"description_is_public":false})"},
        {"UpdateObjectDto",
         UpdateObjectDto{QStringLiteral("n"), QStringLiteral("d"), QStringLiteral("/"),
                         QStringLiteral("text/plain"), false, true}
             .toJson(),
         R"({"name":"n","description":"d","path":"/","mime_type":"text/plain","is_public":false,"allow_extraction":true})"},
        {"UpdateSharedWithDto", UpdateSharedWithDto{{}, false}.toJson(),
         R"({"users":[],"send_invite":false})"},
        {"AddLicensesDto",
         AddLicensesDto{{QStringLiteral("lic-1"), QStringLiteral("lic-2")}}.toJson(),
         R"({"license_ids":["lic-1","lic-2"]})"},
        {"RegisterUploadDto",
         RegisterUploadDto{QStringLiteral("f-1"), QStringLiteral("da39")}.toJson(),
         R"({"file_id":"f-1","sha1":"da39"})"},
        {"FeedbackModel before sign-in", feedback.toJson(),
         R"({"product":"HalvoraVantrelPlus","version":"1.0.0.1","platform":{"os":"windows","version":"10.0","architecture":"x86_64"},"session":null,"flow":"GeneralFeedback","context":"","experience":5,"comment":""})"},
        {"FeedbackModel signed in", signedIn.toJson(),
         R"({"product":"HalvoraVantrelPlus","version":"1.0.0.1","platform":{"os":"windows","version":"10.0","architecture":"x86_64"},"session":"s-1","flow":"GeneralFeedback","context":"","experience":0,"comment":"line\nbreak"})"},
        {"RegisterObjectDto defaults", RegisterObjectDto().toJson(),
         R"({"object_store_id":"","object_id":"","path":"","name":"","description":"","mime_type":"","length":0,"compressed":false,"offset":0,"hash":"","encrypted_hash":"","encryption_type":"","encryption_parameters":{},"is_public":false,"allow_extraction":false,"key_requests":0,"counters":{},"metadata":{}})"},
        {"RegisterObjectDto sealed", sealedObject().toJson(),
         R"({"object_store_id":"","object_id":"0123abcd","path":"/docs","name":"a.pdf","description":"","mime_type":"application/pdf","length":5000000000,"compressed":true,"offset":16,"hash":"9f86","encrypted_hash":"60303","encryption_type":"AES256","encryption_parameters":{"iv":"AAECAw==","key":"BAUGBw=="},"is_public":false,"allow_extraction":true,"key_requests":0,"counters":{},"metadata":{}})"},
        {"RegisterNoltDto", sealedNolt().toJson(),
         R"({"org_id":"org","nolt_id":"org.0123","name":"Plans \"Q3\"","description":"K)"
         "\xc3\xb6"
         R"(ln","hash":"e3b0","created_by":"ann@example.org","owners":["ann@example.org"],"storage_id":null,"creation_timestamp":"2024-05-01T10:00:00.005Z","shared_with":["bob@example.org"],"objects":[)" +
             sealedObject().toJson() + "," + RegisterObjectDto().toJson() +
             R"(],"downloads":null,"header_downloads":null,"is_name_public":true,"is_description_public":false,"counters":null,"metadata":null,"hashsha1":"da39","send_invites":true})"},
        {"RegisterNoltDto before sealing", unsealed.toJson(),
         R"({"org_id":"org","nolt_id":"org.0123","name":"Plans \"Q3\"","description":"K)"
         "\xc3\xb6"
         R"(ln","hash":"e3b0","created_by":"ann@example.org","owners":["ann@example.org"],"storage_id":null,"creation_timestamp":null,"shared_with":["bob@example.org"],"objects":[],"downloads":null,"header_downloads":null,"is_name_public":true,"is_description_public":false,"counters":null,"metadata":null,"hashsha1":"da39","send_invites":true})"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.written, c.expected);
        // Every written body is valid JSON for any other reader too.
        QJsonParseError error{};
        // Only the parse status is checked; the parsed document is discarded.
        QJsonDocument::fromJson(c.written, &error);
        EXPECT_EQ(error.error, QJsonParseError::NoError);
    }
}

TEST(WireSentRecordsTest, RegisterObjectKeepsItsFreeFormObjects) {
    RegisterObjectDto object;
    // Whatever the two objects hold must be copied through, nested list included.
    object.counters = QJsonObject{{QStringLiteral("opened"), 3}};
    object.metadata = QJsonObject{{QStringLiteral("tags"), QJsonArray{QStringLiteral("a")}}};
    const QByteArray json = object.toJson();
    // counters and metadata are the last two keys, in that order.
    EXPECT_TRUE(json.endsWith(R"("counters":{"opened":3},"metadata":{"tags":["a"]}})"))
        << json.constData();
}

} // namespace
