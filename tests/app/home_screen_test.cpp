/*
 * Drives the application shell through ShellFixture. Each test sets the fixture's scripted session
 * (m_script), moves with go(), then finds widgets by object name and checks what the router, the
 * root navigator and the HomeScreen show. The parameterised suite checks which drawer entries a
 * permission list brings. The plain tests cover several behaviours: the start at sign-in, page
 * changes inside one HomeScreen, language switching, collapsing the drawer, users without a name
 * or organisation, the route table with its error page, and what starting the frame does to the
 * stored token and the window size. settle() follows clicks and route changes before the checks
 * that depend on them.
 */
#include "shell_fixture.h"

#include "api/api_service.h"
#include "l10n/s.h"
#include "presentation/language_service.h"
#include "screens/home/home_screen.h"

#include <QDialog>
#include <QLabel>
#include <QToolButton>

namespace {

// One row of the drawer table: the permissions to script, and whether the create and
// user-management entries should appear. The noOrganisation row uses std::nullopt, which is kept
// apart from the empty list of the none row.
struct PermissionCase {
    const char *name;
    std::optional<QStringList> permissions;
    bool createShown;
    bool usersShown;
};

// Joins ShellFixture with gtest parameters, so each PermissionCase runs against its own fixture
// instance.
class DrawerByPermission : public ShellFixture,
                           public ::testing::WithParamInterface<PermissionCase> {};

// Entries expected whatever the permissions. The test checks each of them in every row, the empty
// and nullopt rows included.
const QStringList kAlwaysShown{
    "dashboardMenu", "openNoltMenu", "myNOltsMenu", "noltsSharedWithMeMenu",
    "halvoraAIMenu", "feedbackMenu", "logoutMenu"};

} // namespace

// The permissions are set before go(), so they are in place when the dashboard is first shown.
TEST_P(DrawerByPermission, CreateAndUsersOnlyWithTheirPermissions) {
    m_script.permissions = GetParam().permissions;
    go(QStringLiteral("/dashboard"));
    for (const QString &key : kAlwaysShown) {
        // The key is streamed into the failure message, so a missing entry is named in the output.
        EXPECT_NE(find<QPushButton>(key), nullptr) << key.toStdString();
    }
    // Presence is compared with the expected flag, so an entry that shows when it should not fails
    // as surely as a missing one. For example, usersOnly expects no create entry but does expect
    // the users entry.
    EXPECT_EQ(find<QPushButton>(QStringLiteral("createNoltMenu")) != nullptr,
              GetParam().createShown);
    EXPECT_EQ(find<QPushButton>(QStringLiteral("manageUsersMenu")) != nullptr,
              GetParam().usersShown);
    // On the dashboard, the home entry reads Home in the starting language and carries the
    // selected property, while another entry does not.
    EXPECT_EQ(entryText(QStringLiteral("dashboardMenu")), QStringLiteral("Home"));
    EXPECT_TRUE(find<QPushButton>(QStringLiteral("dashboardMenu"))->property("selected").toBool());
    EXPECT_FALSE(find<QPushButton>(QStringLiteral("myNOltsMenu"))->property("selected").toBool());
}

// Each instance is named after its case, e.g.
// Permissions/DrawerByPermission.CreateAndUsersOnlyWithTheirPermissions/usersOnly, rather than a
// numeric index. The all row also grants list_org_nolts, which neither checked entry depends on.
INSTANTIATE_TEST_SUITE_P(
    Permissions, DrawerByPermission,
    ::testing::Values(PermissionCase{"create", QStringList{"create_nolt"}, true, false},
                      PermissionCase{"all",
                                     QStringList{"create_nolt", "manage_users", "list_org_nolts"},
                                     true, true},
                      PermissionCase{"usersOnly", QStringList{"manage_users"}, false, true},
                      PermissionCase{"none", QStringList{}, false, false},
                      PermissionCase{"noOrganisation", std::nullopt, false, false}),
    [](const auto &info) { return std::string(info.param.name); });

