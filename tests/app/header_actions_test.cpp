/*
 * Drives the header action bar through ShellFixture. It checks which buttons exist on the sign-in
 * screen and on the dashboard, the theme toggle, the language dialog and its immediate
 * retranslation, the server-address dialog, the jobs badge, and Qt's own translated button texts.
 * HeaderActionsTest adds object-name lookups inside the HeaderActions widget and the frame, plus a
 * reader for the stored server_url preference. Each test builds the shell with frame() or go()
 * before any lookup, and most clicks are followed by settle() so that queued work finishes before
 * the assertions run.
 */
#include "shell_fixture.h"

#include "api/api_service.h"
#include "jobs/async_processor.h"
#include "platform/preference_store.h"
#include "presentation/language_service.h"
#include "presentation/theme_service.h"
#include "screens/home/header_actions.h"
#include "screens/jobs/async_jobs_page.h"

#include <QDialog>
#include <QDialogButtonBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>

namespace {

class HeaderActionsTest : public ShellFixture {
protected:
    // Looked up again on every call, so results reflect the current widget tree rather than a
    // cached pointer.
    HeaderActions *actions() { return find<HeaderActions>(QStringLiteral("headerActions")); }
    // Returns null when no such child exists, which the visibility test uses to show that a button
    // is not built at all.
    template <typename T = QWidget> T *inActions(const QString &name) {
        return actions()->findChild<T *>(name);
    }
    QDialog *dialog(const QString &name) { return frame().findChild<QDialog *>(name); }
    // The "<absent>" placeholder tells an unset key apart from a stored empty string, which the
    // "empty" case depends on.
    QString storedServerUrl() {
        return ServiceRegistry::instance()
            .get<PreferenceStore>()
            .getString(QStringLiteral("server_url"))
            .value_or(QStringLiteral("<absent>"));
    }
};

struct ServerCase {
    // Used as the generated test-name suffix by the name generator of the instantiation.
    const char *name;
    std::optional<QString> typed; // absent: saved without editing
    // Both the value editedServerUrl reports before saving and the value the API and the
    // preference store hold after saving.
    QString expected;
};

class ServerDialog : public HeaderActionsTest, public ::testing::WithParamInterface<ServerCase> {};

} // namespace

TEST_F(HeaderActionsTest, SignInHasSettingsWithoutJobsAndHomeTheReverse) {
    frame();
    // Before any go() call the shell is on the sign-in screen.
    EXPECT_TRUE(actions()->showSettings());
    EXPECT_FALSE(actions()->showAsyncJobs());
    EXPECT_NE(inActions(QStringLiteral("settingsButton")), nullptr);
    EXPECT_EQ(inActions(QStringLiteral("jobsButton")), nullptr);

    go(QStringLiteral("/dashboard"));
    EXPECT_FALSE(actions()->showSettings());
    EXPECT_TRUE(actions()->showAsyncJobs());
    EXPECT_EQ(inActions(QStringLiteral("settingsButton")), nullptr);
    EXPECT_NE(inActions(QStringLiteral("jobsButton")), nullptr);
    // Theme and language are on both.
    EXPECT_NE(inActions(QStringLiteral("themeToggle")), nullptr);
    EXPECT_NE(inActions(QStringLiteral("languageButton")), nullptr);
}

TEST_F(HeaderActionsTest, ThemeToggleFlipsTheModeAndTwiceReturnsToLight) {
    frame();
    auto &theme = ServiceRegistry::instance().get<ThemeService>();
    auto *toggle = inActions<QToolButton>(QStringLiteral("themeToggle"));
    // Comparing cache keys detects that the icon was replaced without comparing pixels.
    const qint64 lightIcon = toggle->icon().cacheKey();
    QTest::mouseClick(toggle, Qt::LeftButton);
    settle();
    EXPECT_TRUE(theme.isDark());
    EXPECT_TRUE(toggle->property("dark").toBool());
    EXPECT_NE(toggle->icon().cacheKey(), lightIcon);
    QTest::mouseClick(toggle, Qt::LeftButton);
    settle();
    EXPECT_FALSE(theme.isDark());
    // Lightness above 0.9 shows that the application palette itself, not only the flag, went back
    // to light.
    EXPECT_GT(QApplication::palette().color(QPalette::Window).lightnessF(), 0.9);
}

