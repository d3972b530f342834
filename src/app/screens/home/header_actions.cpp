/*
 * Builds the header's row of controls and keeps them in step with theme, language and job state.
 * Present are an optional jobs button with an unseen-count badge, a theme toggle, a language globe
 * with the current language's name, and an optional server-settings button. redraw refreshes
 * icons, tooltips, name and badge. It runs on service changes and on language or palette events.
 * Event filters make clicks on the badge and on the language name act like their buttons. The
 * jobs, language and server dialogs are built anew on each opening.
 */
#include "screens/home/header_actions.h"

#include "api/api_service.h"
#include "jobs/async_processor.h"
#include "l10n/s.h"
#include "models/async_job.h"
#include "presentation/language_service.h"
#include "presentation/theme_service.h"
#include "screens/jobs/async_jobs_page.h"
#include "shell/guarded_zone.h"
#include "shell/service_registry.h"
#include "theme/app_icons.h"
#include "widgets/dialogs.h"

#include <QApplication>
#include <QDialog>
#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QScrollArea>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// The badge is 18 px square; placeBadge uses the same side to align it to the button's bottom.
constexpr int kBadgeSide = 18;

struct LanguageEntry {
    const char *code;
    const char *name;
};

// The list order is the order of the language dialog. A code not listed gets an empty name beside
// the globe.
constexpr LanguageEntry kLanguages[] = {
    {"en", "English"},
    {"es", "Español"},
    {"hu", "Magyar"},
};

QToolButton *iconButton(const QString &name, QWidget *parent) {
    auto *button = new QToolButton(parent);
    button->setObjectName(name);
    button->setAutoRaise(true);
    button->setIconSize(QSize(24, 24));
    button->setCursor(Qt::PointingHandCursor);
    return button;
}

} // namespace

HeaderActions::HeaderActions(bool showSettings, bool showAsyncJobs, QWidget *parent)
    : QWidget(parent)
    , m_showSettings(showSettings)
    , m_showAsyncJobs(showAsyncJobs) {
    setObjectName(QStringLiteral("headerActions"));
    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(4);
    auto &registry = ServiceRegistry::instance();

    // Without async jobs, m_jobs and m_badge stay null, and redraw checks for this.
    if (m_showAsyncJobs) {
        m_jobs = iconButton(QStringLiteral("jobsButton"), this);
        connect(m_jobs, &QToolButton::clicked, this, [this] { openJobsDialog(); });
        // As a child of the button, the badge is drawn over it; its own clicks come through the
        // event filter.
        m_badge = new QLabel(m_jobs);
        m_badge->setObjectName(QStringLiteral("jobsBadge"));
        m_badge->setAlignment(Qt::AlignCenter);
        m_badge->setFixedSize(kBadgeSide, kBadgeSide);
        m_badge->setCursor(Qt::PointingHandCursor);
        m_badge->installEventFilter(this);
        m_badge->hide();
        layout->addWidget(m_jobs);
        connect(&registry.get<AsyncProcessor>(), &AsyncProcessor::changed, this,
                &HeaderActions::redraw);
    }

    m_theme = iconButton(QStringLiteral("themeToggle"), this);
    // The toggle only asks ThemeService; redraw follows from its changed signal.
    connect(m_theme, &QToolButton::clicked, this, [] {
        runGuarded([] { ServiceRegistry::instance().get<ThemeService>().toggleTheme(); });
    });
    layout->addWidget(m_theme);

    m_language = iconButton(QStringLiteral("languageButton"), this);
    connect(m_language, &QToolButton::clicked, this, [this] { openLanguageDialog(); });
    layout->addWidget(m_language);

    m_languageName = new QLabel(this);
    m_languageName->setObjectName(QStringLiteral("languageName"));
    QFont bold = m_languageName->font();
    bold.setBold(true);
    m_languageName->setFont(bold);
    // The name beside the globe is part of the same control: a click on it opens the menu too.
    m_languageName->setCursor(Qt::PointingHandCursor);
    m_languageName->setMinimumHeight(24);
    m_languageName->installEventFilter(this);
    layout->addWidget(m_languageName);

    if (m_showSettings) {
        m_settings = iconButton(QStringLiteral("settingsButton"), this);
        connect(m_settings, &QToolButton::clicked, this, [this] { openServerDialog(); });
        layout->addSpacing(4);
        layout->addWidget(m_settings);
    }

    connect(&registry.get<LanguageService>(), &LanguageService::changed, this,
            &HeaderActions::redraw);
    connect(&registry.get<ThemeService>(), &ThemeService::changed, this, &HeaderActions::redraw);
    redraw();
}

