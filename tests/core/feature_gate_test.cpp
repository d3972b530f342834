/*
 * Checks the permission gate, the drawer menu built from it and the home-screen provider against
 * ScriptedSession, a fake session whose names, organisation, permission list and logout count the
 * tests set directly between calls. FeaturesAllowedManager and HomeScreenProvider keep hold of the
 * session rather than a copy, so changing session.permissions after construction changes their
 * next answer. DrawerMenuManager combines the provider and the gate with a callback that reports
 * the current location. The parameterised table pins the gate's answer for each feature, including
 * features that pass with no list and unknown names that are refused.
 */
#include "api/user_session_view.h"
#include "common/await_task.h"
#include "common/case_name.h"
#include "presentation/drawer_menu_manager.h"
#include "presentation/features_allowed_manager.h"
#include "providers/home_screen_provider.h"

#include <gtest/gtest.h>

namespace {

// Public fields stand in for each session value so a test can change them between calls. logout
// only counts calls, which the sign-out test reads to tell that the provider still signs out after
// dispose.
class ScriptedSession : public UserSessionView {
public:
    QString first, last, id = QStringLiteral("user-7");
    std::optional<QString> org;
    // std::nullopt models a session whose permission list is not known; in the table it denies
    // create_nolt just as an empty list does, and only the case name tells the two apart.
    std::optional<QStringList> permissions;
    int logouts = 0;

    QString firstName() const override { return first; }
    QString lastName() const override { return last; }
    QString userId() const override { return id; }
    std::optional<QString> orgName() const override { return org; }
    std::optional<QStringList> getOrgPermissions() const override { return permissions; }
    QCoro::Task<> logout() override {
        ++logouts;
        co_return;
    }
};

// One row: the feature asked for, the session's permission list (nullopt for none known) and the
// answer expected from isFeatureAllowed.
struct GateCase {
    const char *feature;
    std::optional<QStringList> permissions;
    bool allowed;
};

class FeatureGate : public ::testing::TestWithParam<GateCase> {};

// Grants every listed permission, mac_customization included, yet the table still expects
// mac_customization to be refused, so that feature's answer does not follow the list.
const QStringList kAll{"create_nolt", "manage_users", "list_org_nolts", "mac_customization"};

} // namespace

// Each row builds a fresh session and gate, so no answer depends on an earlier row.
TEST_P(FeatureGate, AnswersPerFeature) {
    ScriptedSession session;
    session.permissions = GetParam().permissions;
    FeaturesAllowedManager gate(session);
    EXPECT_EQ(awaitTask(gate.isFeatureAllowed(QString::fromLatin1(GetParam().feature))),
              GetParam().allowed);
}

// open_nolt and download_and_upload_nolt pass even with no known list; create_nolt and
// manage_users need their own name in the list; anything else, the empty name included, is
// refused.
INSTANTIATE_TEST_SUITE_P(
    Features, FeatureGate,
    ::testing::Values(GateCase{"create_nolt", QStringList{"create_nolt"}, true},
                      GateCase{"create_nolt", QStringList{"list_org_nolts"}, false},
                      GateCase{"create_nolt", QStringList{}, false},
                      GateCase{"create_nolt", std::nullopt, false},
                      GateCase{"open_nolt", std::nullopt, true},
                      GateCase{"download_and_upload_nolt", std::nullopt, true},
                      GateCase{"manage_users", kAll, true},
                      GateCase{"manage_users", QStringList{"create_nolt"}, false},
                      GateCase{"manage_users", std::nullopt, false},
                      GateCase{"mac_customization", kAll, false},
                      GateCase{"anything_else", kAll, false}, GateCase{"", kAll, false}),
    [](const auto &info) {
        // Builds a test name from the feature and the list, e.g. manage_users with only
        // create_nolt gives caseName("manage_users") + "_with_" + caseName("create_nolt"); the
        // unknown and empty lists get their own suffixes, so rows that differ only there still get
        // distinct names.
        const auto &permissions = info.param.permissions;
        if (!permissions)
            return caseName(info.param.feature) + "_unknown";
        if (permissions->isEmpty())
            return caseName(info.param.feature) + "_with_none";
        std::string name = caseName(info.param.feature) + "_with";
        for (const QString &permission : *permissions)
            name += "_" + caseName(permission.toStdString());
        return name;
    });

// A default session has no list, so permissionsCheck refuses; once a list is set the same gate
// sees it at once.
TEST(FeatureGatePermissions, PermissionsCheckNeedsAList) {
    ScriptedSession session;
    FeaturesAllowedManager gate(session);
    EXPECT_FALSE(gate.permissionsCheck(QStringLiteral("create_nolt")));
    session.permissions = QStringList{QStringLiteral("manage_users")};
    EXPECT_TRUE(gate.permissionsCheck(QStringLiteral("manage_users")));
    EXPECT_FALSE(gate.permissionsCheck(QStringLiteral("create_nolt")));
    // Names are matched exactly.
    EXPECT_FALSE(gate.permissionsCheck(QStringLiteral("Manage_Users")));
}

namespace {

// The logout entry is keyed as "logout" whatever its key field holds, so the expected order can
// name it.
QStringList keysOf(const QList<DrawerItem> &items) {
    QStringList keys;
    for (const auto &item : items) {
        keys.append(item.isLogout ? QStringLiteral("logout") : item.key);
    }
    return keys;
}

} // namespace

