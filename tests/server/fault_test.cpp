#include "server_fixture.h"

class FaultTest : public ServerTest {
protected:
    int addRule(const std::string &rule) {
        auto res = client()->Post("/__faults", rule, "application/json");
        return res ? res->status : -1;
    }
};

TEST_F(FaultTest, PlannedAnswersApplyToTheNextMatchingRequestsOnly) {
    const std::string token = signIn(kAdmin);
    ASSERT_EQ(addRule("{\"path\": \"/api/v1/nolts/owned\", \"count\": 2, \"status\": 503, "
                      "\"body\": \"busy\"}"),
              200);
    std::string answer;
    EXPECT_EQ(call("GET", "/api/v1/nolts/owned", token, {}, &answer), 503);
    EXPECT_EQ(answer, "busy");
    EXPECT_EQ(call("GET", "/api/v1/nolts/shared", token), 200) << "another path";
    EXPECT_EQ(call("GET", "/api/v1/nolts/owned", token), 503);
    EXPECT_EQ(call("GET", "/api/v1/nolts/owned", token), 200);

    ASSERT_EQ(addRule("{\"path\": \"/api/v1/orgs\", \"malformed\": true}"), 200);
    EXPECT_EQ(call("GET", "/api/v1/orgs?skip=0&limit=50", token, {}, &answer), 200);
    EXPECT_TRUE(parse(answer).isEmpty());

    ASSERT_EQ(addRule("{\"path\": \"/api/v1/orgs\", \"drop_after_bytes\": 10}"), 200);
    auto res = client()->Get("/api/v1/orgs?skip=0&limit=50", auth(token));
    EXPECT_FALSE(res) << "the connection is cut before the answer is complete";

    ASSERT_EQ(addRule("{\"path\": \"/api/v1/orgs\", \"method\": \"GET\", \"delay_ms\": 300}"), 200);
    const auto start = std::chrono::steady_clock::now();
    EXPECT_EQ(call("GET", "/api/v1/orgs?skip=0&limit=50", token), 200);
    EXPECT_GE(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(300));

    EXPECT_EQ(addRule("{\"path\": \"/x\"}"), 400) << "a rule that does nothing";
    EXPECT_EQ(addRule("{\"path\": \"/x\", \"status\": 503, \"colour\": 1}"), 400);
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
