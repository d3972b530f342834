/*
 * Drives the sign-in screen end to end against a reference server running as its own process. Each
 * test types into the real login widgets, presses the button, and then checks the route, the shown
 * labels and what the session store holds. SetUp starts the server and exports its certificate
 * path before restart() registers fresh services, and only then points the API client at the
 * server URL. restart() can be called again within a test to act as a new program run over the
 * same preferences. signIn() waits until the screen is gone or no longer loading, so assertions
 * after it see a finished attempt.
 */
#include "shell_fixture.h"

#include "api/api_service.h"
#include "api/in_memory_session_storage.h"
#include "common/await_task.h"
#include "common/reference_server.h"
#include "exceptions/api_service_exception.h"
#include "platform/preference_store.h"
#include "screens/login/login_screen.h"
#include "widgets/login_form.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace {

// The two accounts the tests sign in as. Their passwords are not written here; passwordOf() looks
// them up from the server's seeded users.
constexpr const char *kAdmin = "avery.admin@demo.halvora.test";
constexpr const char *kReader = "blake.reader@demo.halvora.test";

// The program as it runs: the real session store and API client, pointed at the reference
// server (its own process) over HTTPS on a free loopback port, its certificate trusted through
// HALVORA_CA_FILE.
class SignInTest : public ShellFixture {
protected:
    // An ASSERT stops SetUp and reports the server's failure text if it could not start. The
    // certificate variable is set before restart() so the services registered there can trust the
    // server's certificate.
    void SetUp() override {
        ShellFixture::SetUp();
        m_server = std::make_unique<ReferenceServer>();
        const QString failure = m_server->start();
        ASSERT_TRUE(failure.isEmpty()) << failure.toStdString();
        qputenv("HALVORA_CA_FILE", m_server->certificate().toUtf8());
        restart();
    }

    // The fixture's own teardown runs first. Then the server is stopped and the certificate
    // variable removed, so a later test does not inherit either.
    void TearDown() override {
        ShellFixture::TearDown();
        m_server.reset();
        qunsetenv("HALVORA_CA_FILE");
    }

    // A new run of the program over the same preferences: fresh services, no window yet.
    void restart(const QString &startPath = {}) {
        // The old window is dropped and its pending events are processed before the registry is
        // cleared, so the widgets built on the old services are gone first.
        m_frame.reset();
        settle();
        auto &registry = ServiceRegistry::instance();
        registry.clear();
        registerAppServices(registry, startPath);
        // The URL can only be set after registration, because the ApiService is reached through
        // the registry.
        registry.get<ApiService>().setServerUrl(m_server->url());
    }

    // Linear search of the server's users by exact email. It returns an empty string for an email
    // the server does not know.
    QString passwordOf(const char *email) const {
        for (const auto &user : m_server->users()) {
            if (user.email == QLatin1String(email)) {
                return user.password;
            }
        }
        return {};
    }

    // Callers check this for null, since the login screen may no longer be shown after navigation.
    LoginScreen *screen() { return find<LoginScreen>(QStringLiteral("loginScreen")); }

    // Types the credentials, sets the box and presses "Login"; waits until the attempt is over.
    void signIn(const QString &email, const QString &password, bool remember = false) {
        // EXPECT rather than ASSERT: a missing screen is recorded as a failure while the calling
        // test carries on.
        LoginScreen *login = screen();
        EXPECT_NE(login, nullptr);
        if (!login) {
            return;
        }
        auto *emailField = find<QLineEdit>(QStringLiteral("emailTextbox"));
        // Both fields are cleared first because they may hold a previous attempt's text or a
        // remembered user name.
        emailField->clear();
        QTest::keyClicks(emailField, email);
        auto *passwordField = find<QLineEdit>(QStringLiteral("passwordTextbox"));
        passwordField->clear();
        QTest::keyClicks(passwordField, password);
        auto *box = find<QCheckBox>(QStringLiteral("rememberUserCheckbox"));
        // The box is clicked only when its state differs from the wanted one, so a box already
        // ticked by a remembered user is left alone.
        if (box->isChecked() != remember) {
            box->click();
        }
        // The QPointer turns null if the screen is destroyed on navigation. The wait therefore
        // ends when the screen is gone or no longer loading, up to 20 seconds.
        QPointer<LoginScreen> guard(login);
        QTest::mouseClick(find<QPushButton>(QStringLiteral("buttonLogin")), Qt::LeftButton);
        EXPECT_TRUE(QTest::qWaitFor([&] { return !guard || !guard->isLoading(); }, 20000));
        settle();
    }

