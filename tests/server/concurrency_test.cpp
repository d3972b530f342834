// Requests do not wait for each other's database work: reads go on while a write waits.
#include <future>

#include <sqlite3.h>

#include "server_fixture.h"

TEST_F(ServerTest, ReadsAreAnsweredWhileAWriteWaitsForTheDatabase) {
    const std::string owner = signIn(kAdmin);
    const std::string nolt = "demo.66666666666666666666666666666666";
    ASSERT_EQ(call("POST", "/api/v1/nolts/register", owner, text(registration(nolt, kAdmin, {}))),
              200);
    // Another program holds the database's write lock.
    sqlite3 *db = nullptr;
    ASSERT_EQ(sqlite3_open((m_dir.path().toStdString() + "/halvora.db").c_str(), &db), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(db, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);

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
    sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
    sqlite3_close(db);
    EXPECT_EQ(writing.get(), 200);
}
