// The users page against the reference server (the demo organisation), signed in as the program
// signs in: the list, saving through the form, failures of the server, and the end of a session.
#include "server_shell_fixture.h"
#include "users_page_support.h"

#include "theme/app_theme.h"

#include <QHeaderView>
#include <QStackedWidget>

namespace {

// Two demo sign-ins used throughout. The admin's row lists "Manage users" among its permissions
// and the reader's row lists none, which is why only the admin can reach the list.
constexpr const char *kAdmin = "avery.admin@demo.halvora.test";
constexpr const char *kReader = "blake.reader@demo.halvora.test";

// Adds two helpers to the page fixture: one counts the requests the server logged, the other tells
// whether the page shows its empty state instead of rows.
class UsersPageTest : public ServerShellFixtureOn<UsersPageFixture> {
protected:
    // The requests the server logged since the last call with that method and path start.
    int logged(const QString &method, const QString &pathStart) {
        // Each call appends what takeLog() hands over to m_log and never clears it. The count
        // therefore covers every request taken during this test so far, not only the newest batch.
        // Every TEST_F gets a fresh fixture object, so m_log starts empty in each test.
        m_log += m_server->takeLog();
        int count = 0;
        // A match is a substring search for "METHOD path", so "PUT /api/v1/orgs/demo/users/"
        // counts a PUT to any member below that prefix. Each log line is counted at most once.
        for (const QString &line : m_log.split(QLatin1Char('\n')))
            if (line.contains(method + QLatin1Char(' ') + pathStart))
                ++count;
        return count;
    }

    // Gives false when there is no "usersBody" stack. Gives true only when the stack's current
    // page is the one named "noUsersFound".
    bool noUsersShown() {
        auto *body = find<QStackedWidget>(QStringLiteral("usersBody"));
        return body && body->currentWidget()->objectName() == QLatin1String("noUsersFound");
    }

    // Holds every log line taken so far, joined with newlines, so logged() can search it
    // repeatedly.
    QString m_log;
};

} // namespace

// Checks the table against the server's members: the name cell, the status wording for each kind
// of member, the permission text, the header labels and the header colour.
TEST_F(UsersPageTest, ListsTheOrganisationWithItsNameAndStatusRules) {
    signIn(kAdmin);
    // Two more members: one invited, one neither invited nor registered; neither has a name yet.
    awaitTask(api().addUser(QStringLiteral("ivy.invited@example.org"), {}, true));
    // The third argument decides between "Invited" and "Status unknown" in the expected rows
    // below.
    awaitTask(api().addUser(QStringLiteral("nora.none@example.org"), {}, false));
    go(QStringLiteral("/manage-users"));
    EXPECT_EQ(find<QLabel>(QStringLiteral("usersPageTitle"))->text(),
              QStringLiteral("Organization Users"));
    EXPECT_EQ(find<QPushButton>(QStringLiteral("addUserButton"))->text(),
              QStringLiteral("Add User"));
    // The page shows three members before the two additions (the other tests wait for 3 rows), so
    // five rows are expected. Only four of them are checked by id below.
    ASSERT_TRUE(waitForRows(5));
    const struct {
        const char *id, *name, *status, *permissions;
    } rows[] = {
        {kAdmin, "Avery Admin", "Registered",
         "Create NOLTs, Manage users, See the organisation's NOLTs"},
        {kReader, "Blake Reader", "Registered", ""},
        {"ivy.invited@example.org", "ivy.invited@example.org", "Invited", ""},
        {"nora.none@example.org", "nora.none@example.org", "Status unknown", ""},
    };
    for (const auto &row : rows) {
        // A negative index means the id is not in the model. The assert stops the loop before
        // cell() is called with it, and it names the missing id.
        const int index = rowOf(QString::fromLatin1(row.id));
        ASSERT_GE(index, 0) << row.id;
        // The name, and under it the address when the name is not the address itself.
        const QString name = QString::fromLatin1(row.name);
        const QString id = QString::fromLatin1(row.id);
        // For the admin the expected cell is "Avery Admin", a newline, then the address. For the
        // invited member the name equals the id, so the cell holds the address once, on one line.
        EXPECT_EQ(cell(index, UsersTableModel::NameColumn),
                  name == id ? name : name + QLatin1Char('\n') + id);
        EXPECT_EQ(cell(index, UsersTableModel::StatusColumn), QString::fromLatin1(row.status));
        EXPECT_EQ(cell(index, UsersTableModel::PermissionsColumn),
                  QString::fromLatin1(row.permissions));
    }
    QStringList headers;
    // The model must offer exactly ColumnCount headers, and together they must read as these four
    // labels.
    for (int column = 0; column < UsersTableModel::ColumnCount; ++column)
        headers << model()->headerData(column, Qt::Horizontal, Qt::DisplayRole).toString();
    EXPECT_EQ(headers, (QStringList{"Name", "Status", "Permissions", "Actions"}));
    // The headings wear the theme's surface, not the style's plain grey.
    QHeaderView *header = table()->horizontalHeader();
    // The pixel is taken four pixels in from the top-right corner of the grabbed header. It must
    // equal surfaceContainer of the scheme that ColorScheme::fromSeed builds from themeSeed() with
    // false as its second argument.
    const QImage heading = header->grab().toImage();
    EXPECT_EQ(heading.pixelColor(heading.width() - 4, 4),
              QColor(ColorScheme::fromSeed(themeSeed(), false).surfaceContainer.rgb()));
    // With rows present the stack must not be showing its empty page.
    EXPECT_FALSE(noUsersShown());
}

