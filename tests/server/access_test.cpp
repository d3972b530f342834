#include <map>

#include "server_fixture.h"

namespace {

const std::string kNolt = "demo.0123456789abcdef0123456789abcdef";
const std::string kObject = "0123456789abcdef0123456789abcdef";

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
        {"delete", "DELETE", b, "", 200, 403, 403},
        {"unknown Nolt", "GET", "/api/v1/nolts/demo.ffffffffffffffffffffffffffffffff", "", 404, 404,
         404},
    };
    for (const auto &c : cases) {
        for (const auto &[caller, expected] : {std::pair<std::string, int>{"stranger", c.stranger},
                                               {"shared", c.shared},
                                               {"owner", c.owner}}) {
            EXPECT_EQ(call(c.method, c.path, m_tokens[caller], c.body), expected)
                << c.name << " as " << caller;
        }
    }
}

TEST_F(AccessTest, KeyIsReleasedToSharedUserOnlyAfterSigningTheCurrentRevisionOfEveryLicence) {
    const std::string shared = m_tokens["shared"];
    const std::string key = base() + "/objects/" + kObject + "/key";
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
    for (int i = 0; i < licences.size(); ++i) {
        const QJsonObject entry = licences[i].toObject();
        EXPECT_FALSE(entry["is_signed"].toBool());
        EXPECT_EQ(entry["signature_date"].toString(), "");
        EXPECT_EQ(call("GET", key, shared), 403) << "still unsigned licences";
        const QJsonObject license = entry["license"].toObject();
        EXPECT_EQ(sign(license["license_id"].toString(), license["revision"].toInteger()), 200);
    }
    std::string answer;
    ASSERT_EQ(call("GET", key, shared, {}, &answer), 200);
    const QJsonObject released = parse(answer);
    EXPECT_EQ(released["encryption_type"].toString(), "AES256");
    EXPECT_EQ(released["encryption_parameters"].toObject()["iv"].toString(),
              "aXZpdml2aXZpdml2aXZpdg==");
    EXPECT_EQ(sign("demo-terms", 1), 202) << "signing again changes nothing";
    EXPECT_EQ(call("POST", base() + "/licenses/demo-terms/sign?revision=1", shared, "{}"), 400);

    // A new revision of a licence withdraws the key until it is signed too.
    ASSERT_EQ(call("PUT", "/api/v1/orgs/demo/licenses/demo-terms", m_tokens["owner"],
                   "{\"title\": \"Terms of Use\", \"body\": \"New terms\", \"is_required\": true}"),
              200);
    EXPECT_EQ(call("GET", key, shared), 403);
    EXPECT_EQ(sign("demo-terms", 1), 409) << "an old revision";
    EXPECT_EQ(sign("demo-terms", 2), 200);
    EXPECT_EQ(call("GET", key, shared), 200);
    EXPECT_EQ(
        call("POST", base() + "/licenses/demo-terms/sign?revision=2", m_tokens["stranger"], "null"),
        403);
}

TEST_F(AccessTest, RegistrationIsCheckedAndNeedsCreateNolt) {
    const std::string owner = m_tokens["owner"];
    const std::string other = "demo.11111111111111111111111111111111";
    EXPECT_EQ(call("POST", "/api/v1/nolts/register", m_tokens["shared"],
                   text(registration(other, kBlake, {}))),
              403);
    EXPECT_EQ(call("POST", "/api/v1/nolts/register", owner, text(registration(kNolt, kAdmin, {}))),
              409);
    QJsonObject record = registration(other, kAdmin, {});
    record["created_by"] = kBlake;
    EXPECT_EQ(call("POST", "/api/v1/nolts/register", owner, text(record)), 403);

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
    for (size_t i = 0; i < broken.size(); ++i) {
        QJsonObject bad = registration(other, kAdmin, {});
        broken[i](bad);
        EXPECT_EQ(call("POST", "/api/v1/nolts/register", owner, text(bad)), 400) << "case " << i;
    }
    EXPECT_EQ(call("POST", "/api/v1/nolts/register", owner, text(registration(other, kAdmin, {}))),
              200);
}

