/*
 * Frames the application's pages: an application bar with a title and header actions, a drawer
 * whose width animates between open and closed, and a stacked navigator that holds the current
 * page and any pages pushed over it. The drawer's user block, entries and version all come from
 * HomeScreenProvider, and the entries also come from DrawerMenuManager. The drawer is rebuilt
 * whenever the provider changes, the route changes, the language changes or the palette changes.
 * Entries are built in a coroutine, and a generation counter throws away the results of builds
 * that a newer one has replaced. Drawer buttons go through leaveTo, which asks whether the open
 * pages may be left before routing or signing out. Job notices from AsyncProcessor are wired up
 * once, after the first show.
 */
#include "screens/home/home_screen.h"

#include "exceptions/halvora_exception.h"
#include "jobs/async_processor.h"
#include "l10n/error_texts.h"
#include "l10n/s.h"
#include "presentation/drawer_menu_manager.h"
#include "presentation/features_allowed_manager.h"
#include "providers/home_screen_provider.h"
#include "router/app_router.h"
#include "router/leave_guard.h"
#include "screens/home/header_actions.h"
#include "screens/open_nolt/open_nolt_entry.h"
#include "shell/guarded_zone.h"
#include "shell/service_registry.h"
#include "theme/app_icons.h"
#include "widgets/halvora_progress_indicator.h"
#include "widgets/job_notice_board.h"
#include "widgets/layout_helpers.h"

#include <QEvent>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QPropertyAnimation>
#include <QPushButton>
#include <QScrollArea>
#include <QStackedWidget>
#include <QStyle>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// A plain horizontal line placed between drawer entries; its object name lets the style sheet
// reach it.
QFrame *divider(QWidget *parent) {
    auto *line = new QFrame(parent);
    line->setFrameShape(QFrame::HLine);
    line->setFrameShadow(QFrame::Plain);
    line->setObjectName(QStringLiteral("drawerDivider"));
    return line;
}

} // namespace

