/*
 * Tests the server's sign-in and authorization end to end through the ServerTest fixture, whose
 * helpers start the server, sign users in and send HTTP calls. A sign-in posts a user, a password
 * and a solved work challenge fetched from the work-challenge endpoint, and the tests check the
 * exact status for each kind of refusal, that each challenge answers only once, and which claims
 * the issued token carries. Several tests restart the server with changed ServerOptions (token
 * lifetime, sign-in waits, feedback cap) by resetting m_server before startServer. SignInGuardTest
 * does this in SetUp and sends all its sign-in traffic with one forwarded-address header.
 */
#include <atomic>
#include <thread>

#include <QByteArray>
#include <QDateTime>

#include "server_crypto.h"
#include "server_fixture.h"

namespace {

// Returns the claims of a dot-separated token by base64url-decoding its middle part; a payload
// that is not valid JSON gives a null document, whose object() is empty, so the checks that follow
// fail instead of crashing.
QJsonObject tokenPayload(const std::string &token) {
    const auto first = token.find('.');
    // The second search starts after the first dot, so the substring length second - first - 1
    // covers just the payload: for "h.pp.s", first is 1, second is 4, and substr(2, 2) gives "pp".
    const auto second = token.find('.', first + 1);
    const QByteArray payload = QByteArray::fromBase64(
        QByteArray::fromStdString(token.substr(first + 1, second - first - 1)),
        QByteArray::Base64UrlEncoding);
    return QJsonDocument::fromJson(payload).object();
}

} // namespace

TEST_F(ServerTest, SignInIssuesTokenWithTheClaimsTheClientReads) {
    const std::string token = signIn(kAdmin);
    const QJsonObject payload = tokenPayload(token);
    EXPECT_EQ(payload["UserId"].toString(), kAdmin);
    EXPECT_EQ(payload["FirstName"].toString(), "Avery");
    EXPECT_EQ(payload["LastName"].toString(), "Admin");
    EXPECT_GT(payload["exp"].toInteger(), payload["iat"].toInteger());

    const QJsonObject orgs = getObject("/api/v1/orgs?skip=0&limit=50", token);
    // ASSERT rather than EXPECT, so the test stops before indexing data[0] if the list is not
    // exactly the one "demo" organisation.
    ASSERT_EQ(orgs["count"].toInt(), 1);
    EXPECT_EQ(orgs["data"].toArray()[0].toObject()["org_id"].toString(), "demo");
    const QJsonObject permissions =
        getObject("/api/v1/orgs/demo/users/" + segment(kAdmin) + "/permissions", token);
    EXPECT_EQ(permissions["permissions"].toArray().size(), 3);
}

TEST_F(ServerTest, SignInRefusals) {
    // A missing response maps to -1, so a transport failure can never match any expected status
    // code.
    auto post = [&](const std::string &body) {
        auto res = client()->Post("/api/v1/auth/login", body, "application/json");
        return res ? res->status : -1;
    };
    // A challenge answers once, right or wrong password.
    const std::string challenge = solvedChallenge();
    // The order matters: the wrong password uses up the challenge with 401, so the right password
    // that follows is refused with 403 on the spent challenge alone.
    EXPECT_EQ(post(loginBody(kAdmin, "wrong password", challenge)), 401);
    EXPECT_EQ(post(loginBody(kAdmin, passwordOf(kAdmin), challenge)), 403);
    // An answer worked with one iteration too few.
    auto res = client()->Get("/api/v1/auth/work-challenge");
    const QJsonObject c = parse(res->body);
    // Solving with iterations - 1 gives a wrong answer, so the 403 shows that the server checks
    // the work itself and not just the challenge text.
    EXPECT_EQ(post(loginBody(
                  kAdmin, passwordOf(kAdmin),
                  solve(c["challenge"].toString().toStdString(), c["iterations"].toInt() - 1))),
              403);
    // A user without a password (invited only) and an unknown user.
    EXPECT_EQ(post(loginBody("nobody@demo.halvora.test", "x", solvedChallenge())), 401);
    // Bodies that the client would never write.
    EXPECT_EQ(post("{\"user_id\": "), 400);
    EXPECT_EQ(post("[]"), 400);
    EXPECT_EQ(post("{\"user_id\": \"a\", \"password\": \"b\"}"), 400);
    EXPECT_EQ(post("{\"user_id\": \"a\", \"password\": 5, \"challenge\": \"c\"}"), 400);
    auto bad = client()->Post("/api/v1/auth/login", "{", "application/json");
    EXPECT_FALSE(bad->body.empty()) << "a wrong body is answered with a text";
}

