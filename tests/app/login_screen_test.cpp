/*
 * These tests drive the sign-in screen inside the running shell. They cover the email pattern and
 * its error label, the password visibility toggle and the remembered user read from
 * PreferenceStore. They also check the web application and legal links, the footer sentence in
 * each language, and the card's labels and width. LoginScreenTest replaces the UrlLauncher handler
 * so that opened links are appended to m_opened, and it restores an empty handler before the shell
 * is torn down. Parameterised suites cover the pattern and remembered-user cases, naming each case
 * from its data.
 */
#include "common/case_name.h"
#include "shell_fixture.h"

#include "api/api_service.h"
#include "build_info.h"
#include "l10n/composed_texts.h"
#include "l10n/s.h"
#include "platform/preference_store.h"
#include "platform/url_launcher.h"
#include "presentation/language_service.h"
#include "screens/login/login_screen.h"
#include "screens/login/terms_and_conditions_footer.h"
#include "widgets/login_form.h"

#include <QAction>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTextDocumentFragment>
#include <QToolButton>

namespace {

// The sign-in screen of a freshly started program, with the links it would open recorded.
class LoginScreenTest : public ShellFixture {
protected:
    void SetUp() override {
        ShellFixture::SetUp();
        // The lambda captures this, so the handler must be cleared in TearDown before the fixture
        // goes away.
        UrlLauncher::setHandler([this](const QUrl &url) { m_opened.append(url); });
    }
    void TearDown() override {
        UrlLauncher::setHandler({});
        ShellFixture::TearDown();
    }
    LoginScreen *screen() { return find<LoginScreen>(QStringLiteral("loginScreen")); }
    PreferenceStore &preferences() { return ServiceRegistry::instance().get<PreferenceStore>(); }

    QList<QUrl> m_opened;
};

// One input to matchesEmailPattern and whether it is expected to match.
struct EmailCase {
    const char *text;
    bool valid;
};

class EmailPattern : public ::testing::TestWithParam<EmailCase> {};

// A nullopt here means the preference key is left unwritten; the last two fields are the email
// text and checkbox state expected afterwards.
struct RememberCase {
    const char *name;
    std::optional<bool> rememberUser;
    std::optional<QString> username;
    QString expectedEmail;
    bool expectedBox;
};

class RememberedUser : public LoginScreenTest,
                       public ::testing::WithParamInterface<RememberCase> {};

} // namespace

// The cases fix the rule. Any uppercase letter fails, as do a one-letter top-level domain, a
// missing dot, a doubled @, surrounding spaces, a second line or empty text. Dots, plus,
// underscore, percent and hyphen in the local part pass.
TEST_P(EmailPattern, MatchesTheWholeTextCaseSensitively) {
    EXPECT_EQ(LoginForm::matchesEmailPattern(QString::fromUtf8(GetParam().text)), GetParam().valid)
        << GetParam().text;
}

INSTANTIATE_TEST_SUITE_P(
    LoginForm, EmailPattern,
    ::testing::Values(EmailCase{"ada@example.org", true}, EmailCase{"a.b+c_d%e-f@x-y.co", true},
                      EmailCase{"Ada@example.org", false}, EmailCase{"ada@example.ORG", false},
                      EmailCase{"ada@example.o", false}, EmailCase{"ada@@example.org", false},
                      EmailCase{" ada@example.org", false}, EmailCase{"ada@example.org ", false},
                      EmailCase{"ada@example", false}, EmailCase{"", false},
                      EmailCase{"ada@example.org\nx@y.zz", false}),
    [](const auto &info) { return caseName(info.param.text); });

TEST_F(LoginScreenTest, EmailErrorFollowsThePatternButDoesNotBlockTheButton) {
    frame();
    auto *email = find<QLineEdit>(QStringLiteral("emailTextbox"));
    auto *error = find<QLabel>(QStringLiteral("emailError"));
    ASSERT_NE(email, nullptr);
    // An empty field counts as valid, so no error shows before typing.
    EXPECT_TRUE(screen()->form()->isEmailValid());
    EXPECT_FALSE(error->isVisible());
    // The invalid text shows the error, yet the login button stays visible and enabled.
    QTest::keyClicks(email, QStringLiteral("Ada@Example.org"));
    EXPECT_FALSE(screen()->form()->isEmailValid());
    EXPECT_TRUE(error->isVisible());
    EXPECT_EQ(error->text(), QStringLiteral("Please fill the required fields"));
    auto *button = find<QPushButton>(QStringLiteral("buttonLogin"));
    EXPECT_TRUE(button->isVisible());
    EXPECT_TRUE(button->isEnabled());
    // Retyping a matching address hides the error again.
    email->clear();
    QTest::keyClicks(email, QStringLiteral("ada@example.org"));
    EXPECT_FALSE(error->isVisible());
}

