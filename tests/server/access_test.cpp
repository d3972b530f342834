/*
 * Checks the server's access rules over HTTP through the ServerTest fixture. Each test starts from
 * the same state: three signed-in callers keyed "owner", "shared" and "stranger", and one Nolt,
 * kNolt, registered by the owner and shared with the second caller. Most tests send requests with
 * `call`, which returns the status, and compare it with a fixed expectation per caller. Some also
 * read the database the server writes to, or restart the server, to check what was stored. Later
 * requests in a test often depend on what earlier ones changed, so the order of steps inside a
 * test matters.
 */
#include <filesystem>
#include <functional>
#include <map>
#include <optional>

#include "database.h"
#include "server_fixture.h"

namespace {

// Tests treat kObject as an object of the Nolt registered in SetUp: the owner gets 200 on its key
// and on its update. The other Nolt ids in this file follow kNolt's form of "demo." followed by 32
// characters.
const std::string kNolt = "demo.0123456789abcdef0123456789abcdef";
const std::string kObject = "0123456789abcdef0123456789abcdef";

// One operation and the status each of the three callers should get for it; body is empty for
// requests that send none.
struct AccessCase {
    const char *name;
    const char *method;
    std::string path;
    std::string body;
    int owner;
    int shared;
    int stranger;
};

} // namespace

class AccessTest : public ServerTest {
protected:
    // Signs in the three callers and registers kNolt as the admin, shared with the second caller
    // only. The ASSERT stops the test if that registration fails, since every test depends on it.
    void SetUp() override {
        ServerTest::SetUp();
        m_tokens["owner"] = signIn(kAdmin);
        m_tokens["shared"] = signIn(kBlake);
        m_tokens["stranger"] = signIn(kCasey);
        ASSERT_EQ(call("POST", "/api/v1/nolts/register", m_tokens["owner"],
                       text(registration(kNolt, kAdmin, {kBlake}))),
                  200);
    }
    std::string base() const { return "/api/v1/nolts/" + kNolt; }
    // Tokens by caller name; operator[] inserts an empty token for a name that is not one of the
    // three.
    std::map<std::string, std::string> m_tokens;
};

TEST_F(AccessTest, CallersAgainstOperations) {
    const std::string b = base();
    // Expected status for the owner, a person the Nolt is shared with, and anyone else.
    const std::vector<AccessCase> cases = {
        {"details", "GET", b, "", 200, 200, 403},
        {"objects", "GET", b + "/objects", "", 200, 200, 403},
        {"licences", "GET", b + "/licenses", "", 200, 200, 403},
        {"owners", "GET", b + "/owners", "", 200, 200, 403},
        {"shared with", "GET", b + "/shared_with", "", 200, 200, 403},
        {"events", "GET", b + "/events?skip=0&limit=50", "", 200, 403, 403},
        {"key before signing", "GET", b + "/objects/" + kObject + "/key", "", 200, 403, 403},
        // Who cannot read the Nolt cannot tell which object ids exist.
        {"key of an object that does not exist", "GET",
         b + "/objects/ffffffffffffffffffffffffffffffff/key", "", 404, 404, 403},
        {"download link of an unhosted Nolt", "GET", b + "/downloads/download_link", "", 404, 404,
         403},
        {"update", "PUT", b,
         "{\"name\": \"n\", \"description\": \"d\", \"name_is_public\": true, "
         "\"description_is_public\": true}",
         200, 403, 403},
        {"update object", "PUT", b + "/objects/" + kObject,
         "{\"name\": \"n\", \"description\": \"d\", \"path\": \"p\", \"mime_type\": "
         "\"text/plain\", "
         "\"is_public\": true, \"allow_extraction\": false}",
         200, 403, 403},
        {"add licences", "POST", b + "/licenses", "{\"license_ids\": [\"demo-export\"]}", 200, 403,
         403},
        {"share", "POST", b + "/shared_with",
         "{\"users\": [\"blake.reader@demo.halvora.test\"], \"send_invite\": false}", 200, 403,
         403},
        {"register upload", "POST", b + "/register_upload",
         "{\"file_id\": \"nothing\", \"sha1\": \"" + std::string(40, '1') + "\"}", 404, 403, 403},
        // A stranger learns nothing of which licences the Nolt carries.
        {"sign a licence it does not carry", "POST",
         b + "/licenses/demo-attribution/sign?revision=1", "null", 404, 404, 403},
        {"sign a licence it carries", "POST", b + "/licenses/demo-terms/sign?revision=1", "null",
         200, 200, 403},
        {"delete", "DELETE", b, "", 200, 403, 403},
        {"unknown Nolt", "GET", "/api/v1/nolts/demo.ffffffffffffffffffffffffffffffff", "", 404, 404,
         404},
    };
    // For each case the calls run as stranger, then shared, then owner, so the owner's changing
    // calls such as update and delete come last. The "delete" case is placed after every other
    // case that uses kNolt, because it removes the Nolt for the cases after it.
    for (const auto &c : cases) {
        for (const auto &[caller, expected] : {std::pair<std::string, int>{"stranger", c.stranger},
                                               {"shared", c.shared},
                                               {"owner", c.owner}}) {
            // A failure message gives the case name and the caller.
            EXPECT_EQ(call(c.method, c.path, m_tokens[caller], c.body), expected)
                << c.name << " as " << caller;
        }
    }
}

