// The user form against a local fake server, whose answers the reference server never gives (a
// fourth permission, markup in a name) and which records every request body as sent.
#include "users_page_support.h"

#include "api/api_service.h"
#include "api/in_memory_session_storage.h"
#include "common/await_task.h"
#include "common/fake_http_server.h"

#include <QJsonDocument>
#include <QJsonObject>

namespace {

// The first member holds mac_customization, a permission the form offers no box for; later tests
// expect it to survive a save. The three members cover the registered, invited and neither states.
const QByteArray kMembers = R"([
  {"user_id":"reg@example.org","first_name":"Rita","last_name":"Reg","is_registered":true,
   "is_invited":false,"permissions":["create_nolt","mac_customization"]},
  {"user_id":"inv@example.org","first_name":"","last_name":"","is_registered":false,
   "is_invited":true,"permissions":["list_org_nolts"]},
  {"user_id":"mark@example.org","first_name":"<b>Bold</b>","last_name":"<i>x</i>",
   "is_registered":false,"is_invited":false,"permissions":[]}])";

class UsersFormTest : public UsersPageFixture {
protected:
    // The token and org id are saved before navigating because the page's requests use them; org1
    // therefore appears in every PUT path. The wait for three rows makes each test start from a
    // loaded table.
    void SetUp() override {
        UsersPageFixture::SetUp();
        ASSERT_TRUE(m_server.listen());
        auto &registry = ServiceRegistry::instance();
        auto &session = registry.get<SessionStorage>();
        awaitTask(session.save(QStringLiteral("token"), QStringLiteral("token-1")));
        awaitTask(session.save(QStringLiteral("orgId"), QStringLiteral("org1")));
        registry.get<ApiService>().setServerUrl(m_server.url());
        go(QStringLiteral("/manage-users"));
        ASSERT_TRUE(waitForRows(3));
    }

    // The body of the one PUT sent, as JSON, and its path.
    QJsonObject onlyPut(QByteArray *path = nullptr) {
        // Records a failure unless exactly one PUT was sent, and returns an empty object when
        // there was none. The path is written only when a pointer is given.
        const auto puts = m_server.requests("PUT");
        EXPECT_EQ(puts.size(), 1);
        if (puts.isEmpty())
            return {};
        if (path)
            *path = puts.first().path;
        return QJsonDocument::fromJson(puts.first().body).object();
    }
    // Waits up to 10 seconds for exactly count PUT requests to have been recorded.
    bool waitForPuts(int count) {
        return QTest::qWaitFor([&] { return m_server.requests("PUT").size() == count; }, 10000);
    }

    // Every PUT gets 200 with an empty body. Any other request gets the member list, so a reload
    // after saving shows the same three members.
    FakeHttpServer m_server{[](const FakeHttpServer::Request &request) -> FakeHttpServer::Answer {
        if (request.method == "PUT")
            return {200, {}};
        return {200, kMembers};
    }};
};

struct InviteCase {
    const char *name;
    const char *editing; // the member to edit; empty for a new user
    // boxShown is whether the invite box is visible, tickBox whether the test ticks it, and sent
    // the expected send_invite value.
    bool boxShown;
    bool tickBox;
    bool sent;
};

class SendInvite : public UsersFormTest, public ::testing::WithParamInterface<InviteCase> {};

} // namespace

TEST_P(SendInvite, BoxShownAndSentOnlyForNewOrUnregisteredUsers) {
    const InviteCase c = GetParam();
    const QString editing = QString::fromLatin1(c.editing);
    // A new user needs an address typed. An existing member's id is shown read-only and cannot be
    // changed.
    if (editing.isEmpty()) {
        openAddForm();
        ASSERT_NE(form(), nullptr);
        EXPECT_EQ(form()->windowTitle(), QStringLiteral("Add User"));
        typeEmail(QStringLiteral("new@example.org"));
    } else {
        openEditForm(editing);
        ASSERT_NE(form(), nullptr);
        EXPECT_EQ(form()->windowTitle(), QStringLiteral("Edit User"));
        auto *email = inForm<QLineEdit>(QStringLiteral("userEmailField"));
        EXPECT_EQ(email->text(), editing);
        EXPECT_TRUE(email->isReadOnly());
    }
    auto *box = inForm<QCheckBox>(QStringLiteral("sendInviteCheckbox"));
    // A box that does not exist counts as not shown.
    EXPECT_EQ(box != nullptr && box->isVisible(), c.boxShown);
    if (box) {
        EXPECT_FALSE(box->isChecked());
        EXPECT_EQ(box->text(), QStringLiteral("Send Invite"));
    }
    if (c.tickBox)
        tick(QStringLiteral("sendInviteCheckbox"), true);
    pressSave();
    ASSERT_TRUE(waitForPuts(1));
    // send_invite follows the tick only where the box is offered; a registered member always sends
    // false.
    EXPECT_EQ(onlyPut().value(QStringLiteral("send_invite")).toBool(), c.sent);
    EXPECT_TRUE(QTest::qWaitFor([&] { return form() == nullptr; }, 5000));
}