HomeScreen::HomeScreen(AppRouter &router, QWidget *parent)
    : QWidget(parent)
    , m_router(router)
    , m_provider(ServiceRegistry::instance().get<HomeScreenProvider>()) {
    setObjectName(QStringLiteral("homeScreen"));
    // Parented to the screen, so Qt deletes it with the screen; no pointer to it is kept.
    new OpenNoltEntry(this, router); // Ctrl+O and dropped Nolts
    m_menu = std::make_unique<DrawerMenuManager>(
        m_provider, ServiceRegistry::instance().get<FeaturesAllowedManager>(),
        [router = QPointer<AppRouter>(&router)] {
            return router ? router->currentLocation() : QString();
        });

    auto *root = new QVBoxLayout(this);
    root->setContentsMargins(0, 0, 0, 0);
    root->setSpacing(0);

    // Application bar.
    QHBoxLayout *barLayout = addAppBar(root, this);
    // The bar widget that owns the returned layout; the title and actions are parented to it.
    QWidget *bar = barLayout->parentWidget();
    m_title = new QLabel(bar);
    m_title->setObjectName(QStringLiteral("appBarTitle"));
    QFont titleFont = m_title->font();
    titleFont.setPointSize(16);
    titleFont.setBold(true);
    m_title->setFont(titleFont);
    m_actions = new HeaderActions(false, true, bar);
    barLayout->addWidget(m_title);
    barLayout->addStretch();
    barLayout->addWidget(m_actions);

    // Body: the drawer and the current page.
    auto *body = new QHBoxLayout;
    body->setContentsMargins(0, 0, 0, 0);
    body->setSpacing(0);
    // The drawer's width is fixed by setDrawerWidth, so only vertical scrolling is offered; the
    // content widget resizes with the scroll area.
    m_drawer = new QScrollArea(this);
    m_drawer->setObjectName(QStringLiteral("drawerPanel"));
    m_drawer->setWidgetResizable(true);
    m_drawer->setFrameShape(QFrame::NoFrame);
    m_drawer->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    auto *content = new QWidget;
    content->setObjectName(QStringLiteral("drawerContent"));
    auto *drawerLayout = new QVBoxLayout(content);
    drawerLayout->setContentsMargins(8, 8, 8, 8);
    drawerLayout->setSpacing(4);

    m_userBlock = new QWidget(content);
    m_userBlock->setObjectName(QStringLiteral("drawerUserBlock"));
    // Created only to be owned by the block; buildUserBlock gets it back through layout() and
    // refills it.
    new QVBoxLayout(m_userBlock);
    m_toggle = new QToolButton(content);
    m_toggle->setObjectName(QStringLiteral("drawerToggle"));
    m_toggle->setAutoRaise(true);
    // The toggle only flips the provider's state. The animation and the rebuild follow from the
    // provider's changed signal through onProviderChanged.
    connect(m_toggle, &QToolButton::clicked, this,
            [this] { runGuarded([this] { m_provider.toggleDrawer(); }); });
    m_entries = new QWidget(content);
    m_entries->setObjectName(QStringLiteral("drawerEntries"));
    auto *entriesLayout = new QVBoxLayout(m_entries);
    entriesLayout->setContentsMargins(0, 0, 0, 0);
    entriesLayout->setSpacing(2);
    m_version = new QLabel(content);
    m_version->setObjectName(QStringLiteral("versionEntry"));

    drawerLayout->addWidget(m_userBlock);
    drawerLayout->addWidget(m_toggle, 0, Qt::AlignRight);
    drawerLayout->addWidget(m_entries);
    // A fixed 50 px gap separates the entries from the version label.
    drawerLayout->addSpacing(50);
    drawerLayout->addWidget(m_version);
    drawerLayout->addStretch();
    m_drawer->setWidget(content);

    m_shellNavigator = new QStackedWidget(this);
    m_shellNavigator->setObjectName(QStringLiteral("shellNavigator"));
    body->addWidget(m_drawer);
    // Stretch factor 1 gives the navigator all the width the drawer leaves.
    body->addWidget(m_shellNavigator, 1);
    root->addLayout(body, 1);

    // Animates the drawerWidth property, so each frame goes through setDrawerWidth.
    m_widthAnimation = new QPropertyAnimation(this, "drawerWidth", this);
    m_widthAnimation->setDuration(kToggleMilliseconds);
    // The first width is set without animation. m_shownOpen records which width was last aimed at,
    // so onProviderChanged animates only when the open state really flips.
    m_shownOpen = m_provider.isDrawerOpen();
    setDrawerWidth(m_shownOpen ? kOpenWidth : kClosedWidth);

    connect(&m_provider, &HomeScreenProvider::changed, this, &HomeScreen::onProviderChanged);
    connect(&m_router, &AppRouter::locationChanged, this, &HomeScreen::rebuildDrawer);
    // Sets the title and performs the first drawer build.
    retranslate();
}

HomeScreen::~HomeScreen() = default;

// Removes every page, pushed ones included. deleteLater defers destruction to the event loop, so a
// page whose own handler asked for the change is not destroyed while that handler is still
// running.
void HomeScreen::setPage(QWidget *page) {
    while (m_shellNavigator->count() > 0) {
        QWidget *old = m_shellNavigator->widget(0);
        m_shellNavigator->removeWidget(old);
        old->deleteLater();
    }
    m_shellNavigator->addWidget(page);
    m_shellNavigator->setCurrentWidget(page);
}

QWidget *HomeScreen::page() const {
    return m_shellNavigator->currentWidget();
}

// Earlier pages stay in the stack, hidden, until removePushedPage or setPage takes them away.
void HomeScreen::pushPage(QWidget *page) {
    m_shellNavigator->addWidget(page);
    m_shellNavigator->setCurrentWidget(page);
}

void HomeScreen::removePushedPage(QWidget *page) {
    // Index -1 means the page is not in the stack, and index 0 is the base page from setPage;
    // neither is removed here.
    if (m_shellNavigator->indexOf(page) <= 0) {
        return;
    }
    m_shellNavigator->removeWidget(page);
    // Shows whichever page is now on top.
    m_shellNavigator->setCurrentIndex(m_shellNavigator->count() - 1);
    // Hidden at once so it does not stay visible until the deferred delete.
    page->hide();
    page->deleteLater();
}

// Reads the live width, so a toggle during an animation starts from where the drawer is now.
int HomeScreen::drawerWidth() const {
    return m_drawer->width();
}

void HomeScreen::setDrawerWidth(int width) {
    m_drawer->setFixedWidth(width);
}