TEST_F(ServerTest, EveryEndpointButSignInAnswers401WithoutAValidToken) {
    const std::string good = signIn(kAdmin);
    // A token signed with another key, an expired-looking garbage token and none at all.
    // Both a changed signature and a second spelling of the same one (the last character's low
    // bits carry no data) must be refused.
    std::string forged = good;
    // The character twenty places from the end becomes 'A', or 'B' if it already was 'A', so the
    // forged token always differs from the good one in exactly one place.
    const size_t middle = good.size() - 20;
    forged[middle] = forged[middle] == 'A' ? 'B' : 'A';
    std::string respelled = good;
    const std::string alphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789-_";
    // ORing the alphabet index with 1 sets its lowest bit: 'A' at index 0 becomes 'B' at index 1,
    // and 'E' at index 4 becomes 'F'.
    respelled.back() = alphabet[alphabet.find(respelled.back()) | 1];
    // A well-formed id (organisation, a dot, then 32 hex digits), so each route below matches and
    // only the token can cause the refusal.
    const std::string n = "demo.0123456789abcdef0123456789abcdef";
    const std::vector<std::pair<std::string, std::string>> endpoints = {
        {"GET", "/api/v1/auth/users/" + segment(kAdmin)},
        {"GET", "/api/v1/orgs?skip=0&limit=50"},
        {"GET", "/api/v1/orgs/demo/users/x/permissions"},
        {"GET", "/api/v1/orgs/demo/users"},
        {"PUT", "/api/v1/orgs/demo/users/x@y.z"},
        {"GET", "/api/v1/orgs/demo/licenses?skip=0&limit=5000"},
        {"POST", "/api/v1/nolts/register"},
        {"GET", "/api/v1/nolts/" + n},
        {"PUT", "/api/v1/nolts/" + n},
        {"DELETE", "/api/v1/nolts/" + n},
        {"GET", "/api/v1/nolts/owned?skip=0&limit=5"},
        {"GET", "/api/v1/nolts/shared?skip=0&limit=10"},
        {"GET", "/api/v1/nolts/" + n + "/objects"},
        {"PUT", "/api/v1/nolts/" + n + "/objects/o"},
        {"GET", "/api/v1/nolts/" + n + "/objects/o/key"},
        {"GET", "/api/v1/nolts/" + n + "/licenses"},
        {"POST", "/api/v1/nolts/" + n + "/licenses"},
        {"POST", "/api/v1/nolts/" + n + "/licenses/l/sign?revision=1"},
        {"GET", "/api/v1/nolts/" + n + "/owners"},
        {"GET", "/api/v1/nolts/" + n + "/shared_with"},
        {"POST", "/api/v1/nolts/" + n + "/shared_with"},
        {"GET", "/api/v1/nolts/" + n + "/events?skip=0&limit=50"},
        {"GET", "/api/v1/nolts/upload_link"},
        {"POST", "/api/v1/nolts/" + n + "/register_upload"},
        {"GET", "/api/v1/nolts/" + n + "/downloads/download_link"},
        {"POST", "/api/v1/feedback"},
    };
    // Each of the 26 endpoints is tried with four bad tokens, 104 calls in all; passing "null" as
    // the body means a 400 would show up if a route read its body before checking the token.
    for (const auto &[method, path] : endpoints) {
        for (const std::string &token :
             {std::string("null"), forged, respelled, std::string("a.b.c")}) {
            EXPECT_EQ(call(method, path, token, "null"), 401) << method << ' ' << path;
        }
    }
    // No Authorization header and no query string: the 401 has to come before any parameter check.
    auto res = client()->Get("/api/v1/nolts/owned");
    EXPECT_EQ(res->status, 401) << "no Authorization header at all";
}