TEST_F(AccessTest, KeyIsReleasedToSharedUserOnlyAfterSigningTheCurrentRevisionOfEveryLicence) {
    const std::string shared = m_tokens["shared"];
    const std::string key = base() + "/objects/" + kObject + "/key";
    // Adds a third licence to the two the Nolt already requires, and checks that both the licence
    // list and the details show three.
    ASSERT_EQ(call("POST", base() + "/licenses", m_tokens["owner"],
                   "{\"license_ids\": [\"demo-attribution\"]}"),
              200);
    const QJsonArray licences = getArray(base() + "/licenses", shared);
    ASSERT_EQ(licences.size(), 3) << "two required licences of the organisation and one added";
    const QJsonObject details = getObject(base(), shared);
    EXPECT_EQ(details["required_licenses"].toArray().size(), 3);

    auto sign = [&](const QString &id, qint64 revision) {
        return call("POST",
                    base() + "/licenses/" + id.toStdString() +
                        "/sign?revision=" + std::to_string(revision),
                    shared, "null");
    };
    // Signs the licences in the order listed, each at the revision the list gives. The key stays
    // 403 before each signing, including right before the last, so leaving any one unsigned keeps
    // it withheld.
    for (int i = 0; i < licences.size(); ++i) {
        const QJsonObject entry = licences[i].toObject();
        EXPECT_FALSE(entry["is_signed"].toBool());
        EXPECT_EQ(entry["signature_date"].toString(), "");
        EXPECT_EQ(call("GET", key, shared), 403) << "still unsigned licences";
        const QJsonObject license = entry["license"].toObject();
        EXPECT_EQ(sign(license["license_id"].toString(), license["revision"].toInteger()), 200);
    }
    std::string answer;
    // With every licence signed the key is released; the iv is compared with a fixed base64
    // string.
    ASSERT_EQ(call("GET", key, shared, {}, &answer), 200);
    const QJsonObject released = parse(answer);
    EXPECT_EQ(released["encryption_type"].toString(), "AES256");
    EXPECT_EQ(released["encryption_parameters"].toObject()["iv"].toString(),
              "aXZpdml2aXZpdml2aXZpdg==");
    // Signing the same revision again answers 202, while a body of {} instead of null answers 400.
    EXPECT_EQ(sign("demo-terms", 1), 202) << "signing again changes nothing";
    EXPECT_EQ(call("POST", base() + "/licenses/demo-terms/sign?revision=1", shared, "{}"), 400);

    // A new revision of a licence withdraws the key until it is signed too.
    ASSERT_EQ(call("PUT", "/api/v1/orgs/demo/licenses/demo-terms", m_tokens["owner"],
                   "{\"title\": \"Terms of Use\", \"body\": \"New terms\", \"is_required\": true}"),
              200);
    // Saving new terms gives demo-terms a second revision. The key is withheld again, signing
    // revision 1 answers 409 and signing revision 2 releases the key.
    EXPECT_EQ(call("GET", key, shared), 403);
    EXPECT_EQ(sign("demo-terms", 1), 409) << "an old revision";
    EXPECT_EQ(sign("demo-terms", 2), 200);
    EXPECT_EQ(call("GET", key, shared), 200);
    // The stranger cannot sign even the current revision.
    EXPECT_EQ(
        call("POST", base() + "/licenses/demo-terms/sign?revision=2", m_tokens["stranger"], "null"),
        403);
}