TEST(DrawerMenu, EntriesInOrderGatedByPermissions) {
    ScriptedSession session;
    session.permissions = kAll;
    FeaturesAllowedManager gate(session);
    HomeScreenProvider provider(session);
    // The location callback returns /my-nolts, which is why only the myNOltsMenu entry is expected
    // to be selected.
    DrawerMenuManager menu(provider, gate, [] { return QStringLiteral("/my-nolts"); });

    const auto items = awaitTask(menu.getdrawerItems(true));
    EXPECT_EQ(keysOf(items), (QStringList{"dashboardMenu", "createNoltMenu", "openNoltMenu",
                                          "myNOltsMenu", "noltsSharedWithMeMenu", "halvoraAIMenu",
                                          "feedbackMenu", "manageUsersMenu", "logout"}));
    for (const auto &item : items) {
        EXPECT_EQ(item.selected, item.key == QLatin1String("myNOltsMenu"))
            << item.key.toStdString();
        EXPECT_TRUE(item.showText);
    }
    // The sixth entry in the expected order carries the "(Coming Soon)" second line, and the
    // logout entry has no location.
    EXPECT_EQ(items.at(5).secondLine, QStringLiteral("(Coming Soon)"));
    EXPECT_TRUE(items.last().location.isEmpty());

    // With only manage_users, the create entry drops and the manage-users entry stays; passing
    // false asks for the closed drawer, whose entries are checked at the end to hide their text.
    session.permissions = QStringList{QStringLiteral("manage_users")};
    const auto closed = awaitTask(menu.getdrawerItems(false));
    EXPECT_FALSE(keysOf(closed).contains(QStringLiteral("createNoltMenu")));
    EXPECT_TRUE(keysOf(closed).contains(QStringLiteral("manageUsersMenu")));
    // The reverse: create_nolt alone removes manageUsersMenu.
    session.permissions = QStringList{QStringLiteral("create_nolt")};
    EXPECT_FALSE(
        keysOf(awaitTask(menu.getdrawerItems(true))).contains(QStringLiteral("manageUsersMenu")));
    for (const auto &item : closed) {
        EXPECT_FALSE(item.showText);
    }
}

TEST(HomeScreenProviderTest, DisplayNameFallsBackToUserId) {
    // The inner double space shows that only the outer ends are trimmed after joining: " Ada " + "
    // " + "Lovelace " becomes "Ada  Lovelace"; an empty last name adds no space, and blank names
    // fall back to the user id.
    EXPECT_EQ(HomeScreenProvider::displayNameFor(" Ada ", "Lovelace ", "u1"),
              QStringLiteral("Ada  Lovelace"));
    EXPECT_EQ(HomeScreenProvider::displayNameFor("Ada", "", "u1"), QStringLiteral("Ada"));
    EXPECT_EQ(HomeScreenProvider::displayNameFor("", "  ", "u1"), QStringLiteral("u1"));
}

TEST(HomeScreenProviderTest, VersionTextWithAndWithoutBuildNumber) {
    // A build number is appended as "+(12)"; an empty one adds nothing.
    EXPECT_EQ(HomeScreenProvider::versionText("1.4.0", "12"), QStringLiteral("1.4.0+(12)"));
    EXPECT_EQ(HomeScreenProvider::versionText("1.4.0", ""), QStringLiteral("1.4.0"));
}

TEST(HomeScreenProviderTest, UserDataDrawerToggleAndSignOut) {
    ScriptedSession session;
    session.first = QStringLiteral("Ada");
    session.org = QStringLiteral("Analytical");
    HomeScreenProvider provider(session);
    // A session with a first name and an organisation gives user data that is ready at once, and
    // the drawer starts open.
    ASSERT_EQ(provider.userData().state, PendingValue<UserData>::State::Ready);
    EXPECT_EQ(provider.userData().value->displayName, QStringLiteral("Ada"));
    EXPECT_EQ(provider.userData().value->orgName, QStringLiteral("Analytical"));
    EXPECT_TRUE(provider.isDrawerOpen());

    int changes = 0;
    // Each toggleDrawer emits changed once.
    QObject::connect(&provider, &HomeScreenProvider::changed, [&changes] { ++changes; });
    provider.toggleDrawer();
    EXPECT_FALSE(provider.isDrawerOpen());
    EXPECT_EQ(changes, 1);

    session.first.clear();
    // With the first name cleared, the refresh falls back to the session's default id, user-7.
    provider.refreshUserData();
    EXPECT_EQ(provider.userData().value->displayName, QStringLiteral("user-7"));

    QStringList went;
    // logout signs the session out, then sends the callback to /login.
    awaitTask(provider.logout([&went](const QString &location) { went.append(location); }));
    EXPECT_EQ(session.logouts, 1);
    EXPECT_EQ(went, QStringList{QStringLiteral("/login")});

    // Once disposed, signing out still happens but nobody is sent anywhere.
    provider.dispose();
    awaitTask(provider.logout([&went](const QString &location) { went.append(location); }));
    EXPECT_EQ(session.logouts, 2);
    EXPECT_EQ(went.size(), 1);
}
