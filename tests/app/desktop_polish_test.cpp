/*
 * These tests check how the desktop program handles the keyboard, layout, colour, language and
 * artwork. They cover Enter, Space, Escape and Tab handling, buttons drawn whole across screens,
 * languages and dialogs, contrast of the theme's colour pairs, texts taken from the current
 * language catalogue, crisp icons, pop-up placement and dashboard card layout. The
 * DesktopPolishTest fixture seeds a signed-in user and two recent Nolts before any screen loads.
 * Its show() and language() helpers let the event loop and layouts settle before a test reads
 * widgets. The free helpers turn a widget tree into strings, so a failure names the widget at
 * fault rather than a bare true or false.
 */
#include "shell_fixture.h"

#include "api/api_service.h"
#include "api/in_memory_session_storage.h"
#include "common/await_task.h"
#include "l10n/s.h"
#include "local/local_nolt_index.h"
#include "presentation/language_service.h"
#include "presentation/theme_service.h"
#include "screens/home/header_actions.h"
#include "shell/desktop_keyboard.h"
#include "theme/app_icons.h"
#include "theme/app_theme.h"
#include "widgets/dialogs.h"
#include "widgets/halvora_progress_indicator.h"
#include "widgets/license_viewer.h"
#include "widgets/link_label.h"
#include "widgets/login_form.h"

#include <QAbstractButton>
#include <QLabel>
#include <QLineEdit>
#include <QScrollArea>
#include <QSignalSpy>
#include <QSvgRenderer>
#include <QTextDocumentFragment>
#include <QToolButton>

namespace {

// Each loop applies these codes in turn through language(), so the last code applied stays in
// force for the rest of that test.
const QStringList kLanguages{QStringLiteral("en"), QStringLiteral("es"), QStringLiteral("hu")};

// Every page a signed-in user can reach, and the sign-in screen and an unknown location.
const QStringList kScreens{QStringLiteral("/login"),      QStringLiteral("/dashboard"),
                           QStringLiteral("/my-nolts"),   QStringLiteral("/create-nolt"),
                           QStringLiteral("/open-nolt"),  QStringLiteral("/nolts-shared-with-me"),
                           QStringLiteral("/halvora-ai"), QStringLiteral("/manage-users"),
                           QStringLiteral("/feedback"),   QStringLiteral("/no-such-page")};

// The program as a signed-in user ("user-1", two recently opened Nolts) sees it.
class DesktopPolishTest : public ShellFixture {
protected:
    // The base fixture's SetUp runs first so the registry's services exist before they are filled
    // with this user's data.
    void SetUp() override {
        ShellFixture::SetUp();
        auto &registry = ServiceRegistry::instance();
        // awaitTask blocks until the save finishes, so the user id is stored before the index is
        // written and before any test opens a screen.
        awaitTask(registry.get<SessionStorage>().save(QStringLiteral("userId"),
                                                      QStringLiteral("user-1")));
        QList<LocalNoltModel> nolts;
        // With i = 1 and 2 this gives titles such as "Quarterly report 2" and paths such as
        // /nolts/2.nolt. No such files exist, which is why each dashboard card offers to remove
        // its Nolt.
        for (int i = 1; i <= 2; ++i) {
            nolts.append(LocalNoltModel{QStringLiteral("org.%1").arg(i),
                                        QStringLiteral("Quarterly report %1").arg(i),
                                        QDateTime(QDate(2024, 5, i), QTime(9, 30)),
                                        QStringLiteral("/nolts/%1.nolt").arg(i)});
        }
        // Saved whole after the loop, so the index holds both Nolts before the first screen asks
        // for them.
        awaitTask(registry.get<LocalNoltIndex>().saveNolts(nolts));
    }

    // Switches the language and then settles both events and layouts, so retranslated texts have
    // their new sizes before a test measures or reads them.
    void language(const QString &code) {
        ServiceRegistry::instance().get<LanguageService>().setLanguage(code);
        settle();
        settleLayouts();
    }

    // Goes to a screen and waits until what it loads is shown.
    void show(const QString &location) {
        // Navigation alone is not enough: screens load their data afterwards and show progress
        // indicators while they do.
        go(location);
        (void)QTest::qWaitFor(
            [&] {
                // On /login one indicator may remain and still count as loaded. Anywhere else,
                // every indicator must be gone. The wait gives up after 2000 ms without failing,
                // and settle() then flushes what is pending.
                return frame()
                           .findChildren<QWidget *>(QStringLiteral("progressIndicator"))
                           .size() <= (location == QLatin1String("/login") ? 1 : 0);
            },
            2000);
        settle();
    }

    // Duplicate object names are kept in reading order, so two cards with the same remove button
    // appear twice in the list.
    QStringList focusNames(QWidget *window) {
        QStringList names;
        for (QWidget *stop : DesktopKeyboard::readingOrder(window)) {
            names.append(stop->objectName());
        }
        return names;
    }

