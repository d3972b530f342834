/*
 * Maps location strings to page factories and shows the built pages in a QStackedWidget root.
 * Pages marked inShell go inside one HomeScreen made on first need; the others take the single
 * standalone slot. go() drops any pushed pages, builds a fresh page on every call and emits
 * locationChanged, and refresh() builds the current location again. push() lays a PushedPage over
 * the current page and returns a task that ends when that page closes; pop() removes the top one.
 * After each show, focusFirstFieldSoon keeps trying to put the focus in a field.
 */
#include "router/app_router.h"

#include "router/pushed_page.h"

#include "diagnostics/feedback_factory.h"
#include "l10n/s.h"
#include "platform/timer_wait.h"
#include "screens/create_nolt/create_nolt_content.h"
#include "screens/dashboard/dashboard_content.h"
#include "screens/feedback/feedback_content.h"
#include "screens/home/home_screen.h"
#include "screens/login/login_screen.h"
#include "screens/my_nolts/my_nolts_content.h"
#include "screens/open_nolt/open_nolt_content.h"
#include "screens/placeholder/placeholder_page.h"
#include "screens/shared_nolts/nolts_shared_with_me_content.h"
#include "screens/users/users_page.h"
#include "shell/desktop_keyboard.h"
#include "shell/service_registry.h"
#include "widgets/halvora_twin_ai_content.h"

#include <QApplication>
#include <QStackedWidget>
#include <QTimer>

// Each route holds its location, whether it sits inside the shell, and a builder that makes a new
// page from the router.
QList<AppRouter::Route> AppRouter::routeTable() {
    QList<Route> routes;
    routes.append({QStringLiteral("/login"), false, [](AppRouter &router) -> QWidget * {
                       // A guard, so that a login screen outliving the router never calls go() on
                       // a deleted one.
                       QPointer<AppRouter> guard(&router);
                       return new LoginScreen([guard](const QString &location) {
                           if (guard) {
                               guard->go(location);
                           }
                       });
                   }});
    routes.append({QStringLiteral("/dashboard"), true, [](AppRouter &router) -> QWidget * {
                       return new DashboardContent(router);
                   }});
    routes.append({QStringLiteral("/my-nolts"), true, [](AppRouter &router) -> QWidget * {
                       return new MyNoltsContent(router);
                   }});
    routes.append({QStringLiteral("/create-nolt"), true, [](AppRouter &) -> QWidget * {
                       return new CreateNoltContent;
                   }});
    routes.append(
        {QStringLiteral("/nolts-shared-with-me"), true, [](AppRouter &router) -> QWidget * {
             return new NoltsSharedWithMeContent(router);
         }});
    routes.append({QStringLiteral("/open-nolt"), true, [](AppRouter &router) -> QWidget * {
                       return new OpenNoltContent(router);
                   }});
    routes.append({QStringLiteral("/halvora-ai"), true, [](AppRouter &) -> QWidget * {
                       return new HalvoraTwinAIContent;
                   }});
    routes.append({QStringLiteral("/manage-users"), true, [](AppRouter &) -> QWidget * {
                       return new UsersPage;
                   }});
    routes.append({QStringLiteral("/feedback"), true, [](AppRouter &router) -> QWidget * {
                       return new FeedbackContent(*router.pendingFeedback(), router);
                   }});
    return routes;
}

// pendingFeedback may be null; pendingFeedback() then makes one on demand.
AppRouter *AppRouter::getRouter(QStackedWidget *rootNavigator, PendingFeedback *pendingFeedback,
                                QObject *parent) {
    auto *router = new AppRouter(rootNavigator, routeTable(), parent);
    router->m_pendingFeedback = pendingFeedback;
    return router;
}

// Made on first use and owned by the router.
PendingFeedback *AppRouter::pendingFeedback() {
    if (!m_pendingFeedback) {
        m_pendingFeedback =
            new PendingFeedback(ServiceRegistry::instance().get<FeedbackFactory>(), this);
    }
    return m_pendingFeedback;
}

AppRouter::AppRouter(QStackedWidget *rootNavigator, QList<Route> routes, QObject *parent)
    : QObject(parent)
    , m_root(rootNavigator)
    , m_routes(std::move(routes)) {}

QStringList AppRouter::locations() const {
    QStringList result;
    for (const auto &route : m_routes) {
        result.append(route.location);
    }
    return result;
}

// The previous standalone page is removed and deleted later, not at once, because this can run
// from inside one of its own handlers.
void AppRouter::showStandalone(QWidget *page) {
    if (m_standalone) {
        m_root->removeWidget(m_standalone);
        m_standalone->deleteLater();
    }
    m_standalone = page;
    m_root->addWidget(page);
    m_root->setCurrentWidget(page);
}