TEST_F(AccessTest, CataloguePagesCountTheirRecords) {
    const std::string owner = m_tokens["owner"];
    for (int i = 0; i < 6; ++i) {
        const std::string id = "demo." + std::string(31, 'a') + char('0' + i);
        ASSERT_EQ(call("POST", "/api/v1/nolts/register", owner,
                       text(registration(id, kAdmin,
                                         i % 2 ? std::vector<std::string>{kCasey}
                                               : std::vector<std::string>{}))),
                  200);
    }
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
    const QJsonObject first =
        getObject("/api/v1/nolts/owned?skip=0&limit=5", owner)["data"].toArray()[0].toObject();
    EXPECT_EQ(first["nolt_id"].toString().toStdString(), kNolt);
    EXPECT_EQ(first["object_count"].toInt(), 1);
    EXPECT_EQ(first["object_size"].toInt(), 48);
    EXPECT_FALSE(first["is_hosted"].toBool());
    EXPECT_EQ(call("GET", "/api/v1/nolts/owned?skip=-1&limit=5", owner), 400);
    EXPECT_EQ(call("GET", "/api/v1/nolts/owned?skip=0&limit=0", owner), 400);
}

TEST_F(AccessTest, EventsRecordGrantsAndRefusalsWithPlaces) {
    const std::string b = base();
    getObject(b, m_tokens["shared"]);
    // A stranger calling from an address the demo places in Madrid.
    auto c = client();
    auto res = c->Get(b.c_str(), {{"Authorization", "Bearer " + m_tokens["stranger"]},
                                  {"X-Forwarded-For", "203.0.113.10, 10.0.0.1"}});
    ASSERT_EQ(res->status, 403);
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
    const std::vector<std::string> expected = {"NoltRegistered/Information",
                                               "OwnershipChanged/Information",
                                               "SharedUserChanged/Information",
                                               "NoltAccess/Information",
                                               "NoltAccess/Warning",
                                               "KeyAccess/Warning"};
    EXPECT_EQ(seen, expected);
    const QJsonObject refused = events[4].toObject();
    EXPECT_EQ(refused["user_id"].toString(), kCasey);
    EXPECT_EQ(refused["ip_address"].toString(), "203.0.113.10");
    EXPECT_EQ(refused["location"].toObject()["city_name"].toString(), "Madrid");
    EXPECT_EQ(events[3].toObject()["location"].toObject()["city_name"].toString(), "Budapest");
    EXPECT_EQ(events[5].toObject()["object_id"].toString().toStdString(), kObject);

    // Paging of events.
    const QJsonObject second = getObject(b + "/events?skip=4&limit=50", m_tokens["owner"]);
    EXPECT_EQ(second["count"].toInt(), 2);
    EXPECT_EQ(second["total_count"].toInt(), 6);
}

TEST_F(AccessTest, IdsInPathsStayOpaque) {
    // A Nolt id with characters that mean something in a path or URL.
    const std::string odd = "demo.x/../objects?#%";
    ASSERT_EQ(call("POST", "/api/v1/nolts/register", m_tokens["owner"],
                   text(registration(odd, kAdmin, {}))),
              200);
    const QJsonObject details = getObject("/api/v1/nolts/" + segment(odd), m_tokens["owner"]);
    EXPECT_EQ(details["nolt_id"].toString().toStdString(), odd);
    // An encoded slash is part of the id, not a path separator.
    EXPECT_EQ(call("GET", "/api/v1/nolts/" + segment(kNolt + "/objects"), m_tokens["owner"]), 404);
    EXPECT_EQ(call("GET", "/api/v1/nolts/" + segment(odd) + "/objects", m_tokens["owner"]), 200);
}

TEST_F(AccessTest, DataSurvivesARestart) {
    const std::string token = m_tokens["owner"];
    m_server.reset();
    startServer();
    // The signing key is kept, so tokens issued before stay valid; passwords stay the same.
    EXPECT_EQ(getObject(base(), token)["name"].toString(), "Quarterly report");
    EXPECT_EQ(
        getObject("/api/v1/nolts/owned?skip=0&limit=5", signIn(kAdmin))["total_count"].toInt(), 1);
    EXPECT_EQ(getArray(base() + "/objects", token).size(), 1);
    EXPECT_EQ(call("GET", base() + "/objects/" + kObject + "/key", token), 200);
}
