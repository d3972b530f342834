/*
 * Tests the server's fault-injection endpoints, /__faults and /__events, which answer 404 unless
 * testFaults is set. A rule posted to /__faults matches a path prefix and optionally a method, and
 * sets a status and body, a malformed body, a cut after some bytes, or a delay. With count, a rule
 * applies only to that many matching requests, and DELETE removes every rule. /__events stores
 * given events and generated ones for a Nolt.
 */
#include "server_fixture.h"

#include <QSet>

class FaultTest : public ServerTest {
protected:
    // -1 means no answer came, which keeps it apart from any HTTP status.
    int addRule(const std::string &rule) {
        auto res = client()->Post("/__faults", rule, "application/json");
        return res ? res->status : -1;
    }
};

TEST_F(FaultTest, PlannedAnswersApplyToTheNextMatchingRequestsOnly) {
    const std::string token = signIn(kAdmin);
    // With count 2 the sequence is owned 503, shared 200, owned 503, owned 200, so a request to
    // another path does not use up the count.
    ASSERT_EQ(addRule("{\"path\": \"/api/v1/nolts/owned\", \"count\": 2, \"status\": 503, "
                      "\"body\": \"busy\"}"),
              200);
    std::string answer;
    EXPECT_EQ(call("GET", "/api/v1/nolts/owned", token, {}, &answer), 503);
    EXPECT_EQ(answer, "busy");
    EXPECT_EQ(call("GET", "/api/v1/nolts/shared", token), 200) << "another path";
    EXPECT_EQ(call("GET", "/api/v1/nolts/owned", token), 503);
    EXPECT_EQ(call("GET", "/api/v1/nolts/owned", token), 200);

    // The status stays 200, but the body parses to an empty result.
    ASSERT_EQ(addRule("{\"path\": \"/api/v1/orgs\", \"malformed\": true}"), 200);
    EXPECT_EQ(call("GET", "/api/v1/orgs?skip=0&limit=50", token, {}, &answer), 200);
    EXPECT_TRUE(parse(answer).isEmpty());

    // The connection is cut after 10 bytes of the answer, so httplib returns no result.
    ASSERT_EQ(addRule("{\"path\": \"/api/v1/orgs\", \"drop_after_bytes\": 10}"), 200);
    auto res = client()->Get("/api/v1/orgs?skip=0&limit=50", auth(token));
    EXPECT_FALSE(res) << "the connection is cut before the answer is complete";

    // The rule is limited to GET, and the call must take at least the 300 ms delay.
    ASSERT_EQ(addRule("{\"path\": \"/api/v1/orgs\", \"method\": \"GET\", \"delay_ms\": 300}"), 200);
    const auto start = std::chrono::steady_clock::now();
    EXPECT_EQ(call("GET", "/api/v1/orgs?skip=0&limit=50", token), 200);
    EXPECT_GE(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(300));

    // A rule with only a path is refused 400, as is one with the unknown key "colour".
    EXPECT_EQ(addRule("{\"path\": \"/x\"}"), 400) << "a rule that does nothing";
    EXPECT_EQ(addRule("{\"path\": \"/x\", \"status\": 503, \"colour\": 1}"), 400);
    // A catch-all 500 on the /api prefix is added so that the DELETE can be shown to clear it:
    // afterwards owned answers 200.
    ASSERT_EQ(addRule("{\"path\": \"/api\", \"status\": 500}"), 200);
    EXPECT_EQ(client()->Delete("/__faults")->status, 200);
    EXPECT_EQ(call("GET", "/api/v1/nolts/owned", token), 200);
}

TEST_F(FaultTest, ControlEndpointExistsOnlyWhenAskedFor) {
    m_server.reset();
    ServerOptions o = options();
    o.testFaults = false;
    startServer(o);
    EXPECT_EQ(addRule("{\"path\": \"/api\", \"status\": 500}"), 404);
}