TEST_F(AccessTest, RegistrationIsCheckedAndNeedsCreateNolt) {
    const std::string owner = m_tokens["owner"];
    const std::string other = "demo.11111111111111111111111111111111";
    // The second caller cannot register. A second registration of kNolt answers 409, and a record
    // whose creator is not the caller answers 403.
    EXPECT_EQ(call("POST", "/api/v1/nolts/register", m_tokens["shared"],
                   text(registration(other, kBlake, {}))),
              403);
    EXPECT_EQ(call("POST", "/api/v1/nolts/register", owner, text(registration(kNolt, kAdmin, {}))),
              409);
    QJsonObject record = registration(other, kAdmin, {});
    record["created_by"] = kBlake;
    EXPECT_EQ(call("POST", "/api/v1/nolts/register", owner, text(record)), 403);

    // Each entry breaks one rule of a valid record: a missing storage id, a field under a
    // different name, a malformed hash, a timestamp that is not a time, an id of another
    // organisation, a fractional length, or the same object listed twice.
    std::vector<std::function<void(QJsonObject &)>> broken = {
        [](QJsonObject &r) { r.remove("storage_id"); },
        [](QJsonObject &r) {
            r["name_is_public"] = r["is_name_public"];
            r.remove("is_name_public");
        },
        [](QJsonObject &r) { r["hash"] = "ABC"; },
        [](QJsonObject &r) { r["creation_timestamp"] = "yesterday"; },
        [](QJsonObject &r) { r["nolt_id"] = "other.11111111111111111111111111111111"; },
        [](QJsonObject &r) {
            QJsonArray objects = r["objects"].toArray();
            QJsonObject o = objects[0].toObject();
            o["length"] = 48.5;
            objects[0] = o;
            r["objects"] = objects;
        },
        [](QJsonObject &r) {
            QJsonArray objects = r["objects"].toArray();
            objects.append(objects[0]);
            r["objects"] = objects;
        },
    };
    // Each case starts from a fresh valid record, so the breaks do not add up; the message gives
    // the index of the case.
    for (size_t i = 0; i < broken.size(); ++i) {
        QJsonObject bad = registration(other, kAdmin, {});
        broken[i](bad);
        EXPECT_EQ(call("POST", "/api/v1/nolts/register", owner, text(bad)), 400) << "case " << i;
    }
    // The valid record for the same id is then accepted, showing that none of the refused attempts
    // kept that id.
    EXPECT_EQ(call("POST", "/api/v1/nolts/register", owner, text(registration(other, kAdmin, {}))),
              200);
}

TEST_F(AccessTest, CataloguePagesCountTheirRecords) {
    const std::string owner = m_tokens["owner"];
    // Registers six more Nolts, with ids of "demo." plus 31 'a' and one digit; only odd i (1, 3,
    // 5) share with the stranger. The owner then owns 7, counting the one from SetUp.
    for (int i = 0; i < 6; ++i) {
        const std::string id = "demo." + std::string(31, 'a') + char('0' + i);
        ASSERT_EQ(call("POST", "/api/v1/nolts/register", owner,
                       text(registration(id, kAdmin,
                                         i % 2 ? std::vector<std::string>{kCasey}
                                               : std::vector<std::string>{}))),
                  200);
    }
    // Each row gives the caller, the page, the records on that page and the total. For example
    // skip=5&limit=5 over 7 owned gives 2, and the stranger's skip=2 over 3 shared gives 1.
    const std::vector<std::tuple<std::string, std::string, int, int>> pages = {
        {"owner", "/api/v1/nolts/owned?skip=0&limit=5", 5, 7},
        {"owner", "/api/v1/nolts/owned?skip=5&limit=5", 2, 7},
        {"owner", "/api/v1/nolts/owned?skip=10&limit=5", 0, 7},
        {"owner", "/api/v1/nolts/shared?skip=0&limit=10", 0, 0},
        {"stranger", "/api/v1/nolts/shared?skip=0&limit=10", 3, 3},
        {"stranger", "/api/v1/nolts/shared?skip=2&limit=10", 1, 3},
        {"shared", "/api/v1/nolts/shared?skip=0&limit=10", 1, 1},
    };
    for (const auto &[caller, path, count, total] : pages) {
        const QJsonObject page = getObject(path, m_tokens[caller]);
        EXPECT_EQ(page["count"].toInt(), count) << path;
        EXPECT_EQ(page["data"].toArray().size(), count) << path;
        EXPECT_EQ(page["total_count"].toInt(), total) << path;
    }
    // The first owned record is the one from SetUp, with one object of 48 bytes and no hosting.
    const QJsonObject first =
        getObject("/api/v1/nolts/owned?skip=0&limit=5", owner)["data"].toArray()[0].toObject();
    EXPECT_EQ(first["nolt_id"].toString().toStdString(), kNolt);
    EXPECT_EQ(first["object_count"].toInt(), 1);
    EXPECT_EQ(first["object_size"].toInt(), 48);
    EXPECT_FALSE(first["is_hosted"].toBool());
    // A negative skip and a zero limit are both refused with 400.
    EXPECT_EQ(call("GET", "/api/v1/nolts/owned?skip=-1&limit=5", owner), 400);
    EXPECT_EQ(call("GET", "/api/v1/nolts/owned?skip=0&limit=0", owner), 400);
}