// m_extra is set first, so it already holds the new value while the page is built.
void AppRouter::go(const QString &location, const QVariant &extra) {
    m_extra = extra;
    // Pushed pages belong to the page they were pushed over.
    while (pop()) {
    }
    // An unknown location is not refused: it gets an ErrorPage.
    const Route *match = nullptr;
    for (const auto &route : m_routes) {
        if (route.location == location) {
            match = &route;
            break;
        }
    }
    // Stored even for an unknown location, so refresh() shows the error page again.
    m_location = location;
    if (!match) {
        m_page = new ErrorPage(location);
        showStandalone(m_page);
    } else if (!match->inShell) {
        m_page = match->build(*this);
        showStandalone(m_page);
    } else {
        // The shell is made once and kept; only its page is replaced.
        if (!m_shell) {
            m_shell = new HomeScreen(*this);
            m_root->addWidget(m_shell);
        }
        m_page = match->build(*this);
        m_shell->setPage(m_page);
        m_root->setCurrentWidget(m_shell);
        // The old standalone page goes only after the shell is current, so the stack never shows
        // it half removed.
        if (m_standalone) {
            m_root->removeWidget(m_standalone);
            m_standalone->deleteLater();
            m_standalone = nullptr;
        }
    }
    focusFirstFieldSoon(m_page);
    emit locationChanged(location);
}

// The first try runs at once, each later one 50 ms apart, up to 40 tries (about 2 s). Trying stops
// when the page is deleted or hidden, when focus is already inside it, or when a field takes the
// focus.
void AppRouter::focusFirstFieldSoon(QWidget *page, int attempt) {
    // Once the page is laid out and shown: its first field takes the focus, unless the page has
    // put it somewhere of its own already. A page whose fields come with an answer of the server
    // (the feedback form, an edited Nolt) is looked at again for a moment.
    constexpr int kAttempts = 40;
    constexpr int kPauseMs = 50;
    QPointer<QWidget> guard(page);
    QTimer::singleShot(attempt == 0 ? 0 : kPauseMs, page, [guard, attempt] {
        if (!guard || !guard->isVisible()) {
            return;
        }
        QWidget *focus = QApplication::focusWidget();
        if (focus && guard->isAncestorOf(focus) && focus->isVisible()) {
            return;
        }
        if (!DesktopKeyboard::focusFirstField(guard) && attempt + 1 < kAttempts) {
            focusFirstFieldSoon(guard, attempt + 1);
        }
    });
}

// Nothing happens before the first go(). The page is built again with an empty extra.
void AppRouter::refresh() {
    if (!m_location.isEmpty()) {
        go(m_location);
    }
}

// The returned task ends once the pushed page sends closed.
QCoro::Task<> AppRouter::push(QWidget *page, std::function<QString()> title) {
    auto *pushed = new PushedPage(page, std::move(title));
    QPointer<PushedPage> guard(pushed);
    // Back only pops when this page is still the top one, so a late signal from a covered page is
    // ignored.
    connect(pushed, &PushedPage::backRequested, this, [this, guard] {
        if (guard && !m_pushed.isEmpty() && m_pushed.last() == guard) {
            pop();
        }
    });
    m_pushed.append(pushed);
    // Pushed over the shell when there is one, otherwise straight onto the root stack.
    if (m_shell) {
        m_shell->pushPage(pushed);
    } else {
        m_root->addWidget(pushed);
        m_root->setCurrentWidget(pushed);
    }
    pushed->setFocus();
    focusFirstFieldSoon(pushed);
    // The page is gone when its waiter goes on, so the waiting is on an object of the router's.
    QPointer<QTimer> token = new QTimer(this);
    token->setSingleShot(true);
    connect(pushed, &PushedPage::closed, token, [token] {
        if (token) {
            token->start(0);
        }
    });
    NextTimeout closed(token.data());
    co_await closed;
    // The token is gone if the router was deleted meanwhile.
    if (token) {
        token->deleteLater();
    }
}

// Entries whose page was already destroyed are skipped. false means nothing was left to pop, which
// ends the loop in go().
bool AppRouter::pop() {
    while (!m_pushed.isEmpty() && !m_pushed.last()) {
        m_pushed.removeLast();
    }
    if (m_pushed.isEmpty()) {
        return false;
    }
    QWidget *top = m_pushed.takeLast();
    // Pages inside the shell are handed back to it; the others are taken off the root, hidden and
    // deleted later.
    if (m_shell && m_shell->isAncestorOf(top)) {
        m_shell->removePushedPage(top);
    } else {
        m_root->removeWidget(top);
        top->hide();
        top->deleteLater();
    }
    return true;
}

// Only pages that still exist are returned.
QList<QWidget *> AppRouter::pushedPages() const {
    QList<QWidget *> pages;
    for (const auto &page : m_pushed) {
        if (page) {
            pages.append(page);
        }
    }
    return pages;
}