TEST_F(HeaderActionsTest, LanguageDialogMarksTheCurrentLanguageAndSwitchesAtOnce) {
    frame();
    EXPECT_EQ(inActions<QLabel>(QStringLiteral("languageName"))->text(), QStringLiteral("English"));
    EXPECT_TRUE(inActions<QLabel>(QStringLiteral("languageName"))->font().bold());

    // Each case starts from the language chosen by the previous one, and the last case returns to
    // English.
    const struct {
        const char *code, *name, *login, *title;
    } cases[] = {
        {"hu", "Magyar", "Bejelentkezés", "Nyelv kiválasztása"},
        {"es", "Español", "Iniciar sesión", "Seleccionar idioma"},
        {"en", "English", "Login", "Select language"},
    };
    QString previous = QStringLiteral("en");
    for (const auto &c : cases) {
        SCOPED_TRACE(c.code);
        QTest::mouseClick(inActions<QToolButton>(QStringLiteral("languageButton")), Qt::LeftButton);
        // A QPointer because the dialog may be deleted once a choice is made; a null pointer then
        // counts as closed.
        QPointer<QDialog> languages = dialog(QStringLiteral("languageDialog"));
        ASSERT_NE(languages, nullptr);
        EXPECT_TRUE(languages->isVisible());
        // Checked in every iteration: the same three options in the same order, whatever language
        // is active.
        auto options = languages->findChildren<QPushButton *>();
        ASSERT_EQ(options.size(), 3);
        EXPECT_EQ(options[0]->text(), QStringLiteral("English"));
        EXPECT_EQ(options[1]->text(), QStringLiteral("Español"));
        EXPECT_EQ(options[2]->text(), QStringLiteral("Magyar"));
        for (QPushButton *option : options) {
            // Exactly one option, the one for the language chosen in the previous step, carries
            // the selected property.
            EXPECT_EQ(option->property("selected").toBool(),
                      option->objectName() == QStringLiteral("languageOption_") + previous)
                << option->objectName().toStdString();
        }
        QTest::mouseClick(languages->findChild<QPushButton *>(QStringLiteral("languageOption_") +
                                                              QLatin1String(c.code)),
                          Qt::LeftButton);
        // A single processEvents call rather than settle, so the checks below show that the switch
        // takes effect at once.
        QCoreApplication::processEvents();
        EXPECT_TRUE(!languages || !languages->isVisible());
        EXPECT_EQ(ServiceRegistry::instance().get<LanguageService>().language(),
                  QLatin1String(c.code));
        EXPECT_EQ(inActions<QLabel>(QStringLiteral("languageName"))->text(),
                  QString::fromUtf8(c.name));
        // The login button proves that the sign-in screen behind the dialog is retranslated too.
        EXPECT_EQ(find<QPushButton>(QStringLiteral("buttonLogin"))->text(),
                  QString::fromUtf8(c.login));
        EXPECT_EQ(inActions<QToolButton>(QStringLiteral("languageButton"))->toolTip(),
                  QString::fromUtf8(c.title));
        settle();
        previous = QString::fromLatin1(c.code);
    }
    // A code without a known language yields an empty name.
    EXPECT_EQ(HeaderActions::languageName(QStringLiteral("fr")), QString());
}

TEST_F(HeaderActionsTest, LanguageDialogClosedWithoutChoiceChangesNothing) {
    frame();
    QTest::mouseClick(inActions<QToolButton>(QStringLiteral("languageButton")), Qt::LeftButton);
    QDialog *languages = dialog(QStringLiteral("languageDialog"));
    ASSERT_NE(languages, nullptr);
    // reject() stands for closing the dialog without picking a language.
    languages->reject();
    settle();
    EXPECT_EQ(ServiceRegistry::instance().get<LanguageService>().language(), QStringLiteral("en"));
    EXPECT_EQ(inActions<QLabel>(QStringLiteral("languageName"))->text(), QStringLiteral("English"));
}