TEST_F(AccessTest, EventsRecordGrantsAndRefusalsWithPlaces) {
    const std::string b = base();
    // A read of the details by the second caller, logged as NoltAccess at Information level.
    getObject(b, m_tokens["shared"]);
    // A stranger calling from an address the demo places in Madrid.
    auto c = client();
    // The status is checked here to be a refusal; the server takes the first entry of
    // X-Forwarded-For as the caller's address.
    auto res = c->Get(b.c_str(), {{"Authorization", "Bearer " + m_tokens["stranger"]},
                                  {"X-Forwarded-For", "203.0.113.10, 10.0.0.1"}});
    ASSERT_EQ(res->status, 403);
    // The key request of the second caller is refused while licences are unsigned; only its
    // logging as a Warning is checked.
    call("GET", b + "/objects/" + kObject + "/key", m_tokens["shared"]);

    const QJsonObject page = getObject(b + "/events?skip=0&limit=50", m_tokens["owner"]);
    const QJsonArray events = page["data"].toArray();
    std::vector<std::string> seen;
    for (const auto &value : events) {
        const QJsonObject e = value.toObject();
        seen.push_back(e["event_type"].toString().toStdString() + "/" +
                       e["severity"].toString().toStdString());
        EXPECT_TRUE(e["location"].toObject()["latitude"].isDouble());
    }
    // Events come oldest first: the three written at registration, then the read, the refused read
    // and the key request. Refusals carry Warning severity.
    const std::vector<std::string> expected = {"NoltRegistered/Information",
                                               "OwnershipChanged/Information",
                                               "SharedUserChanged/Information",
                                               "NoltAccess/Information",
                                               "NoltAccess/Warning",
                                               "KeyAccess/Warning"};
    EXPECT_EQ(seen, expected);
    // The refused read carries the stranger's id, the first forwarded address and the city of that
    // address.
    const QJsonObject refused = events[4].toObject();
    EXPECT_EQ(refused["user_id"].toString(), kCasey);
    EXPECT_EQ(refused["ip_address"].toString(), "203.0.113.10");
    EXPECT_EQ(refused["location"].toObject()["city_name"].toString(), "Madrid");
    EXPECT_EQ(events[3].toObject()["location"].toObject()["city_name"].toString(), "Budapest");
    EXPECT_EQ(events[5].toObject()["object_id"].toString().toStdString(), kObject);

    // Paging of events.
    const QJsonObject second = getObject(b + "/events?skip=4&limit=50", m_tokens["owner"]);
    // Skipping 4 of the 6 events leaves 2 on the page, while the total still counts all 6.
    EXPECT_EQ(second["count"].toInt(), 2);
    EXPECT_EQ(second["total_count"].toInt(), 6);
}