    QWidget *focused(QWidget *window) { return window->focusWidget(); }

    // A sign-in attempt against an address where nothing listens: the error line shows.
    void failSignIn() {
        // Port 1 on the loopback address has nothing listening, so the request fails quickly and
        // the sign-in error line appears.
        ServiceRegistry::instance().get<ApiService>().setServerUrl(
            QStringLiteral("http://127.0.0.1:1"));
        show(QStringLiteral("/login"));
        // These values pass the form's own checks; the keyboard test treats this lowercase address
        // as valid. So the click really sends a request.
        find<QLineEdit>(QStringLiteral("emailTextbox"))->setText(QStringLiteral("ana@example.org"));
        find<QLineEdit>(QStringLiteral("passwordTextbox"))->setText(QStringLiteral("secret"));
        QTest::mouseClick(find<QPushButton>(QStringLiteral("buttonLogin")), Qt::LeftButton);
    }

    // Polls for up to 10 s for a visible dialog of that name among the frame's children. On
    // timeout it records a failure naming the dialog but still returns whatever it found, which
    // may be null. Callers therefore assert on the result.
    QDialog *openDialog(const QString &name) {
        QDialog *dialog = nullptr;
        EXPECT_TRUE(QTest::qWaitFor(
            [&] {
                dialog = frame().findChild<QDialog *>(name);
                return dialog && dialog->isVisible();
            },
            10000))
            << name.toStdString() << " was not shown";
        return dialog;
    }
};

// Shows the yes/no dialog without waiting for the answer.
QCoro::Task<> ask(QWidget *root, QString question, QString title) {
    // The yes/no answer is dropped; callers start this through runGuarded and only need the dialog
    // on screen.
    co_await showConfirmationDialog(root, question, title, S::labelYes(), S::labelNo());
}

// Whether a widget is drawn whole: inside every widget it sits in (scrolled content counts as
// inside its scroll area), not covered by a neighbour, and not squeezed below its least size.
QString clipping(const QWidget *widget) {
    // Falls back to the class name when a widget has no object name, so every message still
    // identifies something.
    const QString name = widget->objectName().isEmpty()
                             ? QString::fromLatin1(widget->metaObject()->className())
                             : widget->objectName();
    // Checked first because a squeezed widget can still sit inside its parent. For example, a
    // button needing 96x32 but laid out at 80x32 reports "squeezed to 80x32 (needs 96x32)".
    if (widget->height() < widget->minimumSizeHint().height() ||
        widget->width() < widget->minimumSizeHint().width()) {
        return name + QStringLiteral(" is squeezed to %1x%2 (needs %3x%4)")
                          .arg(widget->width())
                          .arg(widget->height())
                          .arg(widget->minimumSizeHint().width())
                          .arg(widget->minimumSizeHint().height());
    }
    const QWidget *window = widget->window();
    // Walks from the widget up to its window. At each level the child must lie inside its parent
    // and must not overlap a sibling.
    for (const QWidget *at = widget; at != window; at = at->parentWidget()) {
        const QWidget *parent = at->parentWidget();
        const QRect box = at->geometry();
        // When the parent's parent is a scroll area, the parent is its viewport and the child is
        // scrolled content. That content may be larger than the viewport, so the containment check
        // is skipped for that level only.
        const bool scrolled =
            parent->parentWidget() && qobject_cast<const QScrollArea *>(parent->parentWidget());
        if (!scrolled && !parent->rect().contains(box)) {
            return name + QStringLiteral(" leaves ") + parent->objectName();
        }
        // Hidden siblings, separate windows and mouse-transparent overlays do not count as
        // covering. Any other visible sibling whose rectangle overlaps counts; rectangles that
        // only touch at an edge do not intersect.
        for (const QObject *object : parent->children()) {
            const auto *sibling = qobject_cast<const QWidget *>(object);
            if (sibling && sibling != at && sibling->isVisible() && !sibling->isWindow() &&
                !sibling->testAttribute(Qt::WA_TransparentForMouseEvents) &&
                sibling->geometry().intersects(box)) {
                return name + QStringLiteral(" is covered by ") + sibling->objectName();
            }
        }
    }
    // An empty string means the widget is drawn whole.
    return {};
}

// Returns an empty string when every button is whole; otherwise it returns all problems joined by
// "; ". Tests compare the result with an empty std::string so that a failure prints every problem
// at once.
std::string clippedButtons(QWidget *window) {
    QStringList problems;
    for (QAbstractButton *button : window->findChildren<QAbstractButton *>()) {
        // The icon buttons inside a text field are part of the field.
        if (button->isVisible() && button->window() == window &&
            !qobject_cast<QLineEdit *>(button->parentWidget())) {
            const QString problem = clipping(button);
            if (!problem.isEmpty()) {
                problems.append(problem);
            }
        }
    }
    return problems.join(QStringLiteral("; ")).toStdString();
}

// The texts a user can see in a window: labels (rich text as read), buttons, field hints and
// tooltips.
QStringList visibleTexts(QWidget *window) {
    // Walks every descendant in findChildren order. A tooltip is collected for every visible
    // widget, not only for labels, buttons and fields.
    QStringList texts;
    for (QWidget *widget : window->findChildren<QWidget *>()) {
        if (!widget->isVisible()) {
            continue;
        }
        if (auto *label = qobject_cast<QLabel *>(widget)) {
            // Decides rich text the way QLabel does, so "<b>Save</b>" is read as "Save" and the
            // tags never reach the catalogue check.
            const bool rich =
                label->textFormat() == Qt::RichText ||
                (label->textFormat() == Qt::AutoText && Qt::mightBeRichText(label->text()));
            texts.append(rich ? QTextDocumentFragment::fromHtml(label->text()).toPlainText()
                              : label->text());
        } else if (auto *button = qobject_cast<QAbstractButton *>(widget)) {
            texts.append(button->text());
        } else if (auto *field = qobject_cast<QLineEdit *>(widget)) {
            texts.append(field->placeholderText());
        }
        texts.append(widget->toolTip());
    }
    // Removes empty entries. An empty string compares equal to a null QString, so widgets without
    // a tooltip or hint add nothing.
    texts.removeAll(QString());
    return texts;
}

// What is left of a text once every catalogue message of the current language and the given
// names are taken out, and what is not a letter: empty when the text is all catalogue.
QString notFromCatalogue(QString text, const QStringList &names) {
    // The names start the list of allowed pieces, so proper names and data are removed like
    // catalogue texts.
    QStringList pieces = names;
    for (const QString &key : S::keys()) {
        const QByteArray id = key.toLatin1();
        // A counted text in its singular and plural forms, split where the numbers go.
        for (const int count : {-1, 1, 2}) {
            // Counts -1, 1 and 2 fetch each message in its plain, singular and plural forms.
            const QString message = S::lookup(id.constData(), count);
            // Splitting at %N placeholders and digit runs keeps only the fixed words. For example,
            // "%1 files" gives "" and " files", so a shown "3 files" loses " files" and keeps only
            // "3".
            pieces.append(message.split(QRegularExpression(QStringLiteral("%\\d|\\d+"))));
        }
    }
    // Key names of shortcuts ("(F5)") are the same in every language.
    text.remove(QRegularExpression(QStringLiteral("\\(F\\d+\\)")));
    // Longest first, so a message that contains a shorter message is removed whole before the
    // shorter one could cut it apart.
    std::sort(pieces.begin(), pieces.end(),
              [](const QString &a, const QString &b) { return a.size() > b.size(); });
    for (const QString &piece : pieces) {
        // Blank pieces, such as the empty part before a leading %1, are skipped. Replacing an
        // empty string would insert spaces between every character.
        if (!piece.trimmed().isEmpty()) {
            // Replaced with a space, not removed, so the text on either side cannot join into a
            // word that matches some other piece.
            text.replace(piece, QStringLiteral(" "));
        }
    }
    // Only letters are kept, which drops digits, punctuation and spaces. For example, "Quarterly
    // report 2" with the name "Quarterly report" leaves " 2", which gives an empty result.
    QString letters;
    for (const QChar c : text) {
        if (c.isLetter()) {
            letters.append(c);
        }
    }
    return letters;
}

} // namespace