INSTANTIATE_TEST_SUITE_P(
    Users, SendInvite,
    ::testing::Values(InviteCase{"newUser", "", true, true, true},
                      InviteCase{"newUserUnticked", "", true, false, false},
                      InviteCase{"invited", "inv@example.org", true, true, true},
                      InviteCase{"registered", "reg@example.org", false, false, false}),
    [](const auto &info) { return std::string(info.param.name); });

TEST_F(UsersFormTest, FormShowsThePermissionsWithSpacedNames) {
    openEditForm(QStringLiteral("reg@example.org"));
    ASSERT_NE(form(), nullptr);
    const struct {
        const char *name, *title;
        bool checked;
    } rows[] = {{"create_nolt", "Create NOLTs", true},
                {"manage_users", "Manage users", false},
                {"list_org_nolts", "See the organisation's NOLTs", false}};
    for (const auto &row : rows) {
        auto *box = inForm<QCheckBox>(QStringLiteral("permission_") + QLatin1String(row.name));
        ASSERT_NE(box, nullptr) << row.name;
        EXPECT_EQ(box->text(), QString::fromLatin1(row.title));
        EXPECT_EQ(box->isChecked(), row.checked) << row.name;
    }
    EXPECT_EQ(inForm<QLabel>(QStringLiteral("permissionsHeading"))->text(),
              QStringLiteral("Permissions"));
    // The form's scroll area must stay within 500 px wide.
    EXPECT_LE(form()->findChild<QWidget *>(QStringLiteral("userFormScroll"))->width(), 500);
}

TEST_F(UsersFormTest, ANewUserWithNothingTickedAndAPaddedAddress) {
    openAddForm();
    typeEmail(QStringLiteral("  new.person@example.org \t"));
    pressSave();
    ASSERT_TRUE(waitForPuts(1));
    QByteArray path;
    const QJsonObject body = onlyPut(&path);
    EXPECT_EQ(path, QByteArray("/api/v1/orgs/org1/users/new.person%40example.org"));
    EXPECT_EQ(QJsonDocument(body).toJson(QJsonDocument::Compact),
              QByteArray(R"({"permissions":[],"send_invite":false})"));
}

TEST_F(UsersFormTest, PermissionsTheFormDoesNotOfferAreKept) {
    openEditForm(QStringLiteral("reg@example.org"));
    tick(QStringLiteral("permission_create_nolt"), false);
    tick(QStringLiteral("permission_manage_users"), true);
    pressSave();
    ASSERT_TRUE(waitForPuts(1));
    QByteArray path;
    const QJsonObject body = onlyPut(&path);
    EXPECT_EQ(path, QByteArray("/api/v1/orgs/org1/users/reg%40example.org"));
    // The form's ticked permissions come first, then the member's permission the form does not
    // offer. Unticked create_nolt is dropped.
    EXPECT_EQ(
        QJsonDocument(body).toJson(QJsonDocument::Compact),
        QByteArray(R"({"permissions":["manage_users","mac_customization"],"send_invite":false})"));
}

TEST_F(UsersFormTest, AddressesThatAreRefusedSendNothingAndKeepTheForm) {
    // Empty and whitespace-only input share the required message; text without an address form
    // gets the validity message. A refused save leaves the form open, so one form serves all
    // cases.
    const struct {
        const char *typed, *message;
    } cases[] = {{"", "User email is required"},
                 {"   ", "User email is required"},
                 {"not-an-address", "Enter a valid email address"}};
    openAddForm();
    for (const auto &c : cases) {
        SCOPED_TRACE(c.typed);
        typeEmail(QString::fromLatin1(c.typed));
        pressSave();
        settle();
        ASSERT_NE(form(), nullptr);
        auto *error = inForm<QLabel>(QStringLiteral("userEmailError"));
        EXPECT_TRUE(error->isVisible());
        EXPECT_EQ(error->text(), QString::fromLatin1(c.message));
    }
    EXPECT_TRUE(m_server.requests("PUT").isEmpty());
}