// For example, if the drawer is opening and has reached 190 px when it is closed again, the
// animation stops and restarts from 190 to 80, so it turns back smoothly. The rebuild runs on
// every change, because user data, version or items may have changed without the open state
// changing.
void HomeScreen::onProviderChanged() {
    const bool open = m_provider.isDrawerOpen();
    if (open != m_shownOpen) {
        m_shownOpen = open;
        m_widthAnimation->stop();
        m_widthAnimation->setStartValue(drawerWidth());
        m_widthAnimation->setEndValue(open ? kOpenWidth : kClosedWidth);
        m_widthAnimation->start();
    }
    rebuildDrawer();
}

void HomeScreen::showEvent(QShowEvent *event) {
    QWidget::showEvent(event);
    // Wiring happens only on the first show.
    if (m_jobNoticesConnected)
        return;
    m_jobNoticesConnected = true;
    // After the first frame, as the notices are not part of drawing the screen.
    QTimer::singleShot(0, this, [this] { runGuarded([this] { connectJobNotices(); }); });
}

void HomeScreen::connectJobNotices() {
    auto &processor = ServiceRegistry::instance().get<AsyncProcessor>();
    // The same labels are set again on each language change in changeEvent.
    processor.setLabels(S::labelTask(), S::labelCompletedSucessfully());
    // Completion notices, in place of the job's start notice while that is still shown.
    processor.setNotificationCallback(
        [screen = QPointer<HomeScreen>(this)](const AsyncJob &job, const QString &text) {
            // The processor keeps this callback and may outlive the screen, so the QPointer check
            // drops notices that arrive after the screen is gone.
            if (screen)
                JobNoticeBoard::of(screen)->showOutcome(job.id, text);
        });
    // A job that fails or is cancelled replaces its start notice too; the jobs page tells why.
    connect(&processor, &AsyncProcessor::jobFinished, this, [this](const AsyncJob &job) {
        // Cancelled jobs are in the failed state too; isCancelled picks the cancellation text over
        // the failure text. The notice reads as the task label, then the job name in single
        // quotes, then the outcome.
        if (job.state != JobState::failed)
            return;
        const QString outcome =
            job.isCancelled() ? ErrorTexts::cancelled().toString() : S::labelJobFailed();
        JobNoticeBoard::of(this)->showOutcome(job.id,
                                              S::labelTask() + QStringLiteral(" '") + job.name +
                                                  QStringLiteral("' ") + outcome,
                                              false);
    });
    processor.setErrorHandler(&handleUncaughtError);
}

void HomeScreen::changeEvent(QEvent *event) {
    if (event->type() == QEvent::LanguageChange) {
        retranslate();
        // Before the first show, connectJobNotices has not run; it sets the labels itself when it
        // does.
        if (m_jobNoticesConnected)
            ServiceRegistry::instance().get<AsyncProcessor>().setLabels(
                S::labelTask(), S::labelCompletedSucessfully());
    } else if (event->type() == QEvent::PaletteChange) {
        // Icons are tinted with foreground(), so a new palette needs new pixmaps.
        rebuildDrawer(); // icons follow the theme
    }
    QWidget::changeEvent(event);
}

QColor HomeScreen::foreground() const {
    // The palette's text colour, used to tint every icon in the drawer and the avatar.
    return palette().color(QPalette::WindowText);
}

void HomeScreen::retranslate() {
    m_title->setText(S::appNameTM());
    rebuildDrawer();
}

void HomeScreen::rebuildDrawer() {
    const bool open = m_provider.isDrawerOpen();
    // The chevron points left when the drawer is open, toward closing, and right when it is
    // closed.
    m_toggle->setIcon(appIcon(
        open ? QStringLiteral("chevron_left") : QStringLiteral("chevron_right"), foreground(), 24));
    m_toggle->setIconSize(QSize(24, 24));
    buildUserBlock();
    buildVersion();
    // Incrementing the generation before starting the build makes any earlier build still awaiting
    // its items see a mismatch and drop its result.
    runGuarded(buildEntries(++m_generation));
}

