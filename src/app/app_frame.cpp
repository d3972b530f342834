#include "app_frame.h"

#include "api/api_service.h"
#include "diagnostics/feedback_factory.h"
#include "platform/navigator.h"
#include "platform/preferences.h"
#include "presentation/language_service.h"
#include "presentation/theme_service.h"
#include "router/app_router.h"
#include "screens/feedback/feedback_content.h"
#include "screens/home/home_screen.h"
#include "shell/app_services.h"
#include "shell/desktop_keyboard.h"
#include "shell/guarded_zone.h"
#include "shell/modal_scrim.h"
#include "shell/service_registry.h"
#include "theme/app_theme.h"

#include <QApplication>
#include <QGraphicsOpacityEffect>
#include <QLabel>
#include <QPropertyAnimation>
#include <QStackedWidget>
#include <QStyle>
#include <QStyleFactory>

namespace {

// Moves the program to a location through the router, while both exist.
class RouterNavigator : public Navigator {
public:
    explicit RouterNavigator(AppRouter *router)
        : m_router(router) {}
    void go(const QString &location) override {
        // Going where the program already is keeps the page as it is: a 401 answer to the
        // sign-in itself must not replace the sign-in screen that is about to show the error.
        if (m_router && m_router->currentLocation() != location) {
            m_router->go(location);
        }
    }

    QString currentLocation() const override {
        return m_router ? m_router->currentLocation() : QString();
    }

private:
    QPointer<AppRouter> m_router;
};

} // namespace

AppFrame::AppFrame(QWidget *parent)
    : QMainWindow(parent) {
    setObjectName(QStringLiteral("appFrame"));
    setWindowTitle(QStringLiteral("Halvora Vantrel+™"));
    auto &registry = ServiceRegistry::instance();
    if (!registry.isRegistered<ThemeService>()) {
        registerAppServices(registry, QString());
    }

    // A sign-in token left by an earlier run is gone.
    Preferences::setString(QStringLiteral("authToken"), QString());

    // The locale tables are installed before the first page is built.
    registry.get<LanguageService>();
    auto &theme = registry.get<ThemeService>();
    if (QApplication::style()->name().compare(QStringLiteral("fusion"), Qt::CaseInsensitive) != 0) {
        QApplication::setStyle(QStyleFactory::create(QStringLiteral("Fusion")));
    }
    applyCurrentTheme();
    DesktopKeyboard::install();
    connect(&theme, &ThemeService::changed, this, &AppFrame::onThemeChanged);

    m_rootNavigator = new QStackedWidget(this);
    m_rootNavigator->setObjectName(QStringLiteral("rootNavigator"));
    setCentralWidget(m_rootNavigator);
    NavigatorKey::setRoot(m_rootNavigator);

    // The general feedback record is prepared once, for every visit of the feedback page.
    m_pendingFeedback = new PendingFeedback(registry.get<FeedbackFactory>(), this);
    m_router = AppRouter::getRouter(m_rootNavigator, m_pendingFeedback, this);
    connect(&registry.get<RefreshNotifier>(), &RefreshNotifier::changed, m_router,
            &AppRouter::refresh);
    m_navigator = std::make_unique<RouterNavigator>(m_router);
    registry.get<ApiService>().setNavigator(m_navigator.get());
    m_router->go(QString::fromLatin1(AppRouter::kStartLocation));

    // Every dialog over the window dims all of it.
    m_scrim = new ModalScrim(this);

    setMinimumSize(kMinimumSide, kMinimumSide);
    resize(kMinimumSide, kMinimumSide);
}

AppFrame::~AppFrame() {
    auto &registry = ServiceRegistry::instance();
    if (registry.isCreated<ApiService>()) {
        registry.get<ApiService>().setNavigator(nullptr);
    }
    if (NavigatorKey::root() == m_rootNavigator) {
        NavigatorKey::setRoot(nullptr);
    }
}

void AppFrame::applyCurrentTheme() {
    auto &theme = ServiceRegistry::instance().get<ThemeService>();
    const ColorScheme scheme = ColorScheme::fromSeed(theme.seedColr(), theme.isDark());
    QApplication::setPalette(paletteFor(scheme));
    QApplication::setPalette(checkBoxPaletteFor(scheme), "QCheckBox");
    qApp->setStyleSheet(styleSheetFor(scheme));
}

void AppFrame::onThemeChanged() {
    // Cross-fade: a picture of the old look fades out over the new one.
    if (m_fade) {
        m_fade->deleteLater();
    }
    if (isVisible()) {
        auto *fade = new QLabel(this);
        fade->setObjectName(QStringLiteral("themeCrossFade"));
        fade->setPixmap(grab());
        fade->setGeometry(rect());
        fade->setAttribute(Qt::WA_TransparentForMouseEvents);
        auto *effect = new QGraphicsOpacityEffect(fade);
        effect->setOpacity(1.0);
        fade->setGraphicsEffect(effect);
        fade->show();
        fade->raise();
        auto *animation = new QPropertyAnimation(effect, "opacity", fade);
        animation->setDuration(kThemeFadeMilliseconds);
        animation->setEasingCurve(QEasingCurve::Linear);
        animation->setStartValue(1.0);
        animation->setEndValue(0.0);
        connect(animation, &QPropertyAnimation::finished, fade, &QObject::deleteLater);
        animation->start();
        m_fade = fade;
    }
    applyCurrentTheme();
}