TEST_F(AccessTest, IdsInPathsStayOpaque) {
    // A Nolt id with characters that mean something in a path or URL.
    const std::string odd = "demo.x/../objects?#%";
    ASSERT_EQ(call("POST", "/api/v1/nolts/register", m_tokens["owner"],
                   text(registration(odd, kAdmin, {}))),
              200);
    // segment encodes the id as one path part; the details return the id exactly as registered.
    const QJsonObject details = getObject("/api/v1/nolts/" + segment(odd), m_tokens["owner"]);
    EXPECT_EQ(details["nolt_id"].toString().toStdString(), odd);
    // An encoded slash is part of the id, not a path separator.
    EXPECT_EQ(call("GET", "/api/v1/nolts/" + segment(kNolt + "/objects"), m_tokens["owner"]), 404);
    EXPECT_EQ(call("GET", "/api/v1/nolts/" + segment(odd) + "/objects", m_tokens["owner"]), 200);
}

TEST_F(AccessTest, DataSurvivesARestart) {
    const std::string token = m_tokens["owner"];
    // Drops the server and starts a new one on the same stored data.
    m_server.reset();
    startServer();
    // The signing key is kept, so tokens issued before stay valid; passwords stay the same.
    EXPECT_EQ(getObject(base(), token)["name"].toString(), "Quarterly report");
    EXPECT_EQ(
        getObject("/api/v1/nolts/owned?skip=0&limit=5", signIn(kAdmin))["total_count"].toInt(), 1);
    EXPECT_EQ(getArray(base() + "/objects", token).size(), 1);
    // The owner still gets the key, so objects and keys survive the restart too.
    EXPECT_EQ(call("GET", base() + "/objects/" + kObject + "/key", token), 200);
}

namespace {

// Changes the first object of a record. JSON arrays and objects hold copies of their values, so
// the changed object is written back into the array and the array back into the record. The record
// must have at least one object.
QJsonObject withObject(QJsonObject record, const std::function<void(QJsonObject &)> &change) {
    QJsonArray objects = record["objects"].toArray();
    QJsonObject o = objects[0].toObject();
    change(o);
    objects[0] = o;
    record["objects"] = objects;
    return record;
}

} // namespace

TEST_F(AccessTest, LengthsThatCannotBeSummedAreRefusedAndNeverBreakListings) {
    const std::string owner = m_tokens["owner"];
    const std::string other = "demo.22222222222222222222222222222222";
    // 2^62: two of these add up to 2^63, one more than the largest qint64.
    const qint64 big = qint64(1) << 62; // two of them pass the largest integer
    // A record with two objects of the same length, the second with its own object id, shared with
    // the second caller so it also shows up in that caller's shared listing.
    auto twoObjects = [&](qint64 length) {
        QJsonObject record = withObject(registration(other, kAdmin, {kBlake}),
                                        [&](QJsonObject &o) { o["length"] = length; });
        QJsonArray objects = record["objects"].toArray();
        QJsonObject second = objects[0].toObject();
        second["object_id"] = "fedcba9876543210fedcba9876543210";
        objects.append(second);
        record["objects"] = objects;
        return record;
    };
    // Each record must be refused with 400; 1e19 is larger than any qint64, and so is the offset
    // plus length of 2^62 each.
    const std::vector<std::pair<const char *, QJsonObject>> refused = {
        {"negative length",
         withObject(registration(other, kAdmin, {}), [](QJsonObject &o) { o["length"] = -1; })},
        {"negative offset",
         withObject(registration(other, kAdmin, {}), [](QJsonObject &o) { o["offset"] = -48; })},
        {"length past the integers",
         withObject(registration(other, kAdmin, {}), [](QJsonObject &o) { o["length"] = 1e19; })},
        {"offset and length past the integers", withObject(registration(other, kAdmin, {}),
                                                           [&](QJsonObject &o) {
                                                               o["offset"] = big;
                                                               o["length"] = big;
                                                           })},
        {"two lengths whose sum passes the integers", twoObjects(big)},
        {"negative key requests", withObject(registration(other, kAdmin, {}),
                                             [](QJsonObject &o) { o["key_requests"] = -1; })},
    };
    for (const auto &[name, record] : refused) {
        std::string answer;
        EXPECT_EQ(call("POST", "/api/v1/nolts/register", owner, text(record), &answer), 400)
            << name;
        // A refusal must come with a body.
        EXPECT_FALSE(answer.empty()) << name;
    }
    // Large lengths whose sum is still a whole number are kept and summed.
    ASSERT_EQ(call("POST", "/api/v1/nolts/register", owner, text(twoObjects(big / 2))), 200);
    EXPECT_EQ(getObject("/api/v1/nolts/" + other, owner)["object_size"].toInteger(), big);

    // Rows that passed older checks cannot break a listing either.
    { openServerDatabase()->execute("UPDATE objects SET length = 9223372036854775807"); }
    for (const auto &[caller, path] :
         {std::pair<std::string, std::string>{"owner", "/api/v1/nolts/" + other},
          {"owner", "/api/v1/nolts/owned?skip=0&limit=5"},
          {"shared", "/api/v1/nolts/shared?skip=0&limit=10"}}) {
        // The details, the owned listing and the shared listing must all still answer 200 over
        // these rows.
        EXPECT_EQ(call("GET", path, m_tokens[caller]), 200) << caller << ' ' << path;
    }
}