// There are four cases: pending shows a 50 px progress indicator, failed shows the error text,
// ready but empty shows a no-data label, and otherwise the avatar is shown. The name and
// organisation are added only when the drawer is open, so a closed drawer shows the avatar alone.
void HomeScreen::buildUserBlock() {
    auto *layout = m_userBlock->layout();
    clearLayout(layout);
    const auto &data = m_provider.userData();
    const bool open = m_provider.isDrawerOpen();
    using State = PendingValue<UserData>::State;
    if (data.state == State::Pending) {
        layout->addWidget(new HalvoraProgressIndicator(50, m_userBlock));
        return;
    }
    if (data.state == State::Failed) {
        auto *error = new QLabel(S::labelErrorWithText(data.error.toString()), m_userBlock);
        error->setObjectName(QStringLiteral("userBlockError"));
        // Plain text, so markup inside an error message is shown as typed.
        error->setTextFormat(Qt::PlainText);
        error->setWordWrap(true);
        layout->addWidget(error);
        return;
    }
    if (!data.value) {
        auto *none = new QLabel(S::labelNoDataAvailable(), m_userBlock);
        none->setObjectName(QStringLiteral("userBlockNoData"));
        layout->addWidget(none);
        return;
    }
    auto *row = new QWidget(m_userBlock);
    auto *rowLayout = new QHBoxLayout(row);
    rowLayout->setContentsMargins(0, 0, 0, 0);
    auto *avatar = new QLabel(row);
    avatar->setObjectName(QStringLiteral("userAvatar"));
    avatar->setFixedSize(50, 50);
    avatar->setAlignment(Qt::AlignCenter);
    avatar->setPixmap(appIcon(QStringLiteral("user"), foreground(), 30).pixmap(30, 30));
    // A radius of 25 on the 50×50 label makes the highlighted background a circle.
    avatar->setStyleSheet(QStringLiteral("QLabel#userAvatar { border-radius: 25px;"
                                         " background: palette(highlight); }"));
    rowLayout->addWidget(avatar);
    if (open) {
        auto *texts = new QVBoxLayout;
        auto *name = new QLabel(data.value->displayName, row);
        name->setObjectName(QStringLiteral("userDisplayName"));
        name->setTextFormat(Qt::PlainText); // names come from the server
        QFont nameFont = name->font();
        nameFont.setPointSize(16);
        name->setFont(nameFont);
        name->setWordWrap(true);
        texts->addWidget(name);
        // The organisation line appears only when a name is present and not empty.
        if (data.value->orgName && !data.value->orgName->isEmpty()) {
            auto *org = new QLabel(*data.value->orgName, row);
            org->setObjectName(QStringLiteral("userOrgName"));
            org->setTextFormat(Qt::PlainText);
            QFont orgFont = org->font();
            orgFont.setPointSize(14);
            org->setFont(orgFont);
            texts->addWidget(org);
        }
        rowLayout->addLayout(texts, 1);
    }
    layout->addWidget(row);
}

// A ready version is shown only while the drawer is open. Pending shows nothing, and a failure or
// a ready state without a value shows the error label.
void HomeScreen::buildVersion() {
    const auto &version = m_provider.applicationVersion();
    using State = PendingValue<QString>::State;
    if (version.state == State::Ready && version.value) {
        m_version->setText(m_provider.isDrawerOpen() ? S::labelVersion() + *version.value
                                                     : QString());
    } else if (version.state == State::Pending) {
        m_version->setText(QString());
    } else {
        m_version->setText(S::labelErrorFetchingVersion());
    }
}

QCoro::Task<> HomeScreen::buildEntries(int generation) {
    // The screen may be destroyed while the coroutine is suspended, so after the await only self
    // is used, and only after it has been checked.
    QPointer<HomeScreen> self(this);
    // The open state is read before the await, so the items requested match the state the build
    // started with.
    const bool open = m_provider.isDrawerOpen();
    QList<DrawerItem> items;
    UserText failure;
    bool failed = false;
    try {
        items = co_await m_menu->getdrawerItems(open);
    } catch (const std::exception &) {
        failed = true;
        failure = userErrorText(std::current_exception());
    }
    // For example, if two rebuilds run quickly, the first takes generation 1 and the second
    // generation 2. When the first resumes, m_generation is 2, so it returns without touching the
    // widgets.
    if (!self || generation != self->m_generation) {
        co_return; // a newer build has taken over
    }
    if (failed) {
        self->showEntriesMessage(S::labelErrorWithText(failure.toString()));
    } else if (items.isEmpty()) {
        self->showEntriesMessage(S::labelNoItemsAvailable());
    } else {
        self->showEntries(items);
    }
}