TEST_F(ServerTest, ExpiredTokenIsRefused) {
    // The fixture's server is stopped first so the restart with a one-second token lifetime
    // replaces it instead of running beside it.
    m_server.reset();
    ServerOptions o = options();
    o.tokenLifetimeSeconds = 1;
    startServer(o);
    const std::string token = signIn(kAdmin);
    EXPECT_EQ(call("GET", "/api/v1/nolts/owned", token), 200);
    // Waiting 2.1 s instead of just over 1 s leaves room if the expiry is rounded to whole
    // seconds.
    std::this_thread::sleep_for(std::chrono::milliseconds(2100));
    EXPECT_EQ(call("GET", "/api/v1/nolts/owned", token), 401);
}

TEST_F(ServerTest, OrganisationUsersAreManagedOnlyWithManageUsers) {
    const std::string admin = signIn(kAdmin);
    const std::string blake = signIn(kBlake);
    const std::string body = "{\"permissions\": [\"create_nolt\"], \"send_invite\": true}";
    // kBlake lacks the right to manage users, so the invite is refused; the admin's identical
    // request then succeeds, and an unknown permission name is 400 even for the admin.
    EXPECT_EQ(
        call("PUT", "/api/v1/orgs/demo/users/" + segment("new@demo.halvora.test"), blake, body),
        403);
    EXPECT_EQ(
        call("PUT", "/api/v1/orgs/demo/users/" + segment("new@demo.halvora.test"), admin, body),
        200);
    EXPECT_EQ(call("PUT", "/api/v1/orgs/demo/users/" + segment("new@demo.halvora.test"), admin,
                   "{\"permissions\": [\"fly\"], \"send_invite\": true}"),
              400);
    EXPECT_EQ(call("GET", "/api/v1/orgs/demo/users", blake), 403);
    const QJsonArray users = getArray("/api/v1/orgs/demo/users", admin);
    // The count includes the user invited just above.
    ASSERT_EQ(users.size(), 4);
    // The invited user has no password yet, so it is invited but not registered; kBlake, a member
    // of the same organisation, may read these details.
    const QJsonObject invited =
        getObject("/api/v1/auth/users/" + segment("new@demo.halvora.test"), blake);
    EXPECT_FALSE(invited["is_registered"].toBool());
    EXPECT_TRUE(invited["is_invited"].toBool());
    // A user who does not exist answers 404.
    EXPECT_EQ(call("GET", "/api/v1/auth/users/" + segment("who@else.test"), blake), 404);
    // Blake reads his own permissions but not the admin's.
    EXPECT_EQ(call("GET", "/api/v1/orgs/demo/users/" + segment(kBlake) + "/permissions", blake),
              200);
    EXPECT_EQ(call("GET", "/api/v1/orgs/demo/users/" + segment(kAdmin) + "/permissions", blake),
              403);
}

TEST_F(ServerTest, FeedbackIsReadStrictly) {
    const std::string token = signIn(kBlake);
    // Mirrors the body the client sends; the second post changes only "experience" from the
    // integer 4 to 4.5, so the 400 shows that a fractional number is refused.
    QJsonObject feedback{
        {"product", "HalvoraVantrelPlus"},
        {"version", "1.0.0.1"},
        {"platform", QJsonObject{{"os", "windows"}, {"version", "10"}, {"architecture", "x86_64"}}},
        {"session", QJsonValue::Null},
        {"flow", "GeneralFeedback"},
        {"context", ""},
        {"experience", 4},
        {"comment", "fine"}};
    EXPECT_EQ(call("POST", "/api/v1/feedback", token, text(feedback)), 200);
    feedback["experience"] = 4.5;
    EXPECT_EQ(call("POST", "/api/v1/feedback", token, text(feedback)), 400);
}