    // A reference dynamic_cast throws std::bad_cast if the registered SessionStorage is another
    // implementation, so the test fails instead of reading through the wrong type.
    InMemorySessionStorage &session() {
        return dynamic_cast<InMemorySessionStorage &>(
            ServiceRegistry::instance().get<SessionStorage>());
    }

    std::unique_ptr<ReferenceServer> m_server;
};

} // namespace

TEST_F(SignInTest, SignInReachesTheDashboardWithTheUsersName) {
    frame();
    // The button gives way to the busy indicator while the attempt runs.
    auto *emailField = find<QLineEdit>(QStringLiteral("emailTextbox"));
    QTest::keyClicks(emailField, QString::fromLatin1(kAdmin));
    QTest::keyClicks(find<QLineEdit>(QStringLiteral("passwordTextbox")), passwordOf(kAdmin));
    QTest::mouseClick(find<QPushButton>(QStringLiteral("buttonLogin")), Qt::LeftButton);
    // Checked straight after the click, with no event processing in between, so the click itself
    // must put the screen into its loading state.
    EXPECT_TRUE(screen()->isLoading());
    EXPECT_TRUE(find<QWidget>(QStringLiteral("loginProgress"))->isVisible());
    EXPECT_FALSE(find<QPushButton>(QStringLiteral("buttonLogin"))->isVisible());

    // Waits on the router's location rather than on the screen, so the navigation itself is what
    // is checked.
    EXPECT_TRUE(QTest::qWaitFor(
        [&] { return frame().router()->currentLocation() == QStringLiteral("/dashboard"); },
        20000));
    settle();
    // The signed-in email is what the session stores under userId.
    EXPECT_EQ(session().value(QStringLiteral("userId")), QString::fromLatin1(kAdmin));
    auto *greeting = find<QLabel>(QStringLiteral("dashboardGreeting"));
    ASSERT_NE(greeting, nullptr);
    EXPECT_EQ(greeting->text(), QStringLiteral("Hello, Avery Admin. Welcome!"));
    EXPECT_EQ(find<QLabel>(QStringLiteral("userDisplayName"))->text(),
              QStringLiteral("Avery Admin"));
    EXPECT_EQ(find<QLabel>(QStringLiteral("userOrgName"))->text(), QStringLiteral("Halvora Demo"));
    // The admin may create Nolts: the gate reads the permissions sign-in stored.
    EXPECT_NE(find<QPushButton>(QStringLiteral("createNoltMenu")), nullptr);
    // The empty-activity label appears only after the dashboard's own load, hence its separate
    // wait.
    EXPECT_TRUE(
        QTest::qWaitFor([&] { return find<QLabel>(QStringLiteral("noRecentActivity")); }, 5000));
}

TEST_F(SignInTest, WrongPasswordShowsTheOneMessageAndTheButtonAgain) {
    frame();
    // Three failing inputs on the same screen, with no restart between them. Each must leave the
    // single error message, a visible enabled button, a hidden progress indicator and no stored
    // token.
    const struct {
        const char *name;
        QString email, password;
    } cases[] = {
        {"wrong password", QString::fromLatin1(kReader), QStringLiteral("not-the-password")},
        {"unknown user", QStringLiteral("nobody@demo.halvora.test"), QStringLiteral("x")},
        {"empty", QString(), QString()},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // Fields are reused from the previous case; signIn clears them before typing.
        signIn(c.email, c.password);
        EXPECT_EQ(frame().router()->currentLocation(), QStringLiteral("/login"));
        ASSERT_NE(screen(), nullptr);
        EXPECT_EQ(screen()->errorText(),
                  QStringLiteral("Login error. Please confirm your username/password"));
        auto *error = find<QLabel>(QStringLiteral("loginError"));
        EXPECT_TRUE(error->isVisible());
        EXPECT_EQ(error->text(),
                  QStringLiteral("Login error. Please confirm your username/password"));
        auto *button = find<QPushButton>(QStringLiteral("buttonLogin"));
        EXPECT_TRUE(button->isVisible());
        EXPECT_TRUE(button->isEnabled());
        EXPECT_FALSE(find<QWidget>(QStringLiteral("loginProgress"))->isVisible());
        EXPECT_FALSE(session().value(QStringLiteral("token")).has_value());
    }
    // The same button then signs in; the message stays until the screen is left.
    signIn(QString::fromLatin1(kReader), passwordOf(kReader));
    EXPECT_EQ(frame().router()->currentLocation(), QStringLiteral("/dashboard"));
}