// Keyboard ------------------------------------------------------------------------------------

TEST(SignInKeyboard, EnterInEitherFieldSignsInOnlyWhenTheFormIsFilledIn) {
    // Built on its own, without the shell fixture, because only the form's signal is observed.
    LoginForm form;
    auto *email = form.findChild<QLineEdit *>(QStringLiteral("emailTextbox"));
    auto *password = form.findChild<QLineEdit *>(QStringLiteral("passwordTextbox"));
    QSignalSpy requests(&form, &LoginForm::loginRequested);
    const struct {
        const char *email, *password;
        bool signsIn;
    } cases[] = {{"ana@example.org", "secret", true},
                 {"Ana@Example.org", "secret", false}, // the field shows its error
                 {"ana@example.org", "", false},
                 {"", "secret", false}};
    // Every case is tried with focus in each field in turn, which makes eight attempts in all.
    for (const auto &c : cases) {
        for (QLineEdit *field : {email, password}) {
            SCOPED_TRACE(std::string(c.email) + " / " + c.password + " in " +
                         field->objectName().toStdString());
            email->setText(QString::fromUtf8(c.email));
            password->setText(QString::fromUtf8(c.password));
            // Cleared per attempt so each count covers only this field's two key presses.
            requests.clear();
            field->setFocus();
            // Return and keypad Enter are both pressed, so a filled-in form must emit
            // loginRequested twice and any other form none.
            QTest::keyClick(field, Qt::Key_Return);
            QTest::keyClick(field, Qt::Key_Enter, Qt::KeypadModifier);
            EXPECT_EQ(requests.size(), c.signsIn ? 2 : 0);
        }
    }
}