TEST_F(AccessTest, TextsAndPagesAreCapped) {
    const std::string owner = m_tokens["owner"];
    const std::string other = "demo.33333333333333333333333333333333";
    // Registers the changed record and deletes it again when it was accepted, so the next case can
    // use the same id; returns the registration status.
    auto registered = [&](const std::function<void(QJsonObject &)> &change) {
        QJsonObject record = registration(other, kAdmin, {});
        change(record);
        std::string answer;
        const int status = call("POST", "/api/v1/nolts/register", owner, text(record), &answer);
        if (status == 200) {
            EXPECT_EQ(call("DELETE", "/api/v1/nolts/" + other, owner), 200);
        }
        return status;
    };
    // Makes a change that sets one text field of the first object; field below sets one at the top
    // level of the record.
    auto objectText = [](const char *key, const QString &value) {
        return [key, value](QJsonObject &r) {
            r = withObject(r, [&](QJsonObject &o) { o[key] = value; });
        };
    };
    auto field = [](const char *key, const QString &value) {
        return [key, value](QJsonObject &r) {
            r[key] = value;
        };
    };
    // Limits count characters, not bytes: "é" is two bytes in UTF-8.
    const std::vector<std::tuple<const char *, std::function<void(QJsonObject &)>, int>> cases = {
        {"title at the limit", field("name", QString(1000, QChar(0xE9))), 200},
        {"title over it", field("name", QString(1001, 'x')), 400},
        {"description at the limit", field("description", QString(10000, 'x')), 200},
        {"description over it", field("description", QString(10001, 'x')), 400},
        {"file name at the limit", objectText("name", QString(1024, QChar(0xE9))), 200},
        {"file name over it", objectText("name", QString(1025, 'x')), 400},
        {"object description over it", objectText("description", QString(10001, 'x')), 400},
        {"path over its limit", objectText("path", QString(4097, 'x')), 400},
        {"MIME type over its limit", objectText("mime_type", QString(256, 'x')), 400},
    };
    for (const auto &[name, change, expected] : cases) {
        EXPECT_EQ(registered(change), expected) << name;
    }

    const std::string update = "{\"name\": \"" + std::string(1001, 'x') +
                               "\", \"description\": \"d\", \"name_is_public\": true, "
                               "\"description_is_public\": true}";
    // The same name limits hold for updates of the Nolt and of its object.
    EXPECT_EQ(call("PUT", base(), owner, update), 400);
    const std::string objectUpdate = "{\"name\": \"" + std::string(1025, 'x') +
                                     "\", \"description\": \"d\", \"path\": \"p\", "
                                     "\"mime_type\": \"text/plain\", \"is_public\": true, "
                                     "\"allow_extraction\": false}";
    EXPECT_EQ(call("PUT", base() + "/objects/" + kObject, owner, objectUpdate), 400);
    // The refused update leaves the stored name as it was.
    EXPECT_EQ(getObject(base(), owner)["name"].toString(), "Quarterly report");

    // Licences of the organisation: titles of 1,000 characters, bodies of 100,000.
    auto licence = [&](const QString &title, const QString &body) {
        return call("POST", "/api/v1/orgs/demo/licenses", owner,
                    text(QJsonObject{{"title", title}, {"body", body}, {"is_required", false}}));
    };
    // At the limit with "é" the title and body are twice as many bytes as characters, and they are
    // still accepted.
    EXPECT_EQ(licence(QString(1000, QChar(0xE9)), QString(100000, QChar(0xE9))), 200);
    EXPECT_EQ(licence(QString(1001, 'x'), "body"), 400);
    EXPECT_EQ(licence("title", QString(100001, 'x')), 400);
    // An update of a licence keeps the same body limit.
    EXPECT_EQ(call("PUT", "/api/v1/orgs/demo/licenses/demo-terms", owner,
                   text(QJsonObject{{"title", "Terms of Use"},
                                    {"body", QString(100001, 'x')},
                                    {"is_required", true}})),
              400);

    // Larger pages are cut to 100 records, and the answer says so.
    for (const std::string &path : std::vector<std::string>{
             "/api/v1/nolts/owned?skip=0&limit=5000", "/api/v1/nolts/shared?skip=0&limit=101",
             "/api/v1/orgs?skip=0&limit=1000", "/api/v1/orgs/demo/licenses?skip=0&limit=5000",
             "/api/v1/nolts/" + kNolt + "/events?skip=0&limit=1000"}) {
        // Each listing answers with a limit of 100, whatever larger limit was asked for, whether
        // 101 or 5,000.
        EXPECT_EQ(getObject(path, owner)["limit"].toInt(), 100) << path;
    }
}

