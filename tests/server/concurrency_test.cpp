// Requests do not wait for each other's database work: reads go on while a write waits.
#include <future>

#include "server_fixture.h"

TEST_F(ServerTest, ReadsAreAnsweredWhileAWriteWaitsForTheDatabase) {
    const std::string owner = signIn(kAdmin);
    const std::string nolt = "demo.66666666666666666666666666666666";
    ASSERT_EQ(call("POST", "/api/v1/nolts/register", owner, text(registration(nolt, kAdmin, {}))),
              200);
    // Another program holds the database's write lock (on PostgreSQL: of the events).
    const auto db = openServerDatabase();
    db->execute(onPostgres() ? "BEGIN; LOCK TABLE events IN EXCLUSIVE MODE" : "BEGIN IMMEDIATE");

    // Reading the details records an event: that request waits for the lock.
    auto writing =
        std::async(std::launch::async, [&] { return call("GET", "/api/v1/nolts/" + nolt, owner); });
    // Reads, of the same Nolt and of the catalogue, are answered meanwhile.
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(call("GET", "/api/v1/nolts/owned?skip=0&limit=5", owner), 200);
        EXPECT_EQ(call("GET", "/api/v1/nolts/" + nolt + "/owners", owner), 200);
    }
    EXPECT_EQ(writing.wait_for(std::chrono::seconds(0)), std::future_status::timeout)
        << "the write went through while the lock was held";
    db->execute("COMMIT");
    EXPECT_EQ(writing.get(), 200);
}