TEST_F(DesktopPolishTest, EnterAndSpacePressTheFocusedButton) {
    show(QStringLiteral("/dashboard"));
    auto &theme = ServiceRegistry::instance().get<ThemeService>();
    auto *toggle = find<QToolButton>(QStringLiteral("themeToggle"));
    // The test assumes the theme starts light: Return must switch it to dark, then Space must
    // switch it back.
    toggle->setFocus();
    QTest::keyClick(toggle, Qt::Key_Return);
    EXPECT_TRUE(QTest::qWaitFor([&] { return theme.isDark(); }, 1000));
    QTest::keyClick(toggle, Qt::Key_Space);
    EXPECT_TRUE(QTest::qWaitFor([&] { return !theme.isDark(); }, 1000));

    QPushButton *vault = nullptr;
    // The drawer entry may appear only after the theme change has re-laid the shell out, so it is
    // awaited rather than looked up once.
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            vault = find<QPushButton>(QStringLiteral("myNOltsMenu"));
            return vault && vault->isVisible();
        },
        1000));
    vault->setFocus();
    QTest::keyClick(vault, Qt::Key_Enter, Qt::KeypadModifier);
    EXPECT_TRUE(QTest::qWaitFor(
        [&] { return frame().router()->currentLocation() == QLatin1String("/my-nolts"); }, 1000));
}

TEST_F(DesktopPolishTest, EnterInTheServerFieldSavesThroughTheDefaultButton) {
    show(QStringLiteral("/login"));
    // openServerDialog returns the dialog directly, so no polling is needed to reach its field.
    QDialog *dialog = find<HeaderActions>(QStringLiteral("headerActions"))->openServerDialog();
    auto *field = dialog->findChild<QLineEdit *>(QStringLiteral("serverUrlTextbox"));
    field->setText(QStringLiteral("https://nolts.example.org"));
    QTest::keyClick(field, Qt::Key_Return);
    // Waits for the dialog to leave the frame's children, not just to hide. Return must accept it
    // through its default button and remove it.
    EXPECT_TRUE(QTest::qWaitFor(
        [&] { return frame().findChild<QDialog *>(QStringLiteral("serverDialog")) == nullptr; },
        1000));
    EXPECT_EQ(ServiceRegistry::instance().get<ApiService>().baseUrl(),
              QStringLiteral("https://nolts.example.org"));
}

TEST_F(DesktopPolishTest, EscapeClosesEveryDialogAndPopUp) {
    show(QStringLiteral("/dashboard"));
    auto *actions = find<HeaderActions>(QStringLiteral("headerActions"));
    QWidget *root = frame().rootNavigator();
    // These cover the language pop-up, the jobs, OK and confirmation dialogs, the license viewer
    // and the error dialog. Each opener returns the widget once it is on screen.
    const std::function<QWidget *()> openers[] = {
        [&] { return actions->openLanguageDialog(); },
        [&] { return actions->openJobsDialog(); },
        [&] {
            runGuarded(showOkDialog(root, QStringLiteral("Saved."), QStringLiteral("Done"),
                                    QStringLiteral("Ok")));
            return openDialog(QStringLiteral("okDialog"));
        },
        [&] {
            runGuarded(ask(root, QStringLiteral("Delete it?"), QStringLiteral("Confirmation")));
            return openDialog(QStringLiteral("confirmationDialog"));
        },
        [&] {
            auto *viewer = new LicenseViewer(root, QStringLiteral("NDA"), QStringLiteral("2"),
                                             std::nullopt, QStringLiteral("Terms."));
            viewer->open();
            return viewer;
        },
        [&] { return showErrorDialog(QStringLiteral("Disk full")); },
    };
    for (const auto &open : openers) {
        // QPointer clears itself if Escape deletes the dialog, so the check after the key press
        // never reads a freed widget.
        QPointer<QWidget> dialog = open();
        ASSERT_TRUE(dialog);
        SCOPED_TRACE(dialog->objectName().toStdString());
        settle();
        ASSERT_TRUE(dialog->isVisible());
        // The key goes to the widget that holds focus inside the dialog, as a user's key press
        // would. It falls back to the dialog itself when nothing in it has focus.
        QWidget *target = dialog->focusWidget() ? dialog->focusWidget() : dialog.data();
        QTest::keyClick(target, Qt::Key_Escape);
        settle();
        // The check passes whether Escape destroyed the dialog or only hid it.
        EXPECT_TRUE(!dialog || !dialog->isVisible());
    }
}