TEST_F(AccessTest, AddressesAreComparedWithoutRegardToCase) {
    const std::string owner = m_tokens["owner"];
    const std::string other = "demo.44444444444444444444444444444444";
    // Both the owner's address and the shared address are sent in mixed case.
    QJsonObject record =
        registration(other, "Avery.Admin@Demo.Halvora.Test", {"Casey.Reader@DEMO.halvora.test"});
    ASSERT_EQ(call("POST", "/api/v1/nolts/register", owner, text(record)), 200);
    // The stranger can read, so the mixed-case share matched that caller's account.
    EXPECT_EQ(call("GET", "/api/v1/nolts/" + other, m_tokens["stranger"]), 200)
        << "shared at registration";
    EXPECT_EQ(
        getObject("/api/v1/nolts/shared?skip=0&limit=10", m_tokens["stranger"])["count"].toInt(),
        1);
    // The owner is listed as kAdmin, not in the case it was sent in.
    EXPECT_EQ(getObject("/api/v1/nolts/" + other + "/owners", owner)["users"].toArray()[0],
              QString(kAdmin));

    // Sharing kNolt with just the stranger's address, in mixed case, leaves the second caller
    // without access, so this call replaces the shared list.
    ASSERT_EQ(call("POST", base() + "/shared_with", owner,
                   "{\"users\": [\"Casey.Reader@Demo.Halvora.Test\"], \"send_invite\": false}"),
              200);
    EXPECT_EQ(call("GET", base(), m_tokens["stranger"]), 200) << "shared later";
    EXPECT_EQ(call("GET", base(), m_tokens["shared"]), 403) << "no longer shared";

    ASSERT_EQ(call("PUT", "/api/v1/orgs/demo/users/" + segment("New.Person@Demo.Halvora.Test"),
                   owner, "{\"permissions\": [], \"send_invite\": false}"),
              200);
    // The user added in mixed case is found under the lower-case address, with %40 encoding the
    // '@'.
    EXPECT_EQ(getObject("/api/v1/auth/users/new.person%40demo.halvora.test", owner)["user_id"],
              "new.person@demo.halvora.test");
    // Sign-in takes the address as typed.
    auto res = client()->Post(
        "/api/v1/auth/login",
        loginBody("Blake.Reader@Demo.Halvora.Test", passwordOf(kBlake), solvedChallenge()),
        "application/json");
    ASSERT_TRUE(res);
    EXPECT_EQ(res->status, 200);
}