TEST_F(ServerTest, AFloodOfChallengesBlocksNobody) {
    auto flooder = client();
    // Keep-alive sends all 10500 requests over one connection; any missing response or non-200
    // status counts as a refusal.
    flooder->set_keep_alive(true);
    int refused = 0;
    for (int i = 0; i < 10500; ++i) {
        auto res = flooder->Get("/api/v1/auth/work-challenge");
        refused += res && res->status == 200 ? 0 : 1;
    }
    EXPECT_EQ(refused, 0);
    // After the flood a normal sign-in, with its own challenge, still gets a token.
    EXPECT_FALSE(signIn(kAdmin).empty());
}

TEST_F(ServerTest, ChallengesAreFreshOpaqueAndAnswerOnce) {
    auto post = [&](const std::string &user, const std::string &password,
                    const std::string &answer) {
        auto res = client()->Post("/api/v1/auth/login", loginBody(user, password, answer),
                                  "application/json");
        return res ? res->status : -1;
    };
    // A challenge reads "<expiry>.<random part>", and the expiry must equal the "expiration" field
    // converted to seconds since the epoch.
    const QJsonObject c = parse(client()->Get("/api/v1/auth/work-challenge")->body);
    const std::string challenge = c["challenge"].toString().toStdString();
    const auto dot = challenge.find('.');
    ASSERT_NE(dot, std::string::npos) << challenge;
    const qint64 expiry = std::stoll(challenge.substr(0, dot));
    EXPECT_EQ(
        expiry,
        QDateTime::fromString(c["expiration"].toString(), Qt::ISODateWithMs).toSecsSinceEpoch());
    // A later expiry with the same random part is not a challenge the server made.
    const std::string forged = std::to_string(expiry + 3600) + challenge.substr(dot);
    EXPECT_EQ(post(kAdmin, passwordOf(kAdmin), solve(forged, c["iterations"].toInt())), 403);

    // An answer works once, whoever the sign-in names and whether it succeeds; the challenge is
    // checked first, so an unknown user with a used answer gets 403, not 401.
    const std::string answer = solve(challenge, c["iterations"].toInt());
    EXPECT_EQ(post(kAdmin, "wrong", answer), 401);
    // The right password for another user is still 403, because the answer was already used by the
    // failed sign-in above.
    EXPECT_EQ(post(kBlake, passwordOf(kBlake), answer), 403);
    EXPECT_EQ(post("nobody@demo.halvora.test", "x", answer), 403);
    // A fresh challenge gives 200 once, and the same answer sent again gets 403.
    const std::string second = solvedChallenge();
    EXPECT_EQ(post(kBlake, passwordOf(kBlake), second), 200);
    EXPECT_EQ(post(kBlake, passwordOf(kBlake), second), 403);

    // Every challenge is new and tells nothing of other sign-ins: after the expiry comes a random
    // part, never a counter.
    const std::string later = parse(client()->Get("/api/v1/auth/work-challenge")->body)["challenge"]
                                  .toString()
                                  .toStdString();
    // Both challenges must end in exactly 32 lowercase hex digits after the dot.
    for (const std::string &text : {challenge, later}) {
        const std::string rest = text.substr(text.find('.') + 1);
        EXPECT_EQ(rest.size(), 32u) << text;
        EXPECT_EQ(rest.find_first_not_of("0123456789abcdef"), std::string::npos) << text;
    }
    // The comparison starts at the dot, so it holds only if the random parts differ.
    EXPECT_NE(later.substr(later.find('.')), challenge.substr(dot));
}

// Restarts the server so that two failures are free, the first wait is 300 ms and no wait is
// longer than 600 ms, short enough for timing checks.
class SignInGuardTest : public ServerTest {
protected:
    void SetUp() override {
        ServerTest::SetUp();
        m_server.reset();
        ServerOptions o = options();
        o.signInFreeFailures = 2;
        o.signInFirstWait = std::chrono::milliseconds(300);
        o.signInMaxWait = std::chrono::milliseconds(600);
        startServer(o);
    }