TEST_F(LoginScreenTest, PasswordIsHiddenUntilToggledAndEnterDoesNotSignIn) {
    frame();
    auto *password = find<QLineEdit>(QStringLiteral("passwordTextbox"));
    EXPECT_EQ(password->echoMode(), QLineEdit::Password);
    auto *toggle = password->findChild<QToolButton *>(QStringLiteral("showPasswordToggle"));
    ASSERT_NE(toggle, nullptr);
    // Inside the field at its end, large enough to hit.
    EXPECT_TRUE(password->rect().contains(toggle->geometry()));
    EXPECT_GE(toggle->width(), 24);
    EXPECT_GE(toggle->height(), 24);
    const QIcon hiddenIcon = toggle->icon();
    QTest::mouseClick(toggle, Qt::LeftButton);
    EXPECT_TRUE(screen()->showPassword());
    EXPECT_EQ(password->echoMode(), QLineEdit::Normal);
    // Comparing cache keys shows that the icon itself changes with the state.
    EXPECT_NE(toggle->icon().cacheKey(), hiddenIcon.cacheKey());
    QTest::mouseClick(toggle, Qt::LeftButton);
    EXPECT_EQ(password->echoMode(), QLineEdit::Password);

    // Return in the password field must not sign in: nothing is loading, the route stays /login
    // and no error text is set.
    QTest::keyClicks(password, QStringLiteral("secret"));
    QTest::keyClick(password, Qt::Key_Return);
    settle();
    EXPECT_FALSE(screen()->isLoading());
    EXPECT_EQ(frame().router()->currentLocation(), QStringLiteral("/login"));
    EXPECT_FALSE(screen()->errorText().has_value());
}

// The cases show that the name is filled only when rememberUser is true and a username is stored.
// The box mirrors rememberUser and is unticked when the key is unset.
TEST_P(RememberedUser, FillsTheUserNameOnlyWhenTheBoxWasTicked) {
    const RememberCase &c = GetParam();
    if (c.rememberUser) {
        preferences().setBool(QStringLiteral("rememberUser"), *c.rememberUser);
    }
    if (c.username) {
        preferences().setString(QStringLiteral("username"), *c.username);
    }
    frame();
    EXPECT_EQ(find<QLineEdit>(QStringLiteral("emailTextbox"))->text(), c.expectedEmail);
    EXPECT_EQ(find<QCheckBox>(QStringLiteral("rememberUserCheckbox"))->isChecked(), c.expectedBox);
    EXPECT_EQ(screen()->rememberUser(), c.expectedBox);
}

INSTANTIATE_TEST_SUITE_P(
    LoginScreen, RememberedUser,
    ::testing::Values(RememberCase{"ticked", true, QStringLiteral("ada@example.org"),
                                   QStringLiteral("ada@example.org"), true},
                      RememberCase{"unticked", false, QStringLiteral("ada@example.org"), QString(),
                                   false},
                      RememberCase{"tickedWithoutName", true, std::nullopt, QString(), true},
                      RememberCase{"nothingStored", std::nullopt, std::nullopt, QString(), false},
                      RememberCase{"nameWithoutBox", std::nullopt,
                                   QStringLiteral("ada@example.org"), QString(), false}),
    [](const auto &info) { return std::string(info.param.name); });

// Every occurrence of "api" is replaced with "portal", even inside another word, so "rapid"
// becomes "rportald". An address without it is returned unchanged, and an empty one stays empty.
TEST(LoginScreenLinks, WebApplicationAddressReplacesEveryApi) {
    const struct {
        const char *base, *expected;
    } cases[] = {
        {"https://api.halvora.app", "https://portal.halvora.app"},
        {"https://api.example.org/api", "https://portal.example.org/portal"},
        {"https://server.example.org", "https://server.example.org"},
        {"https://rapid.example.org", "https://rportald.example.org"},
        {"", ""},
    };
    for (const auto &c : cases) {
        EXPECT_EQ(LoginScreen::webApplicationAddress(QString::fromUtf8(c.base)),
                  QString::fromUtf8(c.expected))
            << c.base;
    }
}

