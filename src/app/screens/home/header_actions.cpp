#include "screens/home/header_actions.h"

#include "core/guarded_zone.h"
#include "core/service_registry.h"
#include "l10n/s.h"
#include "services/language_service.h"
#include "services/theme_service.h"
#include "theme/app_icons.h"
#include "widgets/dialogs.h"

#include <QComboBox>
#include <QEvent>
#include <QHBoxLayout>
#include <QToolButton>

HeaderActions::HeaderActions(QWidget *parent)
    : QWidget(parent) {
    setObjectName(QStringLiteral("headerActions"));
    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(8);

    m_jobs = new QToolButton(this);
    m_jobs->setObjectName(QStringLiteral("jobsButton"));
    m_jobs->setIconSize(QSize(24, 24));
    m_jobs->setAutoRaise(true);
    connect(m_jobs, &QToolButton::clicked, this, [this] {
        runGuarded(showOkDialog(this, S::labelNoActiveJobs(), S::labelAsyncJobs(), S::labelOk()));
    });

    m_language = new QComboBox(this);
    m_language->setObjectName(QStringLiteral("languageSelector"));
    m_language->addItem(QStringLiteral("English"), QStringLiteral("en"));
    m_language->addItem(QStringLiteral("Español"), QStringLiteral("es"));
    m_language->addItem(QStringLiteral("Magyar"), QStringLiteral("hu"));
    connect(m_language, &QComboBox::activated, this, [this](int index) {
        const QString code = m_language->itemData(index).toString();
        runGuarded(
            [code] { ServiceRegistry::instance().get<LanguageService>().setLanguage(code); });
    });

    m_theme = new QToolButton(this);
    m_theme->setObjectName(QStringLiteral("themeToggle"));
    m_theme->setAutoRaise(true);
    m_theme->setIconSize(QSize(24, 24));
    connect(m_theme, &QToolButton::clicked, this, [] {
        runGuarded([] { ServiceRegistry::instance().get<ThemeService>().toggleTheme(); });
    });

    layout->addWidget(m_jobs);
    layout->addWidget(m_language);
    layout->addWidget(m_theme);

    auto &registry = ServiceRegistry::instance();
    connect(&registry.get<LanguageService>(), &LanguageService::changed, this,
            &HeaderActions::syncFromServices);
    connect(&registry.get<ThemeService>(), &ThemeService::changed, this,
            &HeaderActions::syncFromServices);
    syncFromServices();
    retranslate();
}

void HeaderActions::changeEvent(QEvent *event) {
    if (event->type() == QEvent::LanguageChange) {
        retranslate();
    } else if (event->type() == QEvent::PaletteChange) {
        syncFromServices();
    }
    QWidget::changeEvent(event);
}

void HeaderActions::retranslate() {
    m_jobs->setToolTip(S::labelAsyncJobs());
    m_language->setToolTip(S::labelSelectLanguage());
}

void HeaderActions::syncFromServices() {
    auto &registry = ServiceRegistry::instance();
    const int index = m_language->findData(registry.get<LanguageService>().language());
    if (index >= 0) {
        m_language->setCurrentIndex(index);
    }
    const bool dark = registry.get<ThemeService>().isDark();
    const QColor color = palette().color(QPalette::WindowText);
    m_theme->setIcon(appIcon(dark ? QStringLiteral("sun") : QStringLiteral("moon"), color, 24));
    m_jobs->setIcon(appIcon(QStringLiteral("jobs"), color, 24));
}
