// The organisation's users as the state holder keeps them: the display rules, what a save sends,
// the order of its steps and announcements, and the list's end with the session.
#include "api/api_service.h"
#include "api/in_memory_session_storage.h"
#include "common/await_task.h"
#include "common/fake_http_server.h"
#include "exceptions/api_service_exception.h"
#include "providers/users_provider.h"

#include <QJsonDocument>

#include <gtest/gtest.h>

namespace {

// Builds a member DTO. By default the member is registered, not invited and has no permissions, so
// cases only name what they change.
UserWithPermissionsDto user(QString id, QString first, QString last, bool registered = true,
                            bool invited = false, QStringList permissions = {}) {
    UserWithPermissionsDto dto;
    dto.userId = std::move(id);
    dto.firstName = std::move(first);
    dto.lastName = std::move(last);
    dto.isRegistered = registered;
    dto.isInvited = invited;
    dto.permissions = std::move(permissions);
    return dto;
}

// Two members in the server's snake_case fields. The first holds a permission the form does not
// offer. The second is invited only and has empty names.
const QByteArray kMembers =
    R"([{"user_id":"ada@example.org","first_name":"Ada","last_name":"Lovelace",
         "is_registered":true,"is_invited":false,"permissions":["create_nolt","mac_customization"]},
        {"user_id":"bo@example.org","first_name":"","last_name":"","is_registered":false,
         "is_invited":true,"permissions":[]}])";

// A provider over an API client signed in to a fake server of organisation "org1".
class UsersProviderTest : public ::testing::Test {
protected:
    // The token and the organisation are stored before any call. The organisation id appears in
    // each request path as "/orgs/org1/". Each announcement records the list's size, so tests
    // check both how often changed fires and in what order.
    void SetUp() override {
        ASSERT_TRUE(m_server.listen());
        awaitTask(m_session.save(QStringLiteral("token"), QStringLiteral("token-1")));
        awaitTask(m_session.save(QStringLiteral("orgId"), QStringLiteral("org1")));
        m_api.setServerUrl(m_server.url());
        QObject::connect(&m_provider, &UsersProvider::changed,
                         [this] { m_announced << m_provider.users().size(); });
    }

    // A PUT is answered with m_putStatus and no body. Every other method gets either a 500 (when
    // m_failFetch is set) or the member list.
    FakeHttpServer::Answer answer(const FakeHttpServer::Request &request) {
        if (request.method == "PUT")
            return {m_putStatus, {}};
        if (m_failFetch)
            return {500, "broken"};
        return {200, kMembers};
    }

    int m_putStatus = 200;
    bool m_failFetch = false;
    // The lambda reads m_putStatus and m_failFetch through this. Both are declared above the
    // server, so they are set before the server can answer.
    FakeHttpServer m_server{[this](const FakeHttpServer::Request &r) {
        return answer(r);
    }};
    InMemorySessionStorage m_session;
    ApiService m_api{m_session, nullptr};
    // The provider is declared after the API client it takes, so it is built after the client and
    // destroyed before it.
    UsersProvider m_provider{m_api};
    QList<qsizetype> m_announced; // the list's size at each announcement
};

} // namespace

// The first and last names are always joined with one space, even when one is empty, which gives
// "Ada " or " Lovelace". Only when both are empty does the user id stand in.
TEST(UsersProviderRules, NamesTitlesAndPermissionsToSend) {
    const struct {
        UserWithPermissionsDto user;
        const char *name;
    } names[] = {
        {user("ada@x.org", "Ada", "Lovelace"), "Ada Lovelace"},
        {user("ada@x.org", "Ada", ""), "Ada "},
        {user("ada@x.org", "", "Lovelace"), " Lovelace"},
        {user("ada@x.org", "", ""), "ada@x.org"},
    };
    for (const auto &c : names)
        EXPECT_EQ(UsersProvider::displayName(c.user), QString::fromUtf8(c.name)) << c.name;

    // A permission without a catalogue label reads as its name with underscores turned into
    // spaces.
    EXPECT_EQ(UsersProvider::offeredPermissions(),
              (QStringList{"create_nolt", "manage_users", "list_org_nolts"}));
    // The offered ones have catalogue labels; one the program does not know reads as its name.
    EXPECT_EQ(UsersProvider::permissionTitle(QStringLiteral("create_nolt")),
              QStringLiteral("Create NOLTs"));
    EXPECT_EQ(UsersProvider::permissionTitle(QStringLiteral("manage_users")),
              QStringLiteral("Manage users"));
    EXPECT_EQ(UsersProvider::permissionTitle(QStringLiteral("list_org_nolts")),
              QStringLiteral("See the organisation's NOLTs"));
    EXPECT_EQ(UsersProvider::permissionTitle(QStringLiteral("mac_customization")),
              QStringLiteral("mac customization"));

    // From the ticked names, the offered permissions are kept in the offered order. The held
    // permissions the form does not offer then follow, in their held order. For example, ticked
    // {manage_users} with held {create_nolt, mac_customization} gives {manage_users,
    // mac_customization}: create_nolt is offered and unticked, so it goes.
    const struct {
        QStringList ticked, held, sent;
    } sends[] = {
        {{}, {}, {}},
        // Ticked names go in the offered order, whatever order they were ticked in.
        {{"list_org_nolts", "create_nolt"}, {}, {"create_nolt", "list_org_nolts"}},
        // Unticking an offered one removes it; what the form does not offer stays.
        {{"manage_users"},
         {"create_nolt", "mac_customization"},
         {"manage_users", "mac_customization"}},
        {{}, {"mac_customization", "beta"}, {"mac_customization", "beta"}},
    };
    for (const auto &c : sends)
        EXPECT_EQ(UsersProvider::permissionsToSend(c.ticked, c.held), c.sent)
            << c.ticked.join(',').toStdString();
}

