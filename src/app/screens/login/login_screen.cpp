/*
 * The sign-in page: a scrolling body with a centred card holding the logo, app name, description,
 * login form, error line, terms footer and version. The form's signals drive the signIn coroutine,
 * the password visibility toggle, the remember flag and the links into the web application. Saved
 * preferences fill the form at start, and a successful sign-in saves them again and moves on
 * through m_goTo. fitCard sizes the card to the window's width and to the height its wrapped text
 * needs, and runs on resize, on the card's layout requests, after a language change and when the
 * error appears.
 */
#include "screens/login/login_screen.h"

#include "api/api_service.h"
#include "api/challenge_helper.h"
#include "build_info.h"
#include "l10n/s.h"
#include "models/login_request.h"
#include "platform/preference_store.h"
#include "providers/home_screen_provider.h"
#include "providers/open_nolt_provider.h"
#include "screens/home/header_actions.h"
#include "screens/login/terms_and_conditions_footer.h"
#include "shell/app_services.h"
#include "shell/guarded_zone.h"
#include "shell/service_registry.h"
#include "widgets/card_frame.h"
#include "widgets/halvora_progress_indicator.h"
#include "widgets/layout_helpers.h"
#include "widgets/link_label.h"
#include "widgets/login_form.h"

#include <QEvent>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QScrollArea>
#include <QVBoxLayout>

namespace {

// Windows wider than kWideWindow get the full 600-pixel card; narrower ones get the window width
// minus kNarrowInset.
constexpr int kCardMaxWidth = 600;
constexpr int kWideWindow = 700;
constexpr int kNarrowInset = 40;
constexpr int kOuterMargin = 32;

const QString kRememberUserKey = QStringLiteral("rememberUser");
const QString kUsernameKey = QStringLiteral("username");

// A Nolt file waiting to be opened once the user has signed in: the open state knows.
QString pendingNoltPath() {
    auto &registry = ServiceRegistry::instance();
    if (!registry.isRegistered<OpenNoltProvider>()) {
        return {};
    }
    return registry.get<OpenNoltProvider>().noltFilePath().value_or(QString());
}

} // namespace