void HomeScreen::showEntriesMessage(const QString &text) {
    clearLayout(m_entries->layout());
    auto *label = new QLabel(text, m_entries);
    label->setObjectName(QStringLiteral("drawerEntriesMessage"));
    label->setWordWrap(true);
    m_entries->layout()->addWidget(label);
}

// Each item becomes a push button that contains an icon label and, when showText is set, one or
// two text labels. The labels pass mouse events through so that clicks land on the button.
void HomeScreen::showEntries(const QList<DrawerItem> &items) {
    auto *layout = qobject_cast<QVBoxLayout *>(m_entries->layout());
    clearLayout(layout);
    for (int i = 0; i < items.size(); ++i) {
        const DrawerItem &item = items.at(i);
        auto *button = new QPushButton(m_entries);
        // The logout entry always gets the fixed object name logoutMenu; other entries are named
        // by their key.
        button->setObjectName(item.isLogout ? QStringLiteral("logoutMenu") : item.key);
        button->setProperty("variant", QStringLiteral("drawer"));
        button->setProperty("selected", item.selected);
        button->setProperty("location", item.location);
        button->setToolTip(item.text);
        auto *row = new QHBoxLayout(button);
        row->setContentsMargins(6, 4, 6, 4);
        auto *icon = new QLabel(button);
        icon->setFixedSize(36, 36);
        icon->setAlignment(Qt::AlignCenter);
        icon->setPixmap(appIcon(item.icon, foreground()).pixmap(36, 36));
        icon->setAttribute(Qt::WA_TransparentForMouseEvents);
        row->addWidget(icon);
        if (item.showText) {
            auto *texts = new QVBoxLayout;
            texts->setSpacing(0);
            auto *text = new QLabel(item.text, button);
            text->setObjectName(QStringLiteral("drawerItemText"));
            text->setAttribute(Qt::WA_TransparentForMouseEvents);
            texts->addWidget(text);
            if (!item.secondLine.isEmpty()) {
                auto *second = new QLabel(item.secondLine, button);
                second->setObjectName(QStringLiteral("drawerItemSecondLine"));
                second->setProperty("textRole", QStringLiteral("error"));
                second->setAttribute(Qt::WA_TransparentForMouseEvents);
                texts->addWidget(second);
            }
            row->addLayout(texts, 1);
            button->setProperty("twoLines", !item.secondLine.isEmpty());
        } else {
            // Without text, the stretch keeps the icon at the button's left edge.
            row->addStretch();
        }
        if (item.isLogout) {
            // An empty location makes leaveTo sign out.
            connect(button, &QPushButton::clicked, this, [this] { runGuarded(leaveTo({})); });
        } else {
            // The location is copied into the lambda, so the handler does not depend on the items
            // list, which is gone after this call.
            const QString location = item.location;
            connect(button, &QPushButton::clicked, this,
                    [this, location] { runGuarded(leaveTo(location)); });
        }
        layout->addWidget(button);
        // Dividers go only between buttons: three items give two dividers.
        if (i + 1 < items.size()) {
            layout->addWidget(divider(m_entries));
        }
    }
}

// The location is taken by value because the coroutine runs past the caller's lifetime. The
// navigator is passed as a QPointer, and a false answer from confirmLeaving keeps the user where
// they are.
QCoro::Task<> HomeScreen::leaveTo(QString location) {
    QPointer<HomeScreen> self(this);
    QPointer<QWidget> pages(m_shellNavigator);
    const bool leave = co_await confirmLeaving(pages);
    if (!self || !leave)
        co_return;
    if (!location.isEmpty()) {
        self->m_router.go(location);
        co_return;
    }
    QPointer<AppRouter> router(&self->m_router);
    // Navigation asked for by logout goes through a QPointer to the router, so it is dropped if
    // the router is gone.
    const std::function<void(const QString &)> goTo = [router](const QString &target) {
        if (router)
            router->go(target);
    };
    QCoro::Task<> logout = self->m_provider.logout(goTo);
    // goTo lives in this coroutine's frame until the logout task has finished.
    co_await std::move(logout);
}