TEST_F(DesktopPolishTest, TabFollowsReadingOrderOnTheSignInScreen) {
    show(QStringLiteral("/login"));
    const QStringList expected{QStringLiteral("themeToggle"),
                               QStringLiteral("languageButton"),
                               QStringLiteral("settingsButton"),
                               QStringLiteral("emailTextbox"),
                               QStringLiteral("passwordTextbox"),
                               QStringLiteral("showPasswordToggle"),
                               QStringLiteral("rememberUserCheckbox"),
                               QStringLiteral("resetPasswordLink"),
                               QStringLiteral("registerAccountLink"),
                               QStringLiteral("buttonLogin"),
                               QStringLiteral("termsAndConditionsFooter")};
    EXPECT_EQ(focusNames(&frame()).join(QLatin1Char(' ')).toStdString(),
              expected.join(QLatin1Char(' ')).toStdString());

    // Tab walks that order and wraps round; the footer's three links come one after another.
    QWidget *start = find<QWidget>(expected.first());
    start->setFocus();
    QStringList walked{start->objectName()};
    // Starting at themeToggle, 13 presses are made. The 11 stops, plus two extra stops on the
    // footer for its three links, bring focus back to the start: 14 names in both lists.
    for (int i = 0; i < expected.size() + 2; ++i) {
        QTest::keyClick(focused(&frame()), Qt::Key_Tab);
        walked.append(focused(&frame())->objectName());
    }
    QStringList withLinks = expected;
    withLinks << QStringLiteral("termsAndConditionsFooter")
              << QStringLiteral("termsAndConditionsFooter") << expected.first();
    EXPECT_EQ(walked.join(QLatin1Char(' ')).toStdString(),
              withLinks.join(QLatin1Char(' ')).toStdString());
    // From themeToggle, Backtab must wrap backwards to the footer.
    QTest::keyClick(focused(&frame()), Qt::Key_Backtab);
    EXPECT_EQ(focused(&frame())->objectName(), QStringLiteral("termsAndConditionsFooter"));
}

TEST_F(DesktopPolishTest, TabFollowsReadingOrderInTheShell) {
    show(QStringLiteral("/dashboard"));
    // The fixture's two recent Nolts provide the two remove buttons near the end of this order.
    const QStringList names = focusNames(&frame());
    const QStringList expected{
        QStringLiteral("jobsButton"), QStringLiteral("themeToggle"),
        QStringLiteral("languageButton"), QStringLiteral("drawerToggle"),
        QStringLiteral("dashboardMenu"), QStringLiteral("createNoltMenu"),
        QStringLiteral("openNoltMenu"), QStringLiteral("myNOltsMenu"),
        QStringLiteral("noltsSharedWithMeMenu"), QStringLiteral("halvoraAIMenu"),
        QStringLiteral("feedbackMenu"), QStringLiteral("logoutMenu"),
        // The recent Nolts' files are not on this machine: each card
        // offers to leave the list.
        QStringLiteral("recentNoltRemove"), QStringLiteral("recentNoltRemove"),
        QStringLiteral("recommendedLine")};
    EXPECT_EQ(names, expected);

    // A dialog's own order: its field, then its buttons left to right.
    QDialog *dialog = find<HeaderActions>(QStringLiteral("headerActions"))->openJobsDialog();
    settle();
    EXPECT_EQ(focusNames(dialog), QStringList{QStringLiteral("okDialogButton")});
}

// Clipping ------------------------------------------------------------------------------------

TEST_F(DesktopPolishTest, EveryButtonIsWholeOnEveryScreenAtTheMinimumSize) {
    // 800 x 800 is treated as the smallest window. Three languages times ten screens gives 30
    // combinations, each named in the trace.
    frame().resize(800, 800);
    for (const QString &code : kLanguages) {
        language(code);
        for (const QString &screen : kScreens) {
            SCOPED_TRACE((code + QLatin1Char(' ') + screen).toStdString());
            show(screen);
            EXPECT_EQ(clippedButtons(&frame()), std::string());
        }
    }
}

TEST_F(DesktopPolishTest, SignInCardGrowsWithTheErrorAndEveryLanguage) {
    // The error line makes the sign-in card taller, and the buttons must still fit once it shows.
    failSignIn();
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return find<QLabel>(QStringLiteral("loginError"))->isVisible(); }, 10000));
    // Hungarian comes first so the longer texts are checked right after the error appears, before
    // the card has been laid out for any other language.
    for (const QString &code : {QStringLiteral("hu"), QStringLiteral("es"), QStringLiteral("en")}) {
        SCOPED_TRACE(code.toStdString());
        language(code);
        EXPECT_EQ(clippedButtons(&frame()), std::string());
    }
}