// The language's name beside the globe opens the same menu as the globe.
TEST_F(HeaderActionsTest, TheLanguageNameOpensTheLanguageMenuToo) {
    frame();
    QTest::mouseClick(inActions<QLabel>(QStringLiteral("languageName")), Qt::LeftButton);
    settle();
    QDialog *languages = dialog(QStringLiteral("languageDialog"));
    ASSERT_NE(languages, nullptr);
    EXPECT_TRUE(languages->isVisible());
    QTest::mouseClick(languages->findChild<QPushButton *>(QStringLiteral("languageOption_es")),
                      Qt::LeftButton);
    settle();
    EXPECT_EQ(ServiceRegistry::instance().get<LanguageService>().language(), QStringLiteral("es"));
}

TEST_P(ServerDialog, StoresTheAddressExactlyAsTyped) {
    auto &api = ServiceRegistry::instance().get<ApiService>();
    // A known address is set before the shell is built, so the dialog's field is pre-filled with
    // it.
    api.setServerUrl(QStringLiteral("https://api.example.org"));
    frame();
    QTest::mouseClick(inActions<QToolButton>(QStringLiteral("settingsButton")), Qt::LeftButton);
    QDialog *server = dialog(QStringLiteral("serverDialog"));
    ASSERT_NE(server, nullptr);
    auto *field = server->findChild<QLineEdit *>(QStringLiteral("serverUrlTextbox"));
    EXPECT_EQ(field->text(), QStringLiteral("https://api.example.org"));
    // With a typed value, the field is cleared by select-all and backspace, then typed into. The
    // empty QString types nothing and leaves the field blank; nullopt saves the pre-filled text
    // untouched.
    if (GetParam().typed) {
        field->selectAll();
        QTest::keyClick(field, Qt::Key_Backspace);
        QTest::keyClicks(field, *GetParam().typed);
    }
    EXPECT_EQ(actions()->editedServerUrl(), GetParam().expected);
    QTest::mouseClick(server->findChild<QPushButton *>(QStringLiteral("serverSaveButton")),
                      Qt::LeftButton);
    settle();
    // The saved value is kept verbatim in both places. The "untrimmed" case shows that neither the
    // spaces nor the trailing slash are removed.
    EXPECT_EQ(api.baseUrl(), GetParam().expected);
    EXPECT_EQ(storedServerUrl(), GetParam().expected);
    EXPECT_EQ(dialog(QStringLiteral("serverDialog")), nullptr);
}

INSTANTIATE_TEST_SUITE_P(
    HeaderActions, ServerDialog,
    ::testing::Values(ServerCase{"unchanged", std::nullopt,
                                 QStringLiteral("https://api.example.org")},
                      ServerCase{"empty", QString(), QString()},
                      ServerCase{"untrimmed", QStringLiteral(" https://other.example.org/ "),
                                 QStringLiteral(" https://other.example.org/ ")}),
    [](const auto &info) { return std::string(info.param.name); });

TEST_F(HeaderActionsTest, ServerDialogCancelStoresNothing) {
    auto &api = ServiceRegistry::instance().get<ApiService>();
    const QString before = api.baseUrl();
    frame();
    QTest::mouseClick(inActions<QToolButton>(QStringLiteral("settingsButton")), Qt::LeftButton);
    QDialog *server = dialog(QStringLiteral("serverDialog"));
    ASSERT_NE(server, nullptr);
    EXPECT_EQ(server->windowTitle(), QStringLiteral("Server"));
    QTest::keyClicks(server->findChild<QLineEdit *>(QStringLiteral("serverUrlTextbox")),
                     QStringLiteral("/typed"));
    QTest::mouseClick(server->findChild<QPushButton *>(QStringLiteral("serverCancelButton")),
                      Qt::LeftButton);
    settle();
    EXPECT_EQ(api.baseUrl(), before);
    // Cancel writes nothing, so the preference is still unset.
    EXPECT_EQ(storedServerUrl(), QStringLiteral("<absent>"));
}