TEST_F(UsersFormTest, EscapeAndAClickOutsideCloseWithoutSavingEnterSaves) {
    openAddForm();
    typeEmail(QStringLiteral("esc@example.org"));
    // Escape closes the form without saving.
    QTest::keyClick(inForm<QLineEdit>(QStringLiteral("userEmailField")), Qt::Key_Escape);
    settle();
    EXPECT_EQ(form(), nullptr);

    openAddForm();
    typeEmail(QStringLiteral("outside@example.org"));
    // A click on the page title, outside the form, also closes it without saving.
    QTest::mouseClick(find<QWidget>(QStringLiteral("usersPageTitle")), Qt::LeftButton);
    settle();
    EXPECT_EQ(form(), nullptr);
    EXPECT_TRUE(m_server.requests("PUT").isEmpty());

    openAddForm();
    typeEmail(QStringLiteral("enter@example.org"));
    // Return in the email field saves, so exactly one PUT for this address is expected.
    QTest::keyClick(inForm<QLineEdit>(QStringLiteral("userEmailField")), Qt::Key_Return);
    ASSERT_TRUE(waitForPuts(1));
    EXPECT_TRUE(m_server.requests("PUT").first().path.endsWith("enter%40example.org"));
}

TEST_F(UsersFormTest, AddingAnExistingMemberAsksFirstThenEditsThatMember) {
    openAddForm();
    // After trimming and lowercasing, this matches an existing member, and the question shows the
    // normalised id.
    typeEmail(QStringLiteral("  REG@Example.org "));
    tick(QStringLiteral("permission_list_org_nolts"), true);
    tick(QStringLiteral("sendInviteCheckbox"), true);
    pressSave();
    ASSERT_TRUE(waitForDialog(QStringLiteral("confirmationDialog")));
    EXPECT_EQ(dialogText(QStringLiteral("confirmationDialog")),
              QStringLiteral("reg@example.org is already a member of the organization. Replace "
                             "their permissions with the ones you selected?"));
    // "No" sends nothing and keeps the form with the text exactly as typed.
    press(QStringLiteral("confirmationDialog"), QStringLiteral("confirmationNoButton"));
    EXPECT_TRUE(m_server.requests("PUT").isEmpty());
    ASSERT_NE(form(), nullptr); // still open with what was typed
    EXPECT_EQ(inForm<QLineEdit>(QStringLiteral("userEmailField"))->text(),
              QStringLiteral("  REG@Example.org "));

    pressSave();
    ASSERT_TRUE(waitForDialog(QStringLiteral("confirmationDialog")));
    press(QStringLiteral("confirmationDialog"), QStringLiteral("confirmationYesButton"));
    ASSERT_TRUE(waitForPuts(1));
    QByteArray path;
    const QJsonObject body = onlyPut(&path);
    // The member's own id, the kept permission, and no invitation for a registered user.
    EXPECT_EQ(path, QByteArray("/api/v1/orgs/org1/users/reg%40example.org"));
    EXPECT_EQ(QJsonDocument(body).toJson(QJsonDocument::Compact),
              QByteArray(
                  R"({"permissions":["list_org_nolts","mac_customization"],"send_invite":false})"));
}

TEST_F(UsersFormTest, NamesWithMarkupAreShownAsTyped) {
    // Names are shown as plain text, not rendered. The cell holds first and last name joined by a
    // space, a newline, then the id; a member with empty names shows only the id. Status is
    // Registered, Invited, or "Status unknown" when neither flag is set.
    const int row = rowOf(QStringLiteral("mark@example.org"));
    ASSERT_GE(row, 0);
    EXPECT_EQ(cell(row, UsersTableModel::NameColumn),
              QStringLiteral("<b>Bold</b> <i>x</i>\nmark@example.org"));
    EXPECT_EQ(cell(row, UsersTableModel::StatusColumn), QStringLiteral("Status unknown"));
    EXPECT_EQ(cell(rowOf(QStringLiteral("inv@example.org")), UsersTableModel::NameColumn),
              QStringLiteral("inv@example.org"));
    EXPECT_EQ(cell(rowOf(QStringLiteral("inv@example.org")), UsersTableModel::StatusColumn),
              QStringLiteral("Invited"));
    EXPECT_EQ(cell(rowOf(QStringLiteral("reg@example.org")), UsersTableModel::StatusColumn),
              QStringLiteral("Registered"));
}