    // Everybody calls from one address: a shared NAT, or a proxy in front of the server.
    const httplib::Headers m_from = {{"X-Forwarded-For", "203.0.113.10"}};

    // If the challenge cannot be fetched, the EXPECT records the failure and an empty object is
    // solved, so the later sign-in fails visibly.
    std::string freshAnswer() {
        auto res = client()->Get("/api/v1/auth/work-challenge", m_from);
        EXPECT_TRUE(res && res->status == 200);
        const QJsonObject c = parse(res ? res->body : std::string());
        return solve(c["challenge"].toString().toStdString(), c["iterations"].toInt());
    }
    int post(const std::string &user, const std::string &password, const std::string &answer) {
        auto res = client()->Post("/api/v1/auth/login", m_from, loginBody(user, password, answer),
                                  "application/json");
        return res ? res->status : -1;
    }
};

// Each round takes the victim's answer first, then lets three guesses fail under the same name,
// each with its own challenge because answers are single-use; the right password must still give
// 200.
TEST_F(SignInGuardTest, FailedSignInsOfOthersNeverMakeTheRightPasswordFail) {
    for (int round = 0; round < 3; ++round) {
        // The victim has worked out a challenge; meanwhile someone at the same address fails
        // sign-ins under the victim's name, each with a challenge of their own.
        const std::string mine = freshAnswer();
        for (int i = 0; i < 3; ++i) {
            EXPECT_EQ(post(kBlake, "guess " + std::to_string(i), freshAnswer()), 401);
        }
        EXPECT_EQ(post(kBlake, passwordOf(kBlake), mine), 200) << "round " << round;
    }

    // Guesses sent side by side with the victim's sign-in do not make it fail either.
    std::vector<std::thread> guessers;
    // Atomic because four threads add to it; four threads times three guesses gives the expected
    // 12 refusals.
    std::atomic<int> refused = 0;
    for (int i = 0; i < 4; ++i) {
        guessers.emplace_back([&, i] {
            for (int j = 0; j < 3; ++j) {
                refused +=
                    post(kBlake, "guess " + std::to_string(i * 10 + j), freshAnswer()) == 401;
            }
        });
    }
    // Sent while the guessers are still running, so failures from the same address arrive
    // alongside it.
    EXPECT_EQ(post(kBlake, passwordOf(kBlake), freshAnswer()), 200);
    for (auto &guesser : guessers) {
        guesser.join();
    }
    EXPECT_EQ(refused, 12);
}

TEST_F(SignInGuardTest, RepeatedFailuresSlowFurtherGuessesButNeverRefuseTheRightPassword) {
    using Clock = std::chrono::steady_clock;
    // A held sign-in is answered no sooner than the wait after the failure before it, which
    // happened after that sign-in was sent.
    auto next = [&](const std::string &password, int expected, std::chrono::milliseconds wait,
                    Clock::time_point &previous) {
        const std::string answer = freshAnswer();
        const auto sent = Clock::now();
        EXPECT_EQ(post(kBlake, password, answer), expected) << password;
        EXPECT_GE(Clock::now() - previous, wait)
            << password << ": the account was not held long enough";
        // Storing this call's send time, which comes before its failure, gives the next call a
        // start point no later than that failure, so a wait that passes this check was really
        // held.
        previous = sent;
    };
    auto previous = Clock::now();
    // Two failures are free; the third makes the next sign-in wait 300 ms after it, the fourth
    // 600 ms (the longest wait here).
    next("a", 401, std::chrono::milliseconds(0), previous);
    next("b", 401, std::chrono::milliseconds(0), previous);
    next("c", 401, std::chrono::milliseconds(0), previous);
    next("d", 401, std::chrono::milliseconds(300), previous);
    // The wait after "e" stays at the 600 ms cap, and the right password that follows is held that
    // long but still answers 200.
    next("e", 401, std::chrono::milliseconds(600), previous);
    next(passwordOf(kBlake), 200, std::chrono::milliseconds(600), previous);
    // The right password starts the count afresh.
    next("f", 401, std::chrono::milliseconds(0), previous);
    // Another user from the same address signs in at once, so the waits apply per account.
    EXPECT_EQ(post(kCasey, passwordOf(kCasey), freshAnswer()), 200);
}