TEST_F(LoginScreenTest, LinksOpenTheWebApplicationAndTheLegalDocuments) {
    // The port survives the replacement, and each page is appended as a fragment after #.
    ServiceRegistry::instance().get<ApiService>().setServerUrl(
        QStringLiteral("https://api.example.org:8443"));
    frame();
    // The form's signals are emitted directly, so the screen's handlers run without any clicks.
    emit screen()->form()->resetPasswordRequested();
    emit screen()->form()->registerAccountRequested();
    auto *footer = find<TermsAndConditionsFooter>(QStringLiteral("termsAndConditionsFooter"));
    ASSERT_NE(footer, nullptr);
    for (const char *document : {"conditions", "privacy", "license"}) {
        emit footer->linkActivated(QString::fromLatin1(document));
    }
    const QString legal = QString::fromUtf8(halvora::build::kLegalDocumentsHost);
    // The list comparison also checks that the links were opened in this order.
    EXPECT_EQ(m_opened, (QList<QUrl>{QUrl("https://portal.example.org:8443#/password-reset"),
                                     QUrl("https://portal.example.org:8443#/register"),
                                     QUrl(legal + "/legal/conditions-of-use"),
                                     QUrl(legal + "/legal/privacy-policy"),
                                     QUrl(legal + "/legal/user-master-license")}));
    EXPECT_TRUE(footer->text().contains(QStringLiteral("Conditions of Use")));
    EXPECT_TRUE(footer->text().contains(QStringLiteral("Privacy Policy")));
    EXPECT_TRUE(footer->text().contains(QStringLiteral("User Master License")));
}

TEST_F(LoginScreenTest, FooterReadsAsTheComposedSentenceInEachLanguage) {
    auto *footer = find<TermsAndConditionsFooter>(QStringLiteral("termsAndConditionsFooter"));
    ASSERT_NE(footer, nullptr);
    // For each language, the footer's plain text must equal the composed sentence computed after
    // the switch, with exactly three links.
    for (const char *language : {"es", "hu", "en"}) {
        SCOPED_TRACE(language);
        ServiceRegistry::instance().get<LanguageService>().setLanguage(
            QString::fromLatin1(language));
        settle();
        EXPECT_EQ(QTextDocumentFragment::fromHtml(footer->text()).toPlainText(),
                  ComposedTexts::signInFooter());
        EXPECT_EQ(footer->text().count(QStringLiteral("<a href=")), 3);
    }
    // A literal Spanish prefix checks the footer against fixed text, which the comparison with
    // ComposedTexts alone cannot do.
    ServiceRegistry::instance().get<LanguageService>().setLanguage(QStringLiteral("es"));
    settle();
    EXPECT_TRUE(QTextDocumentFragment::fromHtml(footer->text())
                    .toPlainText()
                    .startsWith(QStringLiteral("Acepto los siguientes documentos: Condiciones")));
}

TEST_F(LoginScreenTest, CardShowsNameDescriptionAndVersion) {
    frame();
    EXPECT_EQ(find<QLabel>(QStringLiteral("loginAppName"))->text(),
              QStringLiteral("Halvora Vantrel+™"));
    EXPECT_EQ(find<QLabel>(QStringLiteral("loginDescription"))->text(), QStringLiteral("Login"));
    EXPECT_EQ(find<QLabel>(QStringLiteral("loginVersion"))->text(),
              QStringLiteral("Version:") + QString::fromUtf8(halvora::build::kVersion) +
                  QStringLiteral("+(") + QString::fromUtf8(halvora::build::kBuildNumber) +
                  QLatin1Char(')'));
    EXPECT_FALSE(find<QLabel>(QStringLiteral("loginError"))->isVisible());
    // The card is 600 wide in a window wider than 700 (plus the room of its shadow).
    auto *card = find<QWidget>(QStringLiteral("loginCard"));
    // The upper bound of 620 leaves up to 20 pixels for the shadow around the 600-wide card.
    EXPECT_GE(card->width(), 600);
    EXPECT_LE(card->width(), 620);
}