// The fetch is a GET on the organisation's users path and announces once, with two members.
TEST_F(UsersProviderTest, FetchFillsTheListAndFindsMembersWhateverTheirCase) {
    EXPECT_TRUE(m_provider.users().isEmpty());
    awaitTask(m_provider.fetchUsers());
    ASSERT_EQ(m_provider.users().size(), 2);
    EXPECT_EQ(m_announced, (QList<qsizetype>{2}));
    EXPECT_EQ(m_provider.users().at(0).permissions,
              (QStringList{"create_nolt", "mac_customization"}));
    EXPECT_EQ(m_server.requests().at(0).path, QByteArray("/api/v1/orgs/org1/users"));

    // findMember trims spaces and ignores case. Another domain finds nothing, and a null pointer
    // is answered.
    for (const char *typed : {"ada@example.org", "  ADA@Example.org ", "Ada@example.ORG"}) {
        const UserWithPermissionsDto *found = m_provider.findMember(QString::fromUtf8(typed));
        ASSERT_NE(found, nullptr) << typed;
        EXPECT_EQ(found->userId, QStringLiteral("ada@example.org"));
    }
    EXPECT_EQ(m_provider.findMember(QStringLiteral("ada@example.com")), nullptr);
}

// saveUser takes the user id, the permissions and whether to send an invite. The "@" in the id
// goes into the path as %40.
TEST_F(UsersProviderTest, SaveSendsThenFetchesAndAnnouncesBeforeAndAfter) {
    awaitTask(m_provider.saveUser(
        QStringLiteral("ada@example.org"),
        {QStringLiteral("manage_users"), QStringLiteral("mac_customization")}, true));
    const auto requests = m_server.requests();
    ASSERT_EQ(requests.size(), 2);
    EXPECT_EQ(requests.at(0).method, QByteArray("PUT"));
    EXPECT_EQ(requests.at(0).path, QByteArray("/api/v1/orgs/org1/users/ada%40example.org"));
    // The body is compared as variants, so key order and spacing do not matter. The permissions
    // are sent in the order given.
    EXPECT_EQ(QJsonDocument::fromJson(requests.at(0).body).toVariant(),
              QJsonDocument::fromJson(
                  R"({"permissions":["manage_users","mac_customization"],"send_invite":true})")
                  .toVariant());
    EXPECT_EQ(requests.at(1).method, QByteArray("GET"));
    // Announced before the request (empty list) and after the new list, twice (fetch and save).
    EXPECT_EQ(m_announced, (QList<qsizetype>{0, 2, 2}));
}

// A refused PUT throws ApiServiceException, skips the reload and keeps the list. An accepted PUT
// whose reload fails throws UsersReloadError instead, and the earlier list stays too.
TEST_F(UsersProviderTest, AFailedRequestKeepsTheListAndAFailedReloadSaysSo) {
    awaitTask(m_provider.fetchUsers());
    m_putStatus = 500;
    EXPECT_THROW(awaitTask(m_provider.saveUser(QStringLiteral("x@example.org"), {}, false)),
                 ApiServiceException);
    EXPECT_EQ(m_provider.users().size(), 2);
    EXPECT_EQ(m_server.requests("GET").size(), 1); // no reload after a refused change

    m_putStatus = 200;
    m_failFetch = true;
    EXPECT_THROW(awaitTask(m_provider.saveUser(QStringLiteral("x@example.org"), {}, false)),
                 UsersReloadError);
    EXPECT_EQ(m_server.requests("PUT").size(), 2);
    EXPECT_EQ(m_provider.users().size(), 2);
}

// Logging out empties the list and announces it with size 0.
TEST_F(UsersProviderTest, SignOutEmptiesTheListAndDropsAnAnswerOfTheEndedSession) {
    awaitTask(m_provider.fetchUsers());
    ASSERT_EQ(m_provider.users().size(), 2);
    awaitTask(m_api.logout());
    EXPECT_TRUE(m_provider.users().isEmpty());
    EXPECT_EQ(m_announced.last(), 0);

    // A fetch that was under way when the session ended brings nothing back into the list.
    awaitTask(m_session.save(QStringLiteral("token"), QStringLiteral("token-2")));
    awaitTask(m_session.save(QStringLiteral("orgId"), QStringLiteral("org1")));
    // The fetch is started with a new session and the session is ended before the fetch is
    // awaited. Its answer, when it comes, must not fill the list again.
    QCoro::Task<> pending = m_provider.fetchUsers();
    awaitTask(m_api.logout());
    awaitTask(std::move(pending));
    EXPECT_TRUE(m_provider.users().isEmpty());
}