// Before any go(), the frame is already at /login with the login screen on the root navigator.
TEST_F(ShellFixture, StartsAtSignInThenDrawerEntriesNavigate) {
    EXPECT_EQ(frame().router()->currentLocation(), QStringLiteral("/login"));
    EXPECT_EQ(frame().rootNavigator()->currentWidget()->objectName(),
              QStringLiteral("loginScreen"));
    go(QStringLiteral("/dashboard"));
    EXPECT_EQ(frame().router()->currentLocation(), QStringLiteral("/dashboard"));
    // The pointer is kept to show later that a drawer click reuses this same HomeScreen instead of
    // building a new one.
    auto *home = find<HomeScreen>(QStringLiteral("homeScreen"));
    ASSERT_NE(home, nullptr);
    EXPECT_EQ(find<QLabel>(QStringLiteral("appBarTitle"))->text(),
              QStringLiteral("Halvora Vantrel+™"));
    EXPECT_EQ(find<QLabel>(QStringLiteral("userDisplayName"))->text(),
              QStringLiteral("Ada Lovelace"));
    EXPECT_EQ(find<QLabel>(QStringLiteral("userOrgName"))->text(),
              QStringLiteral("Analytical Engines"));
    // Only the leading Version:1. is compared, so any 1.x version passes.
    EXPECT_TRUE(find<QLabel>(QStringLiteral("versionEntry"))->text().startsWith("Version:1."));

    // The click goes through the drawer entry itself; settle() lets the route change happen before
    // the location is read.
    QTest::mouseClick(find<QPushButton>(QStringLiteral("halvoraAIMenu")), Qt::LeftButton);
    settle();
    EXPECT_EQ(frame().router()->currentLocation(), QStringLiteral("/halvora-ai"));
    // The shell stays; only its page changes.
    EXPECT_EQ(find<HomeScreen>(QStringLiteral("homeScreen")), home);
    // The content widget's object name tells which route's page the shell now hosts.
    EXPECT_EQ(home->page()->objectName(), QStringLiteral("halvoraTwinAIContent"));
    EXPECT_TRUE(find<QPushButton>(QStringLiteral("halvoraAIMenu"))->property("selected").toBool());
    EXPECT_EQ(find<QLabel>(QStringLiteral("twinComingSoonText"))->text(),
              QStringLiteral("Your personal AI representative for clear ownership and enforcement "
                             "of your terms and conditions.  Coming soon!"));
}