TEST_F(DesktopPolishTest, DialogsAreWholeInEveryLanguage) {
    frame().resize(800, 800);
    show(QStringLiteral("/dashboard"));
    auto *actions = find<HeaderActions>(QStringLiteral("headerActions"));
    for (const QString &code : kLanguages) {
        language(code);
        SCOPED_TRACE(code.toStdString());
        // The confirmation uses real catalogue texts, so its length changes with each language.
        // That makes 12 dialog checks across the three languages.
        const std::function<QDialog *()> openers[] = {
            [&] { return actions->openLanguageDialog(); },
            [&] { return actions->openJobsDialog(); },
            [&] { return actions->openServerDialog(); },
            [&] {
                runGuarded(ask(frame().rootNavigator(), S::labelconfirmDeleteNoltMessage(),
                               S::labelconfirmDeleteTitle()));
                return openDialog(QStringLiteral("confirmationDialog"));
            },
        };
        for (const auto &open : openers) {
            QPointer<QDialog> dialog = open();
            settle();
            ASSERT_TRUE(dialog);
            SCOPED_TRACE(dialog->objectName().toStdString());
            EXPECT_EQ(clippedButtons(dialog), std::string());
            // Each dialog is closed before the next opens, so clippedButtons only ever sees one
            // dialog.
            dialog->reject();
            settle();
        }
    }
}

// Contrast ------------------------------------------------------------------------------------

struct ContrastPair {
    // Names the pair in the failure trace.
    const char *name;
    // Member pointers into ColorScheme let one table be read from both the light and the dark
    // scheme.
    QColor ColorScheme::*foreground;
    QColor ColorScheme::*background;
    // The smallest contrast ratio the pair must reach.
    double least;
};

TEST(ThemeContrast, NamedPairsMeetWcagAaInBothThemes) {
    // Text 4.5:1; outlines, focus rings and the logo (graphics) 3:1.
    const ContrastPair pairs[] = {
        {"text on page", &ColorScheme::onSurface, &ColorScheme::surface, 4.5},
        {"text in drawer and dialogs", &ColorScheme::onSurface, &ColorScheme::surfaceContainer,
         4.5},
        {"muted text on page", &ColorScheme::onSurfaceVariant, &ColorScheme::surface, 4.5},
        {"muted text in drawer", &ColorScheme::onSurfaceVariant, &ColorScheme::surfaceContainer,
         4.5},
        {"error on page", &ColorScheme::error, &ColorScheme::surface, 4.5},
        {"error in drawer", &ColorScheme::error, &ColorScheme::surfaceContainer, 4.5},
        {"coming soon on selected entry", &ColorScheme::error, &ColorScheme::secondaryContainer,
         4.5},
        {"badge number", &ColorScheme::onError, &ColorScheme::error, 4.5},
        {"link on page", &ColorScheme::link, &ColorScheme::surface, 4.5},
        {"link in drawer", &ColorScheme::link, &ColorScheme::surfaceContainer, 4.5},
        {"filled button", &ColorScheme::onPrimary, &ColorScheme::primary, 4.5},
        {"text button in dialogs", &ColorScheme::primary, &ColorScheme::surfaceContainer, 4.5},
        {"selected entry", &ColorScheme::onSecondaryContainer, &ColorScheme::secondaryContainer,
         4.5},
        {"outline on page", &ColorScheme::outline, &ColorScheme::surface, 3.0},
        {"outline in drawer", &ColorScheme::outline, &ColorScheme::surfaceContainer, 3.0},
        {"focus ring on page", &ColorScheme::onSurface, &ColorScheme::surface, 3.0},
        {"focus ring of text buttons", &ColorScheme::primary, &ColorScheme::surface, 3.0},
    };
    for (bool dark : {false, true}) {
        // Both schemes come from the same seed, differing only in the dark flag.
        const ColorScheme scheme = ColorScheme::fromSeed(themeSeed(), dark);
        // Cards are drawn in the palette's base colour: white, or the container tone when dark.
        const QColor card = paletteFor(scheme).color(QPalette::Base);
        for (const ContrastPair &pair : pairs) {
            SCOPED_TRACE(std::string(pair.name) + (dark ? " (dark)" : " (light)"));
            // Reads each colour of the pair from this scheme through its member pointer.
            EXPECT_GE(contrastRatio(scheme.*pair.foreground, scheme.*pair.background), pair.least);
        }
        // Cards do not appear in the table because their colour comes from the palette, not from a
        // ColorScheme member; they are checked one by one below.
        SCOPED_TRACE(dark ? "dark" : "light");
        EXPECT_GE(contrastRatio(scheme.onSurface, card), 4.5);
        EXPECT_GE(contrastRatio(scheme.error, card), 4.5);
        EXPECT_GE(contrastRatio(scheme.link, card), 4.5);
        EXPECT_GE(contrastRatio(scheme.onSurfaceVariant, card), 4.5);
        EXPECT_GE(contrastRatio(scheme.outline, card), 3.0);
        // The logo's ink must stand out on both the page and a card.
        EXPECT_GE(contrastRatio(logoColors(dark).ink, scheme.surface), 3.0);
        EXPECT_GE(contrastRatio(logoColors(dark).ink, card), 3.0);
        // The filled button's hover and focus shade keeps its text readable.
        EXPECT_GE(contrastRatio(scheme.onPrimary,
                                dark ? scheme.primary.lighter(110) : scheme.primary.lighter(120)),
                  4.5);
    }
}