TEST_F(SignInTest, NoServerGivesTheSameMessage) {
    // Nothing listens on loopback port 1, so the request cannot connect. This overrides the URL
    // set in SetUp, and the failure must read exactly like bad credentials.
    ServiceRegistry::instance().get<ApiService>().setServerUrl(
        QStringLiteral("https://127.0.0.1:1"));
    frame();
    signIn(QString::fromLatin1(kAdmin), passwordOf(kAdmin));
    EXPECT_EQ(screen()->errorText(),
              QStringLiteral("Login error. Please confirm your username/password"));
    EXPECT_TRUE(find<QPushButton>(QStringLiteral("buttonLogin"))->isVisible());
}

TEST_F(SignInTest, UserNameIsFilledAtTheNextStartOnlyWhenTheBoxWasTicked) {
    const QString email = QString::fromLatin1(kReader);
    // Runs ticked, then unticked. Each pass restarts twice: once for a clean sign-in, and once to
    // see what the next start restores from the preferences.
    for (const bool remember : {true, false}) {
        SCOPED_TRACE(remember);
        restart();
        frame();
        signIn(email, passwordOf(kReader), remember);
        ASSERT_EQ(frame().router()->currentLocation(), QStringLiteral("/dashboard"));
        auto &preferences = ServiceRegistry::instance().get<PreferenceStore>();
        // The user name is stored either way; the box decides whether it is used.
        EXPECT_EQ(preferences.getString(QStringLiteral("username")), email);
        EXPECT_EQ(preferences.getBool(QStringLiteral("rememberUser")), remember);

        restart();
        frame();
        // The email field is prefilled at the next start only when the box was ticked; otherwise
        // it starts empty.
        EXPECT_EQ(find<QLineEdit>(QStringLiteral("emailTextbox"))->text(),
                  remember ? email : QString());
        EXPECT_EQ(find<QCheckBox>(QStringLiteral("rememberUserCheckbox"))->isChecked(), remember);
    }
}

TEST_F(SignInTest, AWaitingNoltLeadsToTheOpenNoltScreen) {
    // The path given to restart() becomes the StartPath service. With a file waiting, a successful
    // sign-in routes to /open-nolt instead of /dashboard.
    restart(QStringLiteral("/tmp/waiting.nolt"));
    frame();
    signIn(QString::fromLatin1(kReader), passwordOf(kReader));
    EXPECT_EQ(frame().router()->currentLocation(), QStringLiteral("/open-nolt"));
}

TEST_F(SignInTest, AnUnauthorisedAnswerLaterReturnsToSignIn) {
    frame();
    signIn(QString::fromLatin1(kAdmin), passwordOf(kAdmin));
    ASSERT_EQ(frame().router()->currentLocation(), QStringLiteral("/dashboard"));
    // The server no longer accepts the token (as when it has expired).
    awaitTask(session().save(QStringLiteral("token"), QStringLiteral("expired.token.value")));
    auto &api = ServiceRegistry::instance().get<ApiService>();
    // getMyOrgs must throw an ApiServiceException with status 401; if it returns normally, the
    // test records a failure.
    try {
        awaitTask(api.getMyOrgs());
        ADD_FAILURE() << "the call succeeded";
    } catch (const ApiServiceException &error) {
        EXPECT_EQ(error.statusCode(), 401);
    }
    // Settling lets the program react to the 401: it routes back to sign-in and removes both token
    // and userId from the session.
    settle();
    EXPECT_EQ(frame().router()->currentLocation(), QStringLiteral("/login"));
    // Checks the widget actually shown by the root navigator, not just the router's location.
    EXPECT_EQ(frame().rootNavigator()->currentWidget()->objectName(),
              QStringLiteral("loginScreen"));
    EXPECT_FALSE(session().value(QStringLiteral("token")).has_value());
    EXPECT_FALSE(session().value(QStringLiteral("userId")).has_value());
    // And one can sign in again from there.
    signIn(QString::fromLatin1(kAdmin), passwordOf(kAdmin));
    EXPECT_EQ(frame().router()->currentLocation(), QStringLiteral("/dashboard"));
}