TEST_F(AccessTest, InvitationsMarkThePeopleTheyNameAndOnlyWhenAsked) {
    const std::string owner = m_tokens["owner"];
    // nullopt when the user has no record, otherwise the user's is_invited flag; the user is read
    // twice, once for the status and once for the body.
    const auto invited = [&](const std::string &userId) -> std::optional<bool> {
        if (call("GET", "/api/v1/auth/users/" + segment(userId), owner) != 200) {
            return std::nullopt;
        }
        return getObject("/api/v1/auth/users/" + segment(userId), owner)["is_invited"].toBool();
    };

    QJsonObject quiet = registration("demo.55555555555555555555555555555555", kAdmin,
                                     {"quiet.person@demo.halvora.test"});
    ASSERT_EQ(call("POST", "/api/v1/nolts/register", owner, text(quiet)), 200);
    // Without send_invites, sharing with an unknown address creates no user record.
    EXPECT_EQ(invited("quiet.person@demo.halvora.test"), std::nullopt) << "no invitation asked";

    QJsonObject loud = registration("demo.66666666666666666666666666666666", kAdmin,
                                    {"New.Invitee@Demo.Halvora.Test", kCasey, "not-an-address"});
    loud["send_invites"] = true;
    ASSERT_EQ(call("POST", "/api/v1/nolts/register", owner, text(loud)), 200);
    // With send_invites the unknown address gets a record in lower case, marked invited.
    EXPECT_EQ(invited("new.invitee@demo.halvora.test"), true);
    // The entry that is not an address gets no record.
    EXPECT_EQ(call("GET", "/api/v1/auth/users/not-an-address", owner), 404)
        << "only addresses get a record";
    const QJsonObject casey = getObject("/api/v1/auth/users/" + segment(kCasey), owner);
    EXPECT_TRUE(casey["is_registered"].toBool()) << "an invitation leaves an account as it was";

    // Sharing without send_invite again creates no record; sharing the same address with
    // send_invite then creates one, marked invited.
    ASSERT_EQ(call("POST", base() + "/shared_with", owner,
                   "{\"users\": [\"later.person@demo.halvora.test\"], \"send_invite\": false}"),
              200);
    EXPECT_EQ(invited("later.person@demo.halvora.test"), std::nullopt);
    ASSERT_EQ(call("POST", base() + "/shared_with", owner,
                   "{\"users\": [\"later.person@demo.halvora.test\"], \"send_invite\": true}"),
              200);
    EXPECT_EQ(invited("later.person@demo.halvora.test"), true);
}

// A registration and its events are kept together or not at all: a failure while its events are
// written leaves no Nolt behind.
TEST_F(AccessTest, ARegistrationIsKeptWholeOrNotAtAll) {
    const std::string other = "demo.44444444444444444444444444444444";
    const auto database = openServerDatabase();
    // Counts the event rows of a Nolt straight from the database, leaving the server's own checks
    // aside.
    auto eventsOf = [&](const std::string &noltId) {
        auto count = database->prepare("SELECT COUNT(*) FROM events WHERE nolt_id = ?");
        count.bindAll(noltId);
        count.step();
        return count.integer(0);
    };
    // The second event of a registration cannot be written.
    if (onPostgres()) {
        database->execute("CREATE FUNCTION refuse() RETURNS trigger LANGUAGE plpgsql AS "
                          "$$ BEGIN RAISE EXCEPTION 'refused'; END $$;"
                          "CREATE TRIGGER no_ownership BEFORE INSERT ON events FOR EACH ROW "
                          "WHEN (NEW.event_type = 'OwnershipChanged') EXECUTE FUNCTION refuse()");
    } else {
        database->execute("CREATE TRIGGER no_ownership BEFORE INSERT ON events WHEN "
                          "NEW.event_type = 'OwnershipChanged' BEGIN SELECT RAISE(ABORT, "
                          "'refused'); END");
    }
    const std::string record = text(registration(other, kAdmin, {kBlake}));
    // The failed event write answers 500 and leaves no Nolt, no events and no extra owned record
    // behind.
    EXPECT_EQ(call("POST", "/api/v1/nolts/register", m_tokens["owner"], record), 500);
    EXPECT_EQ(call("GET", "/api/v1/nolts/" + other, m_tokens["owner"]), 404);
    EXPECT_EQ(eventsOf(other), 0);
    EXPECT_EQ(getObject("/api/v1/nolts/owned?skip=0&limit=50", m_tokens["owner"])["count"].toInt(),
              1);

    // With the trigger dropped, the same record is accepted and writes three events, since it also
    // shares the Nolt.
    database->execute(onPostgres() ? "DROP TRIGGER no_ownership ON events"
                                   : "DROP TRIGGER no_ownership");
    EXPECT_EQ(call("POST", "/api/v1/nolts/register", m_tokens["owner"], record), 200);
    EXPECT_EQ(eventsOf(other), 3);
}