TEST_F(HeaderActionsTest, JobsBadgeCountsUnseenJobsUntilTheJobsAreShown) {
    // Jobs that fail at once: the server address leads nowhere.
    ServiceRegistry::instance().get<ApiService>().setServerUrl(
        QStringLiteral("https://127.0.0.1:1"));
    go(QStringLiteral("/dashboard"));
    auto &processor = ServiceRegistry::instance().get<AsyncProcessor>();
    auto *badge = inActions<QLabel>(QStringLiteral("jobsBadge"));
    ASSERT_NE(badge, nullptr);
    EXPECT_FALSE(badge->isVisible());
    // Two jobs start before setSeenJobs marks everything so far as seen and one starts after, so
    // exactly one is unseen and the badge reads "1".
    for (const char *id : {"org.a", "org.b"}) {
        runGuarded(processor.downloadNolt(QStringLiteral("Download"), QLatin1String(id),
                                          QLatin1String(id)));
    }
    processor.setSeenJobs();
    runGuarded(processor.downloadNolt(QStringLiteral("Download"), QStringLiteral("org.c"),
                                      QStringLiteral("org.c")));
    settle();
    // All three jobs are registered as soon as they start, before any of them finishes.
    ASSERT_EQ(processor.jobs().size(), 3);
    // Waits up to 10 s until every job has finished, here by failing against the unreachable
    // address.
    EXPECT_TRUE(QTest::qWaitFor(
        [&] {
            const auto jobs = processor.jobs();
            return std::all_of(jobs.begin(), jobs.end(),
                               [](const AsyncJob &job) { return job.isFinished(); });
        },
        10000));
    settle();
    EXPECT_TRUE(badge->isVisible());
    EXPECT_EQ(badge->text(), QStringLiteral("1"));
    // Over the lower left corner of the jobs button.
    auto *jobs = inActions<QToolButton>(QStringLiteral("jobsButton"));
    EXPECT_EQ(badge->parentWidget(), jobs);
    // x of 0 puts the badge at the button's left edge.
    EXPECT_EQ(badge->x(), 0);

    // Tapping the circle opens the jobs; once shown, nothing is unseen.
    QTest::mouseClick(badge, Qt::LeftButton);
    settle();
    QDialog *page = dialog(QStringLiteral("okDialog"));
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(page->windowTitle(), QStringLiteral("Tasks in progress"));
    // The page lists all three jobs, seen or not; opening it marks them all seen, which hides the
    // badge.
    EXPECT_EQ(page->findChild<AsyncJobsPage *>()->rowCount(), 3);
    EXPECT_FALSE(badge->isVisible());
    page->accept();
    settle();
}

// The toolkit's own texts (standard buttons, file dialogs) follow the language, and switch
// back with it.
TEST_F(HeaderActionsTest, TheToolkitsOwnTextsFollowTheLanguage) {
    frame();
    auto &language = ServiceRegistry::instance().get<LanguageService>();
    // A fresh button box is built on each call so that its standard Cancel text comes from the
    // translator installed at that moment. The '&' mnemonic marker is stripped before comparing.
    const auto cancelText = [] {
        QDialogButtonBox box(QDialogButtonBox::Cancel);
        return box.button(QDialogButtonBox::Cancel)->text().remove(QLatin1Char('&'));
    };
    const struct {
        const char *language;
        const char *cancel;
    } cases[] = {{"es", "Cancelar"}, {"hu", "Mégse"}, {"en", "Cancel"}};
    for (const auto &c : cases) {
        language.setLanguage(QString::fromLatin1(c.language));
        settle();
        EXPECT_EQ(cancelText(), QString::fromUtf8(c.cancel)) << c.language;
    }
}