TEST_F(DesktopPolishTest, ScreensDrawTheirRedsAndGreysFromTheTheme) {
    show(QStringLiteral("/login"));
    for (bool dark : {false, true}) {
        SCOPED_TRACE(dark ? "dark" : "light");
        // Toggles only when needed, so each pass runs in the theme it names whatever the starting
        // theme.
        if (ServiceRegistry::instance().get<ThemeService>().isDark() != dark) {
            ServiceRegistry::instance().get<ThemeService>().toggleTheme();
            settle();
        }
        const ColorScheme scheme = ColorScheme::fromSeed(themeSeed(), dark);
        // The new theme reaches every label through the event loop: a busy machine may take
        // a moment, so each colour is awaited before it is compared.
        const auto colourOf = [](QLabel *label) {
            // Polishing first makes the label apply any style change before its palette is read.
            label->ensurePolished();
            return label->palette().color(QPalette::WindowText).name();
        };
        // Both error lines must use the scheme's error colour, and the version line its muted
        // colour.
        for (const char *name : {"loginError", "emailError"}) {
            auto *label = find<QLabel>(QString::fromLatin1(name));
            EXPECT_TRUE(
                QTest::qWaitFor([&] { return colourOf(label) == scheme.error.name(); }, 5000))
                << name << " is " << colourOf(label).toStdString();
        }
        auto *version = find<QLabel>(QStringLiteral("loginVersion"));
        EXPECT_TRUE(QTest::qWaitFor(
            [&] { return colourOf(version) == scheme.onSurfaceVariant.name(); }, 5000))
            << "loginVersion is " << colourOf(version).toStdString();
    }
}

// Languages -----------------------------------------------------------------------------------

TEST_F(DesktopPolishTest, EveryVisibleTextComesFromTheCurrentLanguage) {
    // These are proper names and data that no catalogue translates: a person, an organisation, the
    // Nolt titles, each language's own name, the unknown path and the user id.
    const QStringList names{
        QStringLiteral("Ada Lovelace"),     QStringLiteral("Analytical Engines"),
        QStringLiteral("Quarterly report"), QStringLiteral("English"),
        QStringLiteral("Español"),          QStringLiteral("Magyar"),
        QStringLiteral("no-such-page"),     QStringLiteral("user-1")};
    frame().resize(1280, 900);
    // Spanish and Hungarian come before English, so an English text left over on a non-English
    // screen is caught.
    for (const QString &code : {QStringLiteral("es"), QStringLiteral("hu"), QStringLiteral("en")}) {
        language(code);
        for (const QString &screen : kScreens) {
            SCOPED_TRACE((code + QLatin1Char(' ') + screen).toStdString());
            show(screen);
            for (const QString &text : visibleTexts(&frame())) {
                EXPECT_EQ(notFromCatalogue(text, names).toStdString(), "") << text.toStdString();
            }
            // A notice a page showed (no server answers here) is closed with its page.
            for (QWidget *top : QApplication::topLevelWidgets())
                if (auto *dialog = qobject_cast<QDialog *>(top); dialog && dialog->isVisible())
                    dialog->reject();
            for (QDialog *dialog : frame().findChildren<QDialog *>())
                if (dialog->isVisible())
                    dialog->reject();
        }
    }
}

TEST_F(DesktopPolishTest, SignInErrorFollowsTheLanguage) {
    failSignIn();
    auto *error = find<QLabel>(QStringLiteral("loginError"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return error->isVisible(); }, 10000));
    for (const QString &code : {QStringLiteral("es"), QStringLiteral("hu"), QStringLiteral("en")}) {
        language(code);
        // The error stays on screen across the switch, and its text must be re-read from the
        // catalogue each time.
        EXPECT_TRUE(error->isVisible());
        EXPECT_EQ(error->text(), S::labelErrorLoginFailed()) << code.toStdString();
    }
    language(QStringLiteral("hu"));
    // Compared against the English text, so a Hungarian catalogue that fell back to English would
    // fail here.
    EXPECT_NE(error->text(), S::englishText(QStringLiteral("labelErrorLoginFailed")));
}