// Starts on /halvora-ai so that this page's coming-soon text is among the texts checked after each
// switch.
TEST_F(ShellFixture, LanguageSwitchChangesEveryVisibleTextAtOnce) {
    go(QStringLiteral("/halvora-ai"));
    // Each row holds a language code and the expected text, or leading text, of several labels.
    // The en row comes last, so the loop ends with English selected.
    const struct {
        const char *code;
        const char *home, *shared, *logout, *version, *twinStart;
    } cases[] = {
        {"es", "Inicio", "NOLT compartidos conmigo", "Cerrar sesión",
         "Versión:", "Su representante"},
        {"hu", "Kezdőlap", "Velem megosztott NOLT-ok", "Kijelentkezés", "Verzió:", "Személyes MI"},
        {"en", "Home", "NOLTs Shared with Me", "Logout", "Version:", "Your personal AI"},
    };
    for (const auto &c : cases) {
        // Failures are labelled with the row's home text, which tells the language apart.
        SCOPED_TRACE(c.home);
        auto *languages = find<QToolButton>(QStringLiteral("languageButton"));
        ASSERT_NE(languages, nullptr);
        QTest::mouseClick(languages, Qt::LeftButton);
        // The dialog is searched under the frame. Its options are named languageOption_ followed
        // by the code, e.g. languageOption_hu.
        auto *dialog = frame().findChild<QDialog *>(QStringLiteral("languageDialog"));
        ASSERT_NE(dialog, nullptr);
        QTest::mouseClick(dialog->findChild<QPushButton *>(QStringLiteral("languageOption_") +
                                                           QLatin1String(c.code)),
                          Qt::LeftButton);
        // One pass of the event loop: nothing is rebuilt later than this.
        QCoreApplication::processEvents();
        // Menu entries are compared in full; the version and coming-soon labels only by how they
        // begin.
        EXPECT_EQ(entryText(QStringLiteral("dashboardMenu")), QString::fromUtf8(c.home));
        EXPECT_EQ(entryText(QStringLiteral("noltsSharedWithMeMenu")), QString::fromUtf8(c.shared));
        EXPECT_EQ(entryText(QStringLiteral("logoutMenu")), QString::fromUtf8(c.logout));
        EXPECT_TRUE(find<QLabel>(QStringLiteral("versionEntry"))
                        ->text()
                        .startsWith(QString::fromUtf8(c.version)));
        EXPECT_TRUE(find<QLabel>(QStringLiteral("twinComingSoonText"))
                        ->text()
                        .startsWith(QString::fromUtf8(c.twinStart)));
        // The product names stay as they are in every language.
        EXPECT_EQ(find<QLabel>(QStringLiteral("appBarTitle"))->text(),
                  QStringLiteral("Halvora Vantrel+™"));
        // The AI entry keeps the same text, like the app bar title above.
        EXPECT_EQ(entryText(QStringLiteral("halvoraAIMenu")), QStringLiteral("Halvora Vave™"));
        // Ends each pass with settle() before the next language button is clicked.
        settle();
    }
}

// Starts on a non-home route, so the selection kept while collapsed belongs to the My Nolts entry.
TEST_F(ShellFixture, DrawerCollapsesToIconsAndKeepsSelection) {
    go(QStringLiteral("/my-nolts"));
    auto *home = find<HomeScreen>(QStringLiteral("homeScreen"));
    // The width starts at kOpenWidth. After the toggle it is polled for up to 2000 ms, not read at
    // once, because the change is waited for.
    EXPECT_EQ(home->drawerWidth(), HomeScreen::kOpenWidth);
    QTest::mouseClick(find<QToolButton>(QStringLiteral("drawerToggle")), Qt::LeftButton);
    settle();
    EXPECT_TRUE(
        QTest::qWaitFor([&] { return home->drawerWidth() == HomeScreen::kClosedWidth; }, 2000));
    // Collapsed, the entries lose their text but keep the selected flag. The user name label is
    // removed outright, while the version label stays with empty text.
    EXPECT_EQ(entryText(QStringLiteral("myNOltsMenu")), QString());
    EXPECT_TRUE(find<QPushButton>(QStringLiteral("myNOltsMenu"))->property("selected").toBool());
    EXPECT_EQ(find<QLabel>(QStringLiteral("userDisplayName")), nullptr);
    EXPECT_EQ(find<QLabel>(QStringLiteral("versionEntry"))->text(), QString());

    // The drawer state belongs to the holder, so it survives a page change.
    go(QStringLiteral("/feedback"));
    // The new page's entry has no text either, which shows the collapsed state outlived the route
    // change.
    EXPECT_EQ(entryText(QStringLiteral("feedbackMenu")), QString());

    QTest::mouseClick(find<QToolButton>(QStringLiteral("drawerToggle")), Qt::LeftButton);
    settle();
    EXPECT_TRUE(
        QTest::qWaitFor([&] { return home->drawerWidth() == HomeScreen::kOpenWidth; }, 2000));
    // Opening again gives the entries their text back.
    EXPECT_EQ(entryText(QStringLiteral("feedbackMenu")), QStringLiteral("Feedback"));
}

