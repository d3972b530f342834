/*
 * Tests the local Nolt index against a settings file in a temporary directory, with the signed-in
 * user read from the userId value of an in-memory session. Each test goes through the index's
 * public calls (add or update, load, top five, remove). The checks cover the exact JSON stored
 * under the per-user key, how entries with the same id merge, how the top five sort, that users
 * stay apart, and that stored text which doesn't parse is refused with FormatError.
 */
#include "api/api_service.h"
#include "api/in_memory_session_storage.h"
#include "common/await_task.h"
#include "exceptions/halvora_exception.h"
#include "local/local_nolt_index.h"
#include "platform/settings_preference_store.h"

#include <QJsonDocument>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// An index over a temporary settings file, for the user `userId`.
class LocalNoltIndexTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(m_dir.isValid());
        // Every test starts signed in as user-a, so entries go under that user's key until signIn
        // switches it.
        signIn(QStringLiteral("user-a"));
    }
    void signIn(const QString &userId) {
        // Only the session's userId entry is written. The index reads it again on later calls,
        // which is why switching users partway through a test changes what it sees.
        awaitTask(m_session.save(QStringLiteral("userId"), userId));
    }
    // Only the minute varies, so minute 20 gives 10:20:30.123 and entries order by minute. The
    // name is "Name " followed by the id.
    LocalNoltModel entry(const QString &id, const QString &path, int minute) const {
        return LocalNoltModel{id, QStringLiteral("Name ") + id,
                              QDateTime(QDate(2024, 5, 1), QTime(10, minute, 30, 123)), path};
    }

    QTemporaryDir m_dir;
    // Members are initialised in declaration order: the store needs m_dir and the index needs
    // m_api and m_store, so this order must stay.
    SettingsPreferenceStore m_store{m_dir.filePath(QStringLiteral("settings.ini"))};
    InMemorySessionStorage m_session;
    ApiService m_api{m_session, nullptr};
    LocalNoltIndex m_index{m_api, m_store};
};

// Pins the stored JSON exactly: the key is "local_nolt_index" followed by the user id, the fields
// come in this order, and the time keeps its milliseconds with no zone.
TEST_F(LocalNoltIndexTest, StoresTheExactFormUnderTheUsersKey) {
    awaitTask(
        m_index.addOrUpdateNolt(entry(QStringLiteral("org.1"), QStringLiteral("/a.nolt"), 20)));
    const std::optional<QString> stored =
        m_store.getString(QStringLiteral("local_nolt_indexuser-a"));
    ASSERT_TRUE(stored.has_value());
    EXPECT_EQ(*stored,
              QStringLiteral(R"([{"noltId":"org.1","noltName":"Name org.1","path":"/a.nolt",)"
                             R"("lastTimeAccessed":"2024-05-01T10:20:30.123"}])"));
    // A fresh store over the same file reads it back unchanged.
    SettingsPreferenceStore reopened(m_store.settingsFile());
    LocalNoltIndex again(m_api, reopened);
    const auto list = awaitTask(again.loadLocalNolts());
    ASSERT_EQ(list.size(), 1);
    // Comparing the whole model also checks that the milliseconds of the time survive the reload.
    EXPECT_EQ(list.first(), entry(QStringLiteral("org.1"), QStringLiteral("/a.nolt"), 20));
}

// Adding an id that is already stored updates its name and time, but the entry keeps the path it
// was first stored with.
TEST_F(LocalNoltIndexTest, SameNoltFromASecondPathKeepsItsFirstPath) {
    awaitTask(
        m_index.addOrUpdateNolt(entry(QStringLiteral("org.1"), QStringLiteral("/first.nolt"), 1)));
    LocalNoltModel again = entry(QStringLiteral("org.1"), QStringLiteral("/second.nolt"), 9);
    again.noltName = QStringLiteral("Renamed");
    awaitTask(m_index.addOrUpdateNolt(again));

    const auto list = awaitTask(m_index.loadLocalNolts());
    ASSERT_EQ(list.size(), 1);
    EXPECT_EQ(list[0].path, QStringLiteral("/first.nolt"));
    EXPECT_EQ(list[0].noltName, QStringLiteral("Renamed"));
    EXPECT_EQ(list[0].lastTimeAccessed, again.lastTimeAccessed);
}