// The rule answers 500 without reading the body and sends Connection: close, so the kept-alive
// client opens a new connection and the next GET gets 200.
TEST_F(FaultTest, AStandInAnswerToARequestWithABodyEndsItsConnection) {
    const std::string token = signIn(kAdmin);
    ASSERT_EQ(addRule("{\"path\": \"/api/v1/orgs/demo/users/\", \"method\": \"PUT\", "
                      "\"status\": 500}"),
              200);
    // One client that keeps its connection: the unread body of the refused request must not be
    // taken for the start of the next request.
    auto keeping = client();
    keeping->set_keep_alive(true);
    const std::string body = "{\"permissions\": [], \"send_invite\": false}";
    auto refused = keeping->Put("/api/v1/orgs/demo/users/kept%40example.org", auth(token), body,
                                "application/json");
    ASSERT_TRUE(refused);
    EXPECT_EQ(refused->status, 500);
    EXPECT_EQ(refused->get_header_value("Connection"), "close");
    auto next = keeping->Get("/api/v1/orgs/demo/users", auth(token));
    ASSERT_TRUE(next);
    EXPECT_EQ(next->status, 200);
}

TEST_F(FaultTest, BulkEventsAreStoredAsGivenOrGeneratedAndOnlyWithFaults) {
    const std::string token = signIn(kAdmin);
    const std::string nolt = "demo.00000000000000000000000000000b01";
    ASSERT_EQ(call("POST", "/api/v1/nolts/register", token, text(registration(nolt, kAdmin, {}))),
              200);
    const std::string body =
        "{\"nolt_id\": \"" + nolt +
        "\", \"events\": [{\"event_id\": \"e1\", \"timestamp\": \"2023-05-01T00:00:00Z\", "
        "\"message\": \"<b>x</b>\", \"severity\": \"Warning\", \"event_type\": \"KeyAccess\", "
        "\"user_id\": null, \"location\": {\"city_name\": \"Lima\", \"latitude\": -12.05, "
        "\"longitude\": -77.04}}], \"generate\": {\"count\": 120, \"seed\": 7, \"spread\": "
        "\"cities\"}}";
    // One given event plus 120 generated gives 121 added.
    auto res = client()->Post("/__events", body, "application/json");
    ASSERT_TRUE(res);
    ASSERT_EQ(res->status, 200);
    EXPECT_EQ(parse(res->body)["added"].toInt(), 121);

    QJsonArray events;
    // Pages of 100 are fetched until one is empty: 123 events come as 100, 23 and then 0.
    for (int skip = 0;; skip += 100) {
        const QJsonArray page = getObject("/api/v1/nolts/" + nolt +
                                              "/events?skip=" + std::to_string(skip) + "&limit=100",
                                          token)["data"]
                                    .toArray();
        if (page.isEmpty())
            break;
        for (const QJsonValue &event : page)
            events.append(event);
    }
    // Registration's own two events, the given one, the generated ones.
    ASSERT_EQ(events.size(), 2 + 121);
    // Index 2 follows registration's two events. The message's HTML, the null user_id and the
    // latitude must all come back unchanged.
    const QJsonObject given = events[2].toObject();
    EXPECT_EQ(given["event_id"].toString(), QStringLiteral("e1"));
    EXPECT_EQ(given["message"].toString(), QStringLiteral("<b>x</b>"));
    EXPECT_EQ(given["severity"].toString(), QStringLiteral("Warning"));
    EXPECT_TRUE(given["user_id"].isNull());
    EXPECT_DOUBLE_EQ(given["location"].toObject()["latitude"].toDouble(), -12.05);
    QSet<QString> cities;
    for (qsizetype i = 3; i < events.size(); ++i)
        cities.insert(events[i].toObject()["location"].toObject()["city_name"].toString());
    // Spread "cities" places the generated events in exactly these five cities, with timestamps
    // that start at 2024-01-01T00:00.
    EXPECT_EQ(cities, (QSet<QString>{"Budapest", "Madrid", "New York", "Tokyo", "Sydney"}));
    EXPECT_EQ(events[3].toObject()["timestamp"].toString().left(16),
              QStringLiteral("2024-01-01T00:00"));

    // A negative count is refused 400, and the same body that succeeded above gets 404 once
    // testFaults is off.
    EXPECT_EQ(client()
                  ->Post("/__events", "{\"nolt_id\": \"x\", \"generate\": {\"count\": -1}}",
                         "application/json")
                  ->status,
              400);
    m_server.reset();
    ServerOptions o = options();
    o.testFaults = false;
    startServer(o);
    EXPECT_EQ(client()->Post("/__events", body, "application/json")->status, 404);
}