LoginScreen::LoginScreen(GoTo goTo, QWidget *parent)
    : QWidget(parent)
    , m_goTo(std::move(goTo)) {
    setObjectName(QStringLiteral("loginScreen"));
    auto *root = new QVBoxLayout(this);
    root->setContentsMargins(0, 0, 0, 0);
    root->setSpacing(0);

    // Application bar: the header actions with the server address and without the jobs.
    QHBoxLayout *barLayout = addAppBar(root, this);
    barLayout->addStretch();
    m_actions = new HeaderActions(true, false, barLayout->parentWidget());
    barLayout->addWidget(m_actions);

    // The scrolling body with the card centred in it.
    m_scroll = new QScrollArea(this);
    m_scroll->setObjectName(QStringLiteral("loginBody"));
    m_scroll->setWidgetResizable(true);
    m_scroll->setFrameShape(QFrame::NoFrame);
    m_scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    auto *body = new QWidget;
    body->setObjectName(QStringLiteral("loginBodyContent"));
    auto *bodyLayout = new QVBoxLayout(body);
    bodyLayout->setContentsMargins(0, kOuterMargin, 0, kOuterMargin);

    m_card = new CardFrame(4, 16, body);
    m_card->setObjectName(QStringLiteral("loginCard"));
    auto *card = new QVBoxLayout(m_card);
    // The shadow margin is added so the content stays clear of the frame's drawn shadow.
    const int inset = 24 + m_card->shadowMargin();
    card->setContentsMargins(inset, inset, inset, inset);
    card->setSpacing(0);

    auto *logo = new HalvoraProgressIndicator(64, m_card);
    logo->setObjectName(QStringLiteral("loginLogo"));
    logo->setFixedSize(64, 64);
    card->addWidget(logo, 0, Qt::AlignHCenter);
    card->addSpacing(12);
    m_appName = new QLabel(m_card);
    m_appName->setObjectName(QStringLiteral("loginAppName"));
    m_appName->setAlignment(Qt::AlignCenter);
    QFont nameFont = m_appName->font();
    nameFont.setPointSize(20);
    nameFont.setBold(true);
    m_appName->setFont(nameFont);
    card->addWidget(m_appName);
    card->addSpacing(12);
    m_description = new QLabel(m_card);
    m_description->setObjectName(QStringLiteral("loginDescription"));
    m_description->setAlignment(Qt::AlignCenter);
    QFont descriptionFont = m_description->font();
    descriptionFont.setPointSize(16);
    m_description->setFont(descriptionFont);
    card->addWidget(m_description);
    card->addSpacing(12);

    m_form = new LoginForm(m_card);
    card->addWidget(m_form);

    m_error = new QLabel(m_card);
    m_error->setObjectName(QStringLiteral("loginError"));
    m_error->setAlignment(Qt::AlignCenter);
    m_error->setWordWrap(true);
    QFont errorFont = m_error->font();
    errorFont.setPointSize(14);
    m_error->setFont(errorFont);
    m_error->setProperty("textRole", QStringLiteral("error"));
    m_error->setContentsMargins(0, 16, 0, 0);
    m_error->hide();
    card->addWidget(m_error);

    card->addSpacing(24);
    m_footer = new TermsAndConditionsFooter(m_card);
    card->addWidget(m_footer);

    m_versionLine = new QLabel(m_card);
    m_versionLine->setObjectName(QStringLiteral("loginVersion"));
    m_versionLine->setAlignment(Qt::AlignCenter);
    QFont versionFont = m_versionLine->font();
    versionFont.setPointSize(14);
    m_versionLine->setFont(versionFont);
    m_versionLine->setProperty("textRole", QStringLiteral("muted"));
    m_versionLine->setContentsMargins(0, 16, 0, 0);
    card->addWidget(m_versionLine);

    bodyLayout->addWidget(m_card, 0, Qt::AlignHCenter | Qt::AlignTop);
    bodyLayout->addStretch();
    m_scroll->setWidget(body);
    root->addWidget(m_scroll, 1);

    // runGuarded runs the sign-in coroutine; a second request while one runs returns at once
    // inside signIn.
    connect(m_form, &LoginForm::loginRequested, this, [this] { runGuarded(signIn()); });
    // The visibility state lives here and is pushed back into the form on each toggle.
    connect(m_form, &LoginForm::showPasswordToggled, this, [this] {
        m_showPassword = !m_showPassword;
        m_form->setShowPassword(m_showPassword);
    });
    connect(m_form, &LoginForm::rememberUserChanged, this,
            [this](bool remember) { m_rememberUser = remember; });
    connect(m_form, &LoginForm::resetPasswordRequested, this,
            [this] { openWebApplication(QStringLiteral("#/password-reset")); });
    connect(m_form, &LoginForm::registerAccountRequested, this,
            [this] { openWebApplication(QStringLiteral("#/register")); });

    // The version text is built once; retranslate only adds the label in the current language.
    m_version = HomeScreenProvider::versionText(QString::fromUtf8(halvora::build::kVersion),
                                                QString::fromUtf8(halvora::build::kBuildNumber));
    readPreferences();
    retranslate();
    // The card grows with its content: whenever a text inside it wraps onto more lines (a
    // language switch, the sign-in error), its layout asks for room again.
    m_card->installEventFilter(this);
    fitCard();
}

bool LoginScreen::eventFilter(QObject *watched, QEvent *event) {
    if (watched == m_card && event->type() == QEvent::LayoutRequest) {
        fitCard();
    }
    // The event is passed on, not consumed.
    return QWidget::eventFilter(watched, event);
}

LoginScreen::~LoginScreen() = default;

// QString::replace works in place and replaces every "api" in the string, not only the first, so
// it runs on a copy.
QString LoginScreen::webApplicationAddress(const QString &baseUrl) {
    QString address = baseUrl;
    return address.replace(QStringLiteral("api"), QStringLiteral("portal"));
}