TEST_F(ServerTest, UserDetailsAreShownOnlyToThoseWhoShareSomethingWithTheUser) {
    // A second organisation with one member is created directly on the server object, so its
    // member shares no organisation with the demo users.
    m_server->createOrg("other", "Other Org", "");
    m_server->setUser("olga@other.test", "Olga", "Other", "olga's password");
    m_server->setMember("other", "olga@other.test", {"create_nolt"});
    // Returns an empty string on any failure, which the ASSERT below turns into a stopped test.
    auto signInAs = [&](const std::string &user, const std::string &password) {
        auto res = client()->Post("/api/v1/auth/login",
                                  loginBody(user, password, solvedChallenge()), "application/json");
        return res && res->status == 200 ? parse(res->body)["jwt"].toString().toStdString()
                                         : std::string();
    };
    const std::string olga = signInAs("olga@other.test", "olga's password");
    ASSERT_FALSE(olga.empty());
    const std::string blake = signIn(kBlake);
    auto details = [&](const std::string &token, const std::string &user) {
        return call("GET", "/api/v1/auth/users/" + segment(user), token);
    };
    EXPECT_EQ(details(olga, "olga@other.test"), 200) << "oneself";
    EXPECT_EQ(details(blake, kAdmin), 200) << "a member of the same organisation";
    // Across organisations an account is answered as unknown.
    EXPECT_EQ(details(olga, kAdmin), 404);
    EXPECT_EQ(details(blake, "olga@other.test"), 404);

    // The owner of a Nolt shared with someone sees that person; not the other way round.
    QJsonObject record =
        registration("other.55555555555555555555555555555555", "olga@other.test", {kBlake});
    record["org_id"] = "other";
    ASSERT_EQ(call("POST", "/api/v1/nolts/register", olga, text(record)), 200);
    EXPECT_EQ(details(olga, kBlake), 200);
    EXPECT_EQ(details(blake, "olga@other.test"), 404);
}

TEST_F(ServerTest, FeedbackIsBoundedInSizeAndPerHour) {
    // The hourly cap is lowered to three so the fourth accepted post hits it.
    m_server.reset();
    ServerOptions o = options();
    o.maxFeedbackPerHour = 3;
    startServer(o);
    const std::string blake = signIn(kBlake);
    auto feedback = [](const QString &comment, const QString &context = QString()) {
        return text(QJsonObject{
            {"product", "HalvoraVantrelPlus"},
            {"version", "1.0.0.1"},
            {"platform",
             QJsonObject{{"os", "windows"}, {"version", "10"}, {"architecture", "x86_64"}}},
            {"session", QJsonValue::Null},
            {"flow", "GeneralFeedback"},
            {"context", context},
            {"experience", 4},
            {"comment", comment}});
    };
    // A 10001-character comment and a 1001-character context are each 400; posts refused this way
    // do not count toward the cap.
    EXPECT_EQ(call("POST", "/api/v1/feedback", blake, feedback(QString(10001, 'x'))), 400);
    EXPECT_EQ(call("POST", "/api/v1/feedback", blake, feedback("", QString(1001, 'x'))), 400);
    // 10000 copies of U+00E9 are 20000 bytes in UTF-8 yet accepted, so the length limit counts
    // characters, not bytes; with the next two this makes three accepted posts, so the fourth gets
    // 429.
    EXPECT_EQ(call("POST", "/api/v1/feedback", blake, feedback(QString(10000, QChar(0xE9)))), 200);
    EXPECT_EQ(call("POST", "/api/v1/feedback", blake, feedback("two")), 200);
    EXPECT_EQ(call("POST", "/api/v1/feedback", blake, feedback("three")), 200);
    EXPECT_EQ(call("POST", "/api/v1/feedback", blake, feedback("four")), 429);
    EXPECT_EQ(call("POST", "/api/v1/feedback", signIn(kCasey), feedback("mine")), 200)
        << "the cap is per user";
}