// Saves a new member through the add form. It checks that Save blocks repeated sends, that the
// address is normalised, and that the new row appears with the ticked permission.
TEST_F(UsersPageTest, AddingThroughTheFormSavesAndShowsTheNewMember) {
    signIn(kAdmin);
    go(QStringLiteral("/manage-users"));
    ASSERT_TRUE(waitForRows(3));
    // Save is held while the request runs: a second press sends nothing more.
    injectFault({{"path", "/api/v1/orgs/demo/users/"}, {"method", "PUT"}, {"delay_ms", 600}});
    openAddForm();
    typeEmail(QStringLiteral(" Dana.New@Example.org "));
    tick(QStringLiteral("permission_create_nolt"), true);
    pressSave();
    auto *save = inForm<QPushButton>(QStringLiteral("userFormSaveButton"));
    ASSERT_NE(save, nullptr);
    EXPECT_FALSE(save->isEnabled());
    // Both a click and Return in the email field are tried while the request runs. The log count
    // of exactly 1 at the end shows that neither sent a second PUT.
    QTest::mouseClick(save, Qt::LeftButton);
    QTest::keyClick(inForm<QLineEdit>(QStringLiteral("userEmailField")), Qt::Key_Return);
    // Four rows means the three existing members plus the new one, after the list is reloaded.
    ASSERT_TRUE(waitForRows(4));
    // The form closes once the save succeeds; the wait gives up after 5 seconds.
    EXPECT_TRUE(QTest::qWaitFor([&] { return form() == nullptr; }, 5000));
    const int row = rowOf(QStringLiteral("dana.new@example.org"));
    ASSERT_GE(row, 0);
    // Only the ticked permission is stored; no default permission is added.
    EXPECT_EQ(model()->users().at(row).permissions, QStringList{QStringLiteral("create_nolt")});
    EXPECT_EQ(logged(QStringLiteral("PUT"), QStringLiteral("/api/v1/orgs/demo/users/")), 1);
}

// Shows what happens when the server refuses a save, and when a save succeeds but the following
// reload fails.
TEST_F(UsersPageTest, ARefusedSaveShowsTheErrorKeepsTheListAndTheForm) {
    signIn(kAdmin);
    go(QStringLiteral("/manage-users"));
    ASSERT_TRUE(waitForRows(3));
    // Every PUT under the users path answers 500, so this save fails on the server side.
    injectFault({{"path", "/api/v1/orgs/demo/users/"}, {"method", "PUT"}, {"status", 500}});
    openAddForm();
    typeEmail(QStringLiteral("refused@example.org"));
    pressSave();
    ASSERT_TRUE(waitForDialog(QStringLiteral("okDialog")));
    EXPECT_EQ(shownDialog(QStringLiteral("okDialog"))->windowTitle(), QStringLiteral("Error"));
    EXPECT_EQ(dialogText(QStringLiteral("okDialog")),
              QStringLiteral("We are very sorry. There was a problem"));
    press(QStringLiteral("okDialog"), QStringLiteral("okDialogButton"));
    // After the error is dismissed, the list still has its three rows. The form stays open with
    // the typed address, and Save is usable again.
    EXPECT_EQ(model()->rowCount(), 3);
    ASSERT_NE(form(), nullptr);
    EXPECT_EQ(inForm<QLineEdit>(QStringLiteral("userEmailField"))->text(),
              QStringLiteral("refused@example.org"));
    EXPECT_TRUE(inForm<QPushButton>(QStringLiteral("userFormSaveButton"))->isEnabled());

    // The same form then saves; this time the list cannot be fetched again afterwards.
    injectFault({{"path", "/api/v1/orgs/demo/users"}, {"method", "GET"}, {"status", 500}});
    pressSave();
    ASSERT_TRUE(waitForDialog(QStringLiteral("okDialog")));
    EXPECT_EQ(dialogText(QStringLiteral("okDialog")),
              QStringLiteral("The change was saved, but the list of users could not be reloaded."));
    press(QStringLiteral("okDialog"), QStringLiteral("okDialogButton"));
    // After a save that succeeded, the form closes even though the reload failed. The model keeps
    // its old three rows.
    EXPECT_EQ(form(), nullptr);
    EXPECT_EQ(model()->rowCount(), 3);
    // It was saved indeed.
    const auto members = awaitTask(api().getOrgUsers());
    EXPECT_TRUE(std::any_of(members.begin(), members.end(), [](const auto &member) {
        return member.userId == QLatin1String("refused@example.org");
    }));
}