// An empty first name and a last name of only spaces together leave the display name falling back
// to the id user-1. Resetting orgName removes the organisation label rather than leaving it empty.
TEST_F(ShellFixture, UserWithoutNameIsShownByIdAndLogoutReturnsToSignIn) {
    m_script.firstName.clear();
    m_script.lastName = QStringLiteral("  ");
    m_script.orgName.reset();
    go(QStringLiteral("/dashboard"));
    EXPECT_EQ(find<QLabel>(QStringLiteral("userDisplayName"))->text(), QStringLiteral("user-1"));
    EXPECT_EQ(find<QLabel>(QStringLiteral("userOrgName")), nullptr);

    QTest::mouseClick(find<QPushButton>(QStringLiteral("logoutMenu")), Qt::LeftButton);
    settle();
    // The script counts logout calls; one click must cause exactly one.
    EXPECT_EQ(m_script.logouts, 1);
    EXPECT_EQ(frame().router()->currentLocation(), QStringLiteral("/login"));
    EXPECT_EQ(frame().rootNavigator()->currentWidget()->objectName(),
              QStringLiteral("loginScreen"));
}

// Walks every registered route and checks what it shows.
TEST_F(ShellFixture, EveryRouteHasAPageAndUnknownLocationsShowTheErrorPage) {
    const QStringList expected{
        "/login",     "/dashboard",  "/my-nolts",     "/create-nolt", "/nolts-shared-with-me",
        "/open-nolt", "/halvora-ai", "/manage-users", "/feedback"};
    // Pages that fetch on start ask a port where nothing listens.
    ServiceRegistry::instance().get<ApiService>().setServerUrl(
        QStringLiteral("https://127.0.0.1:1"));
    // locations() is compared as a list, so both the set of routes and their order are fixed.
    EXPECT_EQ(frame().router()->locations(), expected);
    // mid(1) skips /login, which is shown outside the home shell.
    for (const QString &location : expected.mid(1)) {
        go(location);
        auto *home = find<HomeScreen>(QStringLiteral("homeScreen"));
        ASSERT_NE(home, nullptr) << location.toStdString();
        // Every other route must put the same kind of HomeScreen on the root navigator, with a
        // visible page inside it. The location goes into the failure message.
        EXPECT_EQ(frame().rootNavigator()->currentWidget(), home);
        ASSERT_NE(home->page(), nullptr);
        EXPECT_TRUE(home->page()->isVisible()) << location.toStdString();
    }

    // An unregistered path replaces the shell with the error page, whose text quotes the path it
    // was given.
    go(QStringLiteral("/no-such-page"));
    auto *error = frame().rootNavigator()->currentWidget();
    EXPECT_EQ(error->objectName(), QStringLiteral("errorPage"));
    EXPECT_TRUE(find<QLabel>(QStringLiteral("errorPageText"))->text().contains("/no-such-page"));

    // With the script's default permissions, the drawer has no user-management entry, yet the
    // location still opens usersPage.
    go(QStringLiteral("/manage-users"));
    EXPECT_EQ(find<QPushButton>(QStringLiteral("manageUsersMenu")), nullptr);
    EXPECT_EQ(find<HomeScreen>(QStringLiteral("homeScreen"))->page()->objectName(),
              QStringLiteral("usersPage"));
}

// The token is stored before the first frame() call, which is the call that starts the frame.
TEST_F(ShellFixture, StartBlanksTheSignInTokenAndSizesTheWindow) {
    Preferences::setString(QStringLiteral("authToken"), QStringLiteral("left-over-token"));
    frame();
    // The key stays present, but its value is empty: reading it with the default x gives an empty
    // string, not x.
    EXPECT_TRUE(Preferences::contains(QStringLiteral("authToken")));
    EXPECT_EQ(Preferences::getString(QStringLiteral("authToken"), QStringLiteral("x")), QString());
    EXPECT_EQ(frame().size(), QSize(800, 800));
    // After resize(500, 400), the size is still 800 by 800.
    frame().resize(500, 400);
    EXPECT_EQ(frame().size(), QSize(800, 800));
}