// The user name is read only when remembering is on; any std::exception while reading resets both
// to their defaults.
void LoginScreen::readPreferences() {
    bool remember = false;
    QString username;
    try {
        auto &preferences = ServiceRegistry::instance().get<PreferenceStore>();
        remember = preferences.getBool(kRememberUserKey).value_or(false);
        if (remember) {
            username = preferences.getString(kUsernameKey).value_or(QString());
        }
    } catch (const std::exception &) {
        // Unreadable preferences leave the fields empty and the box unticked.
        remember = false;
        username.clear();
    }
    m_rememberUser = remember;
    m_form->setRememberUser(remember);
    m_form->setEmailText(username);
}

void LoginScreen::setLoading(bool loading) {
    m_isLoading = loading;
    m_form->setLoading(loading);
}

// m_isLoading blocks a second sign-in while one runs. The form's values are copied before the
// first await, and the QPointer tells whether the screen survived each await.
QCoro::Task<> LoginScreen::signIn() {
    if (m_isLoading) {
        co_return;
    }
    QPointer<LoginScreen> self(this);
    setLoading(true);
    const QString email = m_form->emailText(); // as typed, not trimmed
    const QString password = m_form->passwordText();
    const bool remember = m_rememberUser;
    bool failed = false;
    try {
        auto &registry = ServiceRegistry::instance();
        const QString challenge =
            co_await registry.get<ChallengeHelper>().requestAndResolveChallenge();
        // Named: a temporary inside a co_await expression is destroyed twice by g++ 12
        // when the awaited call throws.
        LoginRequest request{email, password, challenge};
        co_await registry.get<ApiService>().login(request);
        registry.get<HomeScreenProvider>().refreshUserData();
        auto &preferences = registry.get<PreferenceStore>();
        // Preferences are saved only after the login call returned without throwing.
        preferences.setString(kUsernameKey, email);
        preferences.setBool(kRememberUserKey, remember);
        // m_goTo can destroy this screen, which the self check below handles.
        if (self && self->m_goTo) {
            self->m_goTo(pendingNoltPath().isEmpty() ? QStringLiteral("/dashboard")
                                                     : QStringLiteral("/open-nolt"));
        }
    } catch (...) {
        // Whatever went wrong, the user sees the same message; the cause is not shown.
        failed = true;
    }
    if (!self) {
        co_return;
    }
    // The error text is kept in m_errorText so retranslate can show it again in a new language.
    if (failed) {
        self->m_errorText = S::labelErrorLoginFailed();
        self->m_error->setText(*self->m_errorText);
        self->m_error->show();
        self->fitCard();
    }
    self->setLoading(false);
}

void LoginScreen::openWebApplication(const QString &fragment) {
    const QString base = ServiceRegistry::instance().get<ApiService>().baseUrl();
    LinkLabel::openInBrowser(QUrl(webApplicationAddress(base) + fragment), this);
}

void LoginScreen::changeEvent(QEvent *event) {
    if (event->type() == QEvent::LanguageChange) {
        retranslate();
    }
    QWidget::changeEvent(event);
}

void LoginScreen::resizeEvent(QResizeEvent *event) {
    QWidget::resizeEvent(event);
    fitCard();
}

void LoginScreen::fitCard() {
    const int windowWidth = width();
    // Example: a 500-pixel window gives a 460-pixel panel; the card adds the shadow margin on both
    // sides.
    const int panelWidth =
        windowWidth > kWideWindow ? kCardMaxWidth : qMax(0, windowWidth - kNarrowInset);
    const int cardWidth = panelWidth + 2 * m_card->shadowMargin();
    m_card->setFixedWidth(cardWidth);
    // Wrapped lines (the legal links in longer languages) need the height of their width.
    const int height = m_card->layout()->totalHeightForWidth(cardWidth);
    // Only a changed height is set, so a repeated call with the same width leaves the card
    // untouched.
    if (m_card->minimumHeight() != height) {
        m_card->setMinimumHeight(height);
    }
}

void LoginScreen::retranslate() {
    m_appName->setText(S::appNameTM());
    m_description->setText(S::labelLoginDescription());
    // No version line when the build has no version text.
    m_versionLine->setText(m_version.isEmpty() ? QString() : S::labelVersion() + m_version);
    if (m_errorText) {
        // The error shown stays, in the new language.
        m_errorText = S::labelErrorLoginFailed();
        m_error->setText(*m_errorText);
    }
    fitCard();
}