// An admin who unticks their own "manage users" right is asked to confirm. Answering No keeps the
// form open and sends nothing.
TEST_F(UsersPageTest, RemovingOnesOwnRightToManageUsersAsksFirst) {
    signIn(kAdmin);
    go(QStringLiteral("/manage-users"));
    ASSERT_TRUE(waitForRows(3));
    openEditForm(QString::fromLatin1(kAdmin));
    // The send-invite checkbox is not offered when editing an existing member.
    EXPECT_EQ(inForm<QCheckBox>(QStringLiteral("sendInviteCheckbox")), nullptr);
    tick(QStringLiteral("permission_manage_users"), false);
    pressSave();
    ASSERT_TRUE(waitForDialog(QStringLiteral("confirmationDialog")));
    EXPECT_EQ(dialogText(QStringLiteral("confirmationDialog")),
              QStringLiteral("You are removing your own permission to manage users. You will no "
                             "longer be able to open this page. Continue?"));
    press(QStringLiteral("confirmationDialog"), QStringLiteral("confirmationNoButton"));
    ASSERT_NE(form(), nullptr);
    // A count of 0 shows that answering No sent no PUT at all.
    EXPECT_EQ(logged(QStringLiteral("PUT"), QStringLiteral("/api/v1/orgs/demo/users/")), 0);
}

// Sign-out must clear the cached list. A user without the right afterwards gets the empty page and
// an error, not the admin's rows.
TEST_F(UsersPageTest, AfterSignOutAReaderSeesNoListButTheError) {
    signIn(kAdmin);
    go(QStringLiteral("/manage-users"));
    ASSERT_TRUE(waitForRows(3));
    // Signing out returns to "/login". The provider's list must be empty, so the admin's members
    // cannot show up for the next user.
    QTest::mouseClick(find<QPushButton>(QStringLiteral("logoutMenu")), Qt::LeftButton);
    EXPECT_TRUE(QTest::qWaitFor(
        [&] { return frame().router()->currentLocation() == QStringLiteral("/login"); }, 5000));
    EXPECT_TRUE(ServiceRegistry::instance().get<UsersProvider>().users().isEmpty());

    signIn(kReader);
    go(QStringLiteral("/dashboard"));
    // The reader gets no menu entry for the page. Going to the route directly still opens it, but
    // with the empty page.
    EXPECT_EQ(find<QPushButton>(QStringLiteral("manageUsersMenu")), nullptr);
    go(QStringLiteral("/manage-users"));
    EXPECT_TRUE(noUsersShown());
    EXPECT_EQ(find<QLabel>(QStringLiteral("noUsersFound"))->text(),
              QStringLiteral("No users found"));
    ASSERT_TRUE(waitForDialog(QStringLiteral("okDialog")));
    EXPECT_EQ(dialogText(QStringLiteral("okDialog")),
              QStringLiteral("We are very sorry. There was a problem"));
    // The model holds no rows while the error is shown.
    EXPECT_EQ(model()->rowCount(), 0);
    // The dialog is dismissed so that it does not stay open after the test.
    press(QStringLiteral("okDialog"), QStringLiteral("okDialogButton"));
}

// An answer that arrives after the page was left still fills the shared provider, but raises no
// dialog and does not move the router.
TEST_F(UsersPageTest, LeavingThePageWhileItFetchesShowsNothingLater) {
    signIn(kAdmin);
    // The 500 ms delay on the list's GET lets the test leave the page before any answer arrives.
    injectFault({{"path", "/api/v1/orgs/demo/users"}, {"method", "GET"}, {"delay_ms", 500}});
    go(QStringLiteral("/manage-users"));
    go(QStringLiteral("/dashboard"));
    const auto &users = ServiceRegistry::instance().get<UsersProvider>();
    ASSERT_TRUE(users.users().isEmpty()) << "the answer came before the page was left";
    // The answer still reaches the list, for the next visit; once it has, nothing is shown.
    ASSERT_TRUE(QTest::qWaitFor([&] { return users.users().size() == 3; }, 15000));
    // After settling, no error dialog may be open and the router must still be at the dashboard.
    settle();
    EXPECT_EQ(shownDialog(QStringLiteral("okDialog")), nullptr);
    EXPECT_EQ(frame().router()->currentLocation(), QStringLiteral("/dashboard"));
}
