/*
 * Tests the wire::decodeRecord and decodeRecordList readers, together with the toJson and
 * encodeRecordList writers, for the records the client receives. Every case goes through a Decoder
 * closure, so plain records and paginated ones share one table. Canonical bodies must round-trip
 * byte for byte, and lenient inputs must read as the tests state. Each malformed body must throw a
 * RecordFieldError whose record() and key() point at the failing field. Bodies already decoded to
 * QString go through the QStringView overloads.
 */
#include "exceptions/record_field_error.h"
#include "models/b2_file_info_dto.h"
#include "models/download_link_dto.h"
#include "models/get_nolt_dto.h"
#include "models/get_nolt_license_dto.h"
#include "models/key_response_dto.h"
#include "models/license_dto.h"
#include "models/login_response.h"
#include "models/object_info_dto.h"
#include "models/org_dto.h"
#include "models/paginated_dto.h"
#include "models/reset_password_challenge_response.h"
#include "models/shared_with_dto.h"
#include "models/upload_url_response_dto.h"
#include "models/user_dto.h"
#include "models/user_permissions_dto.h"
#include "models/user_with_permissions_dto.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

using Decoder = std::function<QByteArray(const QByteArray &)>;

// Reads JSON text as record R and writes it back.
template <class R> Decoder roundTrip() {
    // Because the written text is compared with the input, one round trip checks both how each key
    // is read and the order keys are written in.
    return [](const QByteArray &json) {
        return wire::decodeRecord<R>(json).toJson();
    };
}

// Reads a page of R and writes the records of its data back as a list.
template <class R> Decoder pageRoundTrip() {
    // The page is reduced to its count and its data list, so a page case expects text of the form
    // count, a space, then the list, not the input body.
    return [](const QByteArray &json) {
        const auto page = wire::decodeRecord<PaginatedDto<R>>(json);
        // For count 1 and one org record this yields the text 1 followed by a space and a
        // one-element JSON array.
        return QByteArray::number(page.count) + ' ' + wire::encodeRecordList(page.data);
    };
}

// The license record mixes snake_case keys with a camelCase isSelected and ends with it, so the
// tests below chop the closing brace and append further fields after it.
const QByteArray kLicense =
    R"({"license_id":"lic-1","revision":3,"title":"Terms","body":"Use with care","hash":"ab12","creator":"legal@example.org","timestamp":"2024-05-01 10:00","is_required":true,"isSelected":false})";
// creation_timestamp has millisecond digits and a Z suffix, which is the exact form the writer
// must produce for the round trip to match.
const QByteArray kGetNolt =
    R"({"nolt_id":"org.0123","name":"Plans","created_by":"ann@example.org","description":"Q3 plans","hash":"e3b0","is_hosted":true,"hashsha1":"da39","creation_timestamp":"2024-05-01T10:00:00.123Z","name_is_public":true,"description_is_public":false,"required_licenses":["lic-1","lic-2"],"downloads":7,"header_downloads":9,"object_count":2,"object_size":1024})";
const QByteArray kObjectInfo =
    R"({"object_id":"obj-1","name":"a.pdf","description":"first","path":"/docs","mime_type":"application/pdf","length":4112,"compressed":true,"offset":16,"hash":"9f86","is_public":false,"allow_extraction":true})";