// Artwork, pop-ups, dashboard, jobs -----------------------------------------------------------

TEST(CrispArtwork, IconsAndLogoAreDrawnAtTheScreensPixelDensity) {
    const QIcon icon = appIcon(QStringLiteral("home"), Qt::black, 24);
    for (qreal ratio : {1.0, 1.5, 2.0}) {
        const QPixmap pixmap = icon.pixmap(QSize(24, 24), ratio);
        // At ratio 1.5 the 24-pixel icon must be 36 x 36 real pixels, drawn sharp rather than
        // scaled up.
        EXPECT_EQ(pixmap.size(), (QSizeF(24, 24) * ratio).toSize()) << ratio;
        EXPECT_EQ(pixmap.devicePixelRatio(), ratio);
    }
    HalvoraProgressIndicator indicator(64);
    ASSERT_TRUE(indicator.renderer()->isValid());
    EXPECT_TRUE(indicator.renderer()->animated()); // the arc keeps turning
    // The indicator is square at the size it is given.
    EXPECT_EQ(indicator.minimumSize(), QSize(64, 64));
    // The dark theme draws the letter in a light tone.
    EXPECT_TRUE(
        HalvoraProgressIndicator::logoSvg(true).contains(logoColors(true).ink.name().toLatin1()));
}

TEST_F(DesktopPolishTest, LanguageChooserOpensAsAPopUpUnderItsButton) {
    show(QStringLiteral("/dashboard"));
    auto *actions = find<HeaderActions>(QStringLiteral("headerActions"));
    auto *popup = qobject_cast<PopupPanel *>(actions->openLanguageDialog());
    ASSERT_NE(popup, nullptr);
    settle();
    auto *button = find<QWidget>(QStringLiteral("languageButton"));
    // Uses global coordinates because the pop-up is a separate window positioned on the screen.
    const QRect buttonRect(button->mapToGlobal(QPoint(0, 0)), button->size());
    EXPECT_GE(popup->geometry().top(), buttonRect.bottom());
    // The pop-up's top edge must lie between the button's bottom edge and 10 pixels below it.
    EXPECT_LE(popup->geometry().top(), buttonRect.bottom() + 10);
    EXPECT_FALSE(popup->mask().isEmpty()); // rounded corners
    EXPECT_TRUE(
        QRect(frame().mapToGlobal(QPoint(0, 0)), frame().size()).contains(popup->geometry()));
    popup->reject();
}

TEST_F(DesktopPolishTest, RecentCardsShareTheWidthInColumnsAndFailedLinksSayWhy) {
    frame().resize(800, 800);
    show(QStringLiteral("/dashboard"));
    const auto cards = frame().findChildren<QWidget *>(QStringLiteral("recentNoltCard"));
    ASSERT_EQ(cards.size(), 2);
    // At 800 px the two cards sit side by side: same top edge, different left edge.
    EXPECT_EQ(cards[0]->y(), cards[1]->y()); // side by side at 800 px
    EXPECT_NE(cards[0]->x(), cards[1]->x());
    for (QWidget *card : cards) {
        EXPECT_GE(card->width(), 200);
        EXPECT_LE(card->width(), 400);
        // The time of the last access shows whole: on two lines where one cannot hold it.
        auto *accessed = card->findChild<QLabel *>(QStringLiteral("recentNoltLastAccessed"));
        ASSERT_NE(accessed, nullptr);
        // Passes when the text fits on one line, or when the label wraps and its height for this
        // width fits.
        EXPECT_TRUE(accessed->sizeHint().width() <= accessed->width() ||
                    (accessed->wordWrap() &&
                     accessed->heightForWidth(accessed->width()) <= accessed->height()))
            << accessed->text().toStdString() << " in " << accessed->width();
    }

    // An address no browser can take (here: none at all) ends in a notice, not in silence.
    LinkLabel::openInBrowser(QUrl(), &frame());
    auto *notice = frame().findChild<QLabel *>(QStringLiteral("snackBar"));
    ASSERT_NE(notice, nullptr);
    EXPECT_TRUE(notice->text().startsWith(S::labelLinkNotOpened()));
}

TEST_F(DesktopPolishTest, EmptyJobsDialogIsSmall) {
    // The window is large, so the dialog's small size comes from its empty content, not from a
    // cramped window.
    frame().resize(1280, 900);
    show(QStringLiteral("/dashboard"));
    QDialog *dialog = find<HeaderActions>(QStringLiteral("headerActions"))->openJobsDialog();
    settle();
    EXPECT_LT(dialog->height(), 300);
    EXPECT_LT(dialog->width(), 700);
    EXPECT_EQ(clippedButtons(dialog), std::string());
}
