/*
 * Tests the in-memory session store and the JWT payload decoder. Store calls return tasks that
 * awaitTask runs to completion. The store test walks one key through missing, saved, overwritten
 * and deleted, then shows lists kept apart from strings. The decoder tests feed three-part tokens
 * and check either the claims or the FormatError message.
 */
#include "api/in_memory_session_storage.h"
#include "api/jwt_payload.h"
#include "common/await_task.h"
#include "exceptions/halvora_exception.h"

#include <gtest/gtest.h>

TEST(InMemorySessionStorageTest, StoresReplacesAndDeletes) {
    InMemorySessionStorage store;
    EXPECT_FALSE(awaitTask(store.get(QStringLiteral("token"))).has_value());
    awaitTask(store.save(QStringLiteral("token"), QStringLiteral("a")));
    awaitTask(store.save(QStringLiteral("token"), QStringLiteral("b")));
    EXPECT_EQ(awaitTask(store.get(QStringLiteral("token"))), QStringLiteral("b"));
    awaitTask(store.deleteKey(QStringLiteral("token")));
    // Deleting a key that was never stored is expected to complete without throwing.
    awaitTask(store.deleteKey(QStringLiteral("never-stored")));
    EXPECT_FALSE(awaitTask(store.get(QStringLiteral("token"))).has_value());

    // Strings and lists live in separate maps.
    awaitTask(store.saveList(QStringLiteral("org_permissions"), {QStringLiteral("create_nolt")}));
    EXPECT_FALSE(awaitTask(store.get(QStringLiteral("org_permissions"))).has_value());
    EXPECT_EQ(awaitTask(store.getList(QStringLiteral("org_permissions"))),
              QStringList{QStringLiteral("create_nolt")});
}

TEST(JwtPayloadTest, DecodesBase64UrlWithoutPadding) {
    // {"UserId":"ana@example.org","FirstName":"Ána"} in base64url, padding stripped.
    const QByteArray payload =
        QByteArray(R"({"UserId":"ana@example.org","FirstName":"Ána"})")
            .toBase64(QByteArray::Base64UrlEncoding | QByteArray::OmitTrailingEquals);
    // Only the middle part is built from the claims above.
    const QJsonObject claims = decodeJwtPayload(
        QStringLiteral("eyJhbGciOiJIUzI1NiJ9.%1.sig").arg(QString::fromLatin1(payload)));
    EXPECT_EQ(claims.value(QStringLiteral("UserId")).toString(), QStringLiteral("ana@example.org"));
    EXPECT_EQ(claims.value(QStringLiteral("FirstName")).toString(), QStringLiteral("Ána"));
}

// Any part count other than three gives "Invalid token"; three parts whose middle does not decode
// to a JSON object give "Invalid payload".
TEST(JwtPayloadTest, RejectsMalformedTokens) {
    const struct {
        const char *token;
        const char *error;
    } cases[] = {{"", "Invalid token"},
                 {"a.b", "Invalid token"},
                 {"a.b.c.d", "Invalid token"},
                 {"a.!!!.c", "Invalid payload"},
                 {"a.WzFd.c", "Invalid payload"}, // [1]: JSON, but not an object
                 {"a.bm90IGpzb24.c", "Invalid payload"}};
    for (const auto &c : cases) {
        try {
            decodeJwtPayload(QString::fromLatin1(c.token));
            ADD_FAILURE() << "accepted " << c.token;
        } catch (const FormatError &e) {
            EXPECT_STREQ(e.what(), c.error) << c.token;
        }
    }
}