// For example "hu" gives "Magyar"; "de" gives an empty string.
QString HeaderActions::languageName(const QString &code) {
    for (const auto &entry : kLanguages) {
        if (code == QLatin1String(entry.code)) {
            return QString::fromUtf8(entry.name);
        }
    }
    return {};
}

void HeaderActions::changeEvent(QEvent *event) {
    // Icons are tinted with the WindowText colour, so a palette change must redraw them.
    if (event->type() == QEvent::LanguageChange || event->type() == QEvent::PaletteChange) {
        redraw();
    }
    QWidget::changeEvent(event);
}

bool HeaderActions::eventFilter(QObject *watched, QEvent *event) {
    // The badge reacts to a release of any mouse button; the language name only to the left
    // button.
    if (watched == m_badge && event->type() == QEvent::MouseButtonRelease) {
        openJobsDialog();
        return true;
    }
    if (watched == m_languageName && event->type() == QEvent::MouseButtonRelease &&
        static_cast<QMouseEvent *>(event)->button() == Qt::LeftButton) {
        openLanguageDialog();
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

void HeaderActions::redraw() {
    auto &registry = ServiceRegistry::instance();
    const QColor color = palette().color(QPalette::WindowText);
    const bool dark = registry.get<ThemeService>().isDark();
    // A dark theme shows the sun and a light theme the moon.
    m_theme->setIcon(appIcon(dark ? QStringLiteral("sun") : QStringLiteral("moon"), color, 24));
    // The "dark" property is set for style sheets to select on.
    m_theme->setProperty("dark", dark);
    m_theme->setToolTip(S::labelToggleTheme());
    m_language->setIcon(appIcon(QStringLiteral("language"), color, 24));
    m_language->setToolTip(S::labelSelectLanguage());
    m_languageName->setText(languageName(registry.get<LanguageService>().language()));
    if (m_settings) {
        m_settings->setIcon(appIcon(QStringLiteral("settings"), color, 24));
        m_settings->setToolTip(S::labelSetServer());
    }
    if (m_jobs) {
        m_jobs->setIcon(appIcon(QStringLiteral("jobs"), color, 24));
        m_jobs->setToolTip(S::labelAsyncJobs());
        const QList<AsyncJob> jobs = registry.get<AsyncProcessor>().jobs();
        // For three jobs with one seen, the badge reads "2" and is shown; with none unseen it
        // hides.
        const auto unseen =
            std::count_if(jobs.begin(), jobs.end(), [](const AsyncJob &job) { return !job.seen; });
        m_badge->setText(QString::number(unseen));
        m_badge->setVisible(unseen > 0);
        placeBadge();
    }
}

void HeaderActions::placeBadge() {
    // Over the button's lower left corner.
    m_jobs->ensurePolished();
    // Polishing first makes sizeHint reflect the style. A hint of 32 px high puts the badge at y
    // 14; a hint under 18 px gives 0.
    const QSize size = m_jobs->sizeHint();
    m_badge->move(0, qMax(0, size.height() - kBadgeSide));
    // Raising keeps the badge above the button's other children.
    m_badge->raise();
}

QDialog *HeaderActions::openJobsDialog() {
    auto *page = new AsyncJobsPage;
    // The dialog task is not awaited. The page's window is looked up afterwards and is null if it
    // is not a HalvoraDialog.
    runGuarded(showOkDialog(this, page, S::labelAsyncJobs(), S::labelOk()));
    auto *dialog = qobject_cast<HalvoraDialog *>(page->window());
    if (dialog) {
        dialog->sizeToContent(); // a one-line message makes a small dialog
    }
    return dialog;
}

QDialog *HeaderActions::openLanguageDialog() {
    // A popup under the button: a tap outside closes it without a change.
    auto *dialog = new PopupPanel(m_language);
    dialog->setObjectName(QStringLiteral("languageDialog"));
    auto *layout = new QVBoxLayout(dialog);
    layout->setContentsMargins(16, 16, 16, 16);
    layout->setSpacing(4);
    auto *title = new QLabel(S::labelSelectLanguage(), dialog);
    title->setObjectName(QStringLiteral("dialogTitle"));
    QFont titleFont = title->font();
    titleFont.setBold(true);
    titleFont.setPointSize(16);
    title->setFont(titleFont);
    layout->addWidget(title);
    layout->addSpacing(12);
    const QString current = ServiceRegistry::instance().get<LanguageService>().language();
    const QColor color = palette().color(QPalette::WindowText);
    for (const auto &entry : kLanguages) {
        const QString code = QString::fromLatin1(entry.code);
        auto *option = new QPushButton(QString::fromUtf8(entry.name), dialog);
        option->setObjectName(QStringLiteral("languageOption_") + code);
        option->setProperty("variant", QStringLiteral("drawer"));
        option->setProperty("selected", code == current);
        option->setCheckable(false);
        option->setIconSize(QSize(20, 20));
        // The check mark of the current language; the others keep its room empty.
        QPixmap blank(20, 20);
        blank.fill(Qt::transparent);
        option->setIcon(code == current ? appIcon(QStringLiteral("check"), color, 20)
                                        : QIcon(blank));
        option->setMinimumWidth(240);
        // The language is set before the panel closes; LanguageService's change signal then
        // redraws the header.
        connect(option, &QPushButton::clicked, dialog, [dialog, code] {
            runGuarded(
                [code] { ServiceRegistry::instance().get<LanguageService>().setLanguage(code); });
            dialog->accept();
        });
        layout->addWidget(option);
    }
    dialog->showBelow(m_language);
    return dialog;
}

QDialog *HeaderActions::openServerDialog() {
    // The field's edits update m_serverUrl, so Save stores the latest text even when the field has
    // not lost focus.
    m_serverUrl = ServiceRegistry::instance().get<ApiService>().baseUrl();
    auto *content = new QWidget;
    auto *column = new QVBoxLayout(content);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(4);
    auto *label = new QLabel(S::labelSetServerUrl(), content);
    label->setObjectName(QStringLiteral("serverUrlLabel"));
    auto *field = new QLineEdit(m_serverUrl, content);
    field->setObjectName(QStringLiteral("serverUrlTextbox"));
    field->setMinimumWidth(360);
    label->setBuddy(field);
    column->addWidget(label);
    column->addWidget(field);
    column->addStretch();
    QPointer<HeaderActions> self(this);
    connect(field, &QLineEdit::textChanged, this, [self](const QString &text) {
        if (self) {
            self->m_serverUrl = text;
        }
    });

    auto *dialog = new HalvoraDialog(this, S::labelSetServer(), content, false);
    dialog->setObjectName(QStringLiteral("serverDialog"));
    auto *cancel = new QPushButton(S::labelCancel());
    cancel->setObjectName(QStringLiteral("serverCancelButton"));
    cancel->setProperty("variant", QStringLiteral("text"));
    auto *save = new QPushButton(S::labelSave());
    save->setObjectName(QStringLiteral("serverSaveButton"));
    save->setProperty("variant", QStringLiteral("tonal"));
    // Cancel closes the dialog without saving.
    connect(cancel, &QPushButton::clicked, dialog, &QDialog::reject);
    connect(save, &QPushButton::clicked, dialog, [dialog, self] {
        if (self) {
            // Stored exactly as typed: no trimming and no check of its form.
            const QString url = self->m_serverUrl;
            runGuarded([url] { ServiceRegistry::instance().get<ApiService>().setServerUrl(url); });
        }
        dialog->accept();
    });
    dialog->addButton(cancel);
    dialog->addButton(save);
    save->setDefault(true);
    dialog->adjustSize();
    // The width is at least 460 px and the height follows the size hint.
    dialog->resize(qMax(dialog->width(), 460), dialog->sizeHint().height());
    // open() shows the dialog window-modal and returns at once, so the dialog is returned while
    // still open.
    dialog->open();
    field->setFocus();
    return dialog;
}