// Received records: canonical JSON (keys in wire order) reads and writes back unchanged.
TEST(WireRecordsTest, ReceivedRecordsRoundTrip) {
    // json is the input and also the expected output, except for page cases.
    struct Case {
        const char *name;
        Decoder decode;
        QByteArray json;
    };
    // The UserDto last name holds non-ASCII text that must come back as the same UTF-8 bytes.
    // UserWithPermissionsDto has empty strings and an empty list. GetNoltLicenseDto nests the full
    // license record. The encryption_parameters keys appear as iv then key, which is the order the
    // writer emits.
    const Case cases[] = {
        {"LoginResponse", roundTrip<LoginResponse>(),
         R"({"jwt":"a.b.c","user_id":"ann@example.org"})"},
        {"ResetPasswordChallengeResponse", roundTrip<ResetPasswordChallengeResponse>(),
         R"({"challenge":"c0ffee","iterations":1000,"expiration":"2024-05-01T10:05:00.000Z"})"},
        {"OrgDto", roundTrip<OrgDto>(), R"({"org_id":"org","name":"Org","description":"Ours"})"},
        {"UserPermissionsDto", roundTrip<UserPermissionsDto>(),
         R"({"user_id":"ann@example.org","org_id":"org","permissions":["CreateNolt","ManageUsers"]})"},
        {"UserDto", roundTrip<UserDto>(),
         R"({"user_id":"bob@example.org","first_name":"Bob","last_name":"Kovács","is_registered":true,"is_invited":false})"},
        {"UserWithPermissionsDto", roundTrip<UserWithPermissionsDto>(),
         R"({"user_id":"bob@example.org","first_name":"","last_name":"","is_registered":false,"is_invited":true,"permissions":[]})"},
        {"GetNoltDto", roundTrip<GetNoltDto>(), kGetNolt},
        {"ObjectInfoDto", roundTrip<ObjectInfoDto>(), kObjectInfo},
        {"SharedWithDto", roundTrip<SharedWithDto>(), R"({"users":["a@x.org","b@x.org"]})"},
        {"LicenseDto", roundTrip<LicenseDto>(), kLicense},
        {"GetNoltLicenseDto", roundTrip<GetNoltLicenseDto>(),
         R"({"license":)" + kLicense + R"(,"is_signed":false,"signature_date":""})"},
        {"KeyResponseDto", roundTrip<KeyResponseDto>(),
         R"({"encryption_type":"AES256","encryption_parameters":{"iv":"AAECAw==","key":"BAUGBw=="}})"},
        {"UploadUrlResponseDto", roundTrip<UploadUrlResponseDto>(),
         R"({"authorizationToken":"tok","bucketId":"b1","uploadUrl":"https://store.example/up"})"},
        {"B2FileInfoDto", roundTrip<B2FileInfoDto>(),
         R"({"accountId":"acc","action":"upload","bucketId":"b1","contentLength":8192,"contentMd5":"md5","contentSha1":"sha1","contentType":"application/octet-stream","fileId":"f-1","fileName":"x.nolt"})"},
        {"DownloadLinkDto", roundTrip<DownloadLinkDto>(),
         R"({"download_url":"https://store.example/down?x=1"})"},
        {"PaginatedDto<OrgDto>", pageRoundTrip<OrgDto>(),
         R"({"skip":0,"limit":50,"count":1,"total_count":1,"data":[{"org_id":"o","name":"n","description":"d"}]})"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        QByteArray expected = c.json;
        // Page cases compare against the count-and-list form that pageRoundTrip produces, not
        // against the page body.
        if (QByteArray(c.name).startsWith("PaginatedDto"))
            expected = R"(1 [{"org_id":"o","name":"n","description":"d"}])";
        // Comparing as std::string makes gtest print both texts as readable strings on a mismatch.
        EXPECT_EQ(c.decode(c.json).toStdString(), expected.toStdString());
    }
}

TEST(WireRecordsTest, FieldsLandInTheirMembers) {
    // A round trip cannot catch a key read into the wrong member when the writer makes the same
    // swap, for example hash and hashsha1. These checks tie each key to its member.
    const GetNoltDto nolt = wire::decodeRecord<GetNoltDto>(kGetNolt);
    EXPECT_EQ(nolt.noltId, QStringLiteral("org.0123"));
    EXPECT_EQ(nolt.createdBy, QStringLiteral("ann@example.org"));
    EXPECT_EQ(nolt.hash, QStringLiteral("e3b0"));
    EXPECT_EQ(nolt.hashsha1, QStringLiteral("da39"));
    // The milliseconds (123) must survive, and the value must be in UTC.
    EXPECT_EQ(nolt.creationTimestamp, QDateTime(QDate(2024, 5, 1), QTime(10, 0, 0, 123), Qt::UTC));
    EXPECT_TRUE(nolt.nameIsPublic);
    EXPECT_FALSE(nolt.descriptionIsPublic);
    EXPECT_EQ(nolt.requiredLicenses, QStringList({"lic-1", "lic-2"}));
    EXPECT_EQ(nolt.downloads, 7);
    EXPECT_EQ(nolt.headerDownloads, 9);
    EXPECT_EQ(nolt.objectCount, 2);
    EXPECT_EQ(nolt.objectSize, 1024);

    const ObjectInfoDto object = wire::decodeRecord<ObjectInfoDto>(kObjectInfo);
    EXPECT_EQ(object.length, 4112);
    EXPECT_EQ(object.offset, 16);
    EXPECT_EQ(object.mimeType, QStringLiteral("application/pdf"));
    EXPECT_TRUE(object.compressed);
    EXPECT_TRUE(object.allowExtraction);

    // The parameters are given in the reverse order of the round-trip case, so lookup must go by
    // name and not by position.
    const KeyResponseDto key = wire::decodeRecord<KeyResponseDto>(QByteArray(
        R"({"encryption_type":"AES256","encryption_parameters":{"key":"BAUGBw==","iv":"AAECAw=="}})"));
    EXPECT_EQ(key.encryptionParameters.value(QStringLiteral("key")), QStringLiteral("BAUGBw=="));
    EXPECT_EQ(key.encryptionParameters.value(QStringLiteral("iv")), QStringLiteral("AAECAw=="));

    // The reader expects a top-level JSON array and decodes each element as a full record,
    // including its nested LicenseDto.
    const auto licenses = wire::decodeRecordList<GetNoltLicenseDto>(
        QByteArray("[{\"license\":") + kLicense +
        R"(,"is_signed":true,"signature_date":"2024-05-02"}])");
    ASSERT_EQ(licenses.size(), 1);
    EXPECT_EQ(licenses[0].license.revision, 3);
    EXPECT_TRUE(licenses[0].license.isRequired);
    EXPECT_TRUE(licenses[0].isSigned);
    EXPECT_EQ(licenses[0].signatureDate, QStringLiteral("2024-05-02"));
}

// Inputs that differ from canonical JSON but must be accepted, with what they read as.
TEST(WireRecordsTest, LenientWhereTheProtocolAllows) {
    // Every edit below must still read as the same record, so writing it back must give exactly
    // kGetNolt.
    QByteArray nolt = kGetNolt;
    // A whole number written as 1024.0 is accepted for an integer field.
    nolt.replace(R"("object_size":1024)", R"("object_size":1024.0)");
    // A fraction is cut toward zero, so 7.9 reads as 7.
    nolt.replace(R"("downloads":7)", R"("downloads":7.9)");
    nolt.replace(R"("object_count":2)", R"("object_count":2e0)");
    // An unknown key with nested content is skipped.
    nolt.replace(R"("nolt_id")", R"("extra":{"deep":[1,2]},"nolt_id")");
    // 12:00 at +02:00 is 10:00 UTC. Digits beyond milliseconds are dropped, so it writes back as
    // 10:00:00.123Z.
    nolt.replace("10:00:00.123Z", "12:00:00.123456789+02:00");
    const GetNoltDto read = wire::decodeRecord<GetNoltDto>(nolt);
    EXPECT_EQ(read.objectSize, 1024);
    EXPECT_EQ(read.downloads, 7);
    EXPECT_EQ(read.objectCount, 2);
    EXPECT_EQ(read.toJson(), kGetNolt);

    QByteArray license = kLicense;
    // isSelected is optional: whether absent or null, it reads as false.
    license.replace(R"(,"isSelected":false)", "");
    EXPECT_FALSE(wire::decodeRecord<LicenseDto>(license).isSelected);
    // Dropping the closing brace leaves the object open, so each line below can append a field and
    // close it.
    license.chop(1);
    EXPECT_FALSE(wire::decodeRecord<LicenseDto>(license + R"(,"isSelected":null})").isSelected);
    EXPECT_TRUE(wire::decodeRecord<LicenseDto>(license + R"(,"isSelected":true})").isSelected);
    // This revision repeats an earlier key. The last value wins, and -2.5 cut toward zero gives
    // -2.
    EXPECT_EQ(wire::decodeRecord<LicenseDto>(license + R"(,"revision":-2.5})").revision, -2);

    // An absent or null users list reads as empty and is written back as [], not null.
    EXPECT_TRUE(wire::decodeRecord<SharedWithDto>(QByteArray("{}")).users.isEmpty());
    EXPECT_TRUE(wire::decodeRecord<SharedWithDto>(QByteArray(R"({"users":null})")).users.isEmpty());
    EXPECT_EQ(wire::decodeRecord<SharedWithDto>(QByteArray("{}")).toJson(), R"({"users":[]})");
}

TEST(WireRecordsTest, BadReceivedRecordsAreRejectedNamingRecordAndKey) {
    // Removing the key together with its comma keeps the rest valid JSON, so the failure must come
    // from the missing key and not from the parser.
    QByteArray noltNoName = kGetNolt;
    noltNoName.replace(R"("name":"Plans",)", "");
    QByteArray license = kLicense;
    license.chop(1);
    // The page is left open inside data, so each case appends elements and closes it with "]}".
    const QByteArray page = R"({"skip":0,"limit":5,"count":1,"total_count":1,"data":[)";

    struct Case {
        const char *name;
        Decoder decode;
        QByteArray json;
        const char *record;
        const char *key;
    };
    // The PaginatedDto integer fields reject 5.0 and 1e1, although record fields in the lenient
    // test accept such numbers. An error inside a nested record names that record, such as
    // GetNoltDto inside a page or LicenseDto inside GetNoltLicenseDto. 1e300 does not fit 64 bits.
    // Text is never converted to a number or boolean. When the whole body or a list element has
    // the wrong shape, the key is empty.
    const Case cases[] = {
        {"count 5.0", pageRoundTrip<GetNoltDto>(),
         R"({"skip":0,"limit":5,"count":5.0,"total_count":5,"data":[]})", "PaginatedDto", "count"},
        {"skip missing", pageRoundTrip<GetNoltDto>(),
         R"({"limit":5,"count":0,"total_count":0,"data":[]})", "PaginatedDto", "skip"},
        {"total_count as exponent", pageRoundTrip<GetNoltDto>(),
         R"({"skip":0,"limit":5,"count":0,"total_count":1e1,"data":[]})", "PaginatedDto",
         "total_count"},
        {"data null", pageRoundTrip<GetNoltDto>(),
         R"({"skip":0,"limit":5,"count":0,"total_count":0,"data":null})", "PaginatedDto", "data"},
        {"data element not an object", pageRoundTrip<GetNoltDto>(), page + "[]]}", "PaginatedDto",
         "data"},
        {"bad record in a page", pageRoundTrip<GetNoltDto>(), page + noltNoName + "]}",
         "GetNoltDto", "name"},
        {"name missing", roundTrip<GetNoltDto>(), noltNoName, "GetNoltDto", "name"},
        {"timestamp not a date", roundTrip<GetNoltDto>(),
         QByteArray(kGetNolt).replace("2024-05-01T10:00:00.123Z", "yesterday"), "GetNoltDto",
         "creation_timestamp"},
        {"timestamp a number", roundTrip<GetNoltDto>(),
         QByteArray(kGetNolt).replace("\"2024-05-01T10:00:00.123Z\"", "1714557600"), "GetNoltDto",
         "creation_timestamp"},
        {"licence list with a number", roundTrip<GetNoltDto>(),
         QByteArray(kGetNolt).replace(R"(["lic-1","lic-2"])", R"(["lic-1",2])"), "GetNoltDto",
         "required_licenses"},
        {"object_size as text", roundTrip<GetNoltDto>(),
         QByteArray(kGetNolt).replace(R"("object_size":1024)", R"("object_size":"1024")"),
         "GetNoltDto", "object_size"},
        {"object_size beyond 64 bits", roundTrip<GetNoltDto>(),
         QByteArray(kGetNolt).replace(R"("object_size":1024)", R"("object_size":1e300)"),
         "GetNoltDto", "object_size"},
        {"is_hosted as text", roundTrip<GetNoltDto>(),
         QByteArray(kGetNolt).replace(R"("is_hosted":true)", R"("is_hosted":"true")"), "GetNoltDto",
         "is_hosted"},
        {"length null", roundTrip<ObjectInfoDto>(),
         QByteArray(kObjectInfo).replace(R"("length":4112)", R"("length":null)"), "ObjectInfoDto",
         "length"},
        {"null signature_date", roundTrip<GetNoltLicenseDto>(),
         "{\"license\":" + kLicense + R"(,"is_signed":false,"signature_date":null})",
         "GetNoltLicenseDto", "signature_date"},
        {"licence missing", roundTrip<GetNoltLicenseDto>(),
         R"({"is_signed":false,"signature_date":""})", "GetNoltLicenseDto", "license"},
        {"bad nested licence", roundTrip<GetNoltLicenseDto>(),
         "{\"license\":" + license + R"(,"title":7},"is_signed":false,"signature_date":""})",
         "LicenseDto", "title"},
        {"isSelected as text", roundTrip<LicenseDto>(), license + R"(,"isSelected":"yes"})",
         "LicenseDto", "isSelected"},
        {"key parameters with a number", roundTrip<KeyResponseDto>(),
         R"({"encryption_type":"AES256","encryption_parameters":{"key":"BAUGBw==","iv":5}})",
         "KeyResponseDto", "encryption_parameters"},
        {"key parameters as a list", roundTrip<KeyResponseDto>(),
         R"({"encryption_type":"AES256","encryption_parameters":["a"]})", "KeyResponseDto",
         "encryption_parameters"},
        {"users as text", roundTrip<SharedWithDto>(), R"({"users":"a@x.org"})", "SharedWithDto",
         "users"},
        {"is_registered as text", roundTrip<UserDto>(),
         R"({"user_id":"u","first_name":"f","last_name":"l","is_registered":"true","is_invited":false})",
         "UserDto", "is_registered"},
        {"permissions missing", roundTrip<UserWithPermissionsDto>(),
         R"({"user_id":"u","first_name":"f","last_name":"l","is_registered":true,"is_invited":false})",
         "UserWithPermissionsDto", "permissions"},
        {"jwt missing", roundTrip<LoginResponse>(), R"({"user_id":"u"})", "LoginResponse", "jwt"},
        {"iterations as text", roundTrip<ResetPasswordChallengeResponse>(),
         R"({"challenge":"c","iterations":"1000","expiration":"2024-05-01T10:05:00Z"})",
         "ResetPasswordChallengeResponse", "iterations"},
        {"contentLength null", roundTrip<B2FileInfoDto>(),
         R"({"accountId":"a","action":"upload","bucketId":"b","contentLength":null})",
         "B2FileInfoDto", "contentLength"},
        {"body is a list", roundTrip<GetNoltDto>(), "[]", "GetNoltDto", ""},
        {"list element not an object",
         [](const QByteArray &json) {
             // roundTrip handles only a single record, so this case decodes a top-level list and
             // writes the whole list back.
             return wire::encodeRecordList(wire::decodeRecordList<ObjectInfoDto>(json));
         },
         "[" + kObjectInfo + ",5]", "ObjectInfoDto", ""},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        try {
            // The result is ignored: only whether decoding throws matters.
            c.decode(c.json);
            ADD_FAILURE() << "accepted: " << c.json.constData();
        } catch (const RecordFieldError &error) {
            // The record and key must match exactly; for a nested failure this is the inner
            // record.
            EXPECT_EQ(error.record(), QLatin1String(c.record));
            EXPECT_EQ(error.key(), QLatin1String(c.key));
            const QString text = error.text();
            // The text always starts with the record name and a colon.
            EXPECT_TRUE(text.startsWith(QLatin1String(c.record) + QLatin1Char(':')))
                << error.what();
            // The quoted key is required only when one exists; the wrong-shape cases have an empty
            // key and check only the prefix.
            if (*c.key) {
                EXPECT_TRUE(text.contains(QStringLiteral("\"%1\"").arg(QLatin1String(c.key))))
                    << error.what();
            }
        }
    }
}

TEST(WireRecordsTest, ReadsBodiesAlreadyDecodedToText) {
    // A body sent in Latin-1 arrives here as text, not as UTF-8 bytes.
    const QString body =
        QString::fromLatin1("{\"org_id\":\"o\",\"name\":\"Caf\xe9\",\"description\":\"\"}");
    EXPECT_EQ(wire::decodeRecord<OrgDto>(QStringView(body)).name, QStringLiteral("Caf\u00e9"));
    const auto orgs = wire::decodeRecordList<OrgDto>(QStringView(u"[]"));
    EXPECT_TRUE(orgs.isEmpty());
    // An object where a list is expected is valid JSON, so the error is a RecordFieldError, not a
    // FormatError.
    EXPECT_THROW(wire::decodeRecordList<OrgDto>(QStringView(u"{}")), RecordFieldError);
}

TEST(WireRecordsTest, ErrorTextSaysWhatWasExpectedAndFound) {
    try {
        wire::decodeRecord<PaginatedDto<OrgDto>>(
            QByteArray(R"({"skip":0,"limit":5,"count":5.0,"total_count":5,"data":[]})"));
        FAIL();
    } catch (const TypeError &error) {
        // The message is the record name, a colon, the quoted key, what was expected and what was
        // found.
        EXPECT_STREQ(error.what(), "PaginatedDto: \"count\" must be an integer, but it is a "
                                   "number with a fraction or an exponent");
    }
    // Truncated JSON fails as FormatError before any field is checked.
    EXPECT_THROW(wire::decodeRecord<OrgDto>(QByteArray("{\"org_id\":")), FormatError);
}

} // namespace