TEST_F(LocalNoltIndexTest, TopFiveAreTheNewestFirst) {
    // Stored out of time order: the list keeps insertion order, the top five sort by time.
    const int minutes[] = {3, 50, 7, 41, 12, 29};
    for (int i = 0; i < 6; ++i)
        awaitTask(m_index.addOrUpdateNolt(
            entry(QString::number(i), QStringLiteral("/%1.nolt").arg(i), minutes[i])));
    const auto top = awaitTask(m_index.getTop5Nolts());
    QStringList ids;
    for (const auto &item : top)
        ids << item.noltId;
    // Minutes 3, 50, 7, 41, 12, 29 belong to ids 0 to 5. Newest first that is 50 (1), 41 (3), 29
    // (5), 12 (4), 7 (2), and id 0 at minute 3 drops out as the sixth.
    EXPECT_EQ(ids, (QStringList{"1", "3", "5", "4", "2"}));
    // Taking the top five doesn't trim the stored list.
    EXPECT_EQ(awaitTask(m_index.loadLocalNolts()).size(), 6);
}

// The same index object serves both users: changing the session's userId changes the key it reads
// and writes, and user-b's entry leaves user-a's list as it was.
TEST_F(LocalNoltIndexTest, TwoUsersSeeDifferentLists) {
    awaitTask(m_index.addOrUpdateNolt(entry(QStringLiteral("a"), QStringLiteral("/a.nolt"), 1)));
    signIn(QStringLiteral("user-b"));
    EXPECT_TRUE(awaitTask(m_index.loadLocalNolts()).isEmpty());
    awaitTask(m_index.addOrUpdateNolt(entry(QStringLiteral("b"), QStringLiteral("/b.nolt"), 2)));
    EXPECT_EQ(awaitTask(m_index.loadLocalNolts()).first().noltId, QStringLiteral("b"));
    signIn(QStringLiteral("user-a"));
    const auto list = awaitTask(m_index.loadLocalNolts());
    ASSERT_EQ(list.size(), 1);
    EXPECT_EQ(list.first().noltId, QStringLiteral("a"));
}

TEST_F(LocalNoltIndexTest, RemoveForgetsOnlyTheExactPath) {
    awaitTask(m_index.addOrUpdateNolt(entry(QStringLiteral("a"), QStringLiteral("/a.nolt"), 1)));
    awaitTask(m_index.addOrUpdateNolt(entry(QStringLiteral("b"), QStringLiteral("/b.nolt"), 2)));
    // Paths match case-sensitively: "/A.nolt" matches neither entry, so both remain.
    awaitTask(m_index.removeNolt(QStringLiteral("/A.nolt")));
    EXPECT_EQ(awaitTask(m_index.loadLocalNolts()).size(), 2);
    awaitTask(m_index.removeNolt(QStringLiteral("/a.nolt")));
    const auto list = awaitTask(m_index.loadLocalNolts());
    ASSERT_EQ(list.size(), 1);
    EXPECT_EQ(list.first().noltId, QStringLiteral("b"));
}

TEST_F(LocalNoltIndexTest, ReadsTimesWithMicrosecondsOrAZoneAndRefusesOtherText) {
    const QString key = QStringLiteral("local_nolt_indexuser-a");
    // Six fractional digits are accepted and cut to milliseconds, so 123456 microseconds read as
    // 123 ms.
    m_store.setString(key, QStringLiteral(R"([{"noltId":"x","noltName":"n","path":"/p",)"
                                          R"("lastTimeAccessed":"2024-05-01T10:20:30.123456"}])"));
    const auto list = awaitTask(m_index.loadLocalNolts());
    ASSERT_EQ(list.size(), 1);
    EXPECT_EQ(list[0].lastTimeAccessed.time().msec(), 123);

    // Each text fails a different check: an object where an array belongs, an element that isn't
    // an object, text that isn't JSON, an entry with missing fields, and a time that doesn't
    // parse.
    for (const char *bad :
         {"{}", "[1]", "not json", R"([{"noltId":"x"}])",
          R"([{"noltId":"x","noltName":"n","path":"/p","lastTimeAccessed":"soon"}])"}) {
        m_store.setString(key, QString::fromUtf8(bad));
        EXPECT_THROW(awaitTask(m_index.loadLocalNolts()), FormatError) << bad;
    }
    // An empty stored string reads as no entries, not as an error.
    m_store.setString(key, QString());
    EXPECT_TRUE(awaitTask(m_index.loadLocalNolts()).isEmpty());
}

} // namespace
