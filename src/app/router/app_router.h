#pragma once

#include <QCoroTask>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QVariant>

#include "screens/home/home_screen.h"
#include <QString>
#include <QStringList>
#include <functional>

class QStackedWidget;
class QWidget;
class HomeScreen;
class PendingFeedback;

// The named locations of the program. "/login" is shown on its own; every other
// location is a page inside the home screen (the shell), which stays in place when
// the page changes. A location that matches no route shows the error page.
class AppRouter : public QObject {
    Q_OBJECT
public:
    using PageFactory = std::function<QWidget *(AppRouter &router)>;
    struct Route {
        QString location;
        bool inShell = true;
        PageFactory build;
    };

    static constexpr const char *kStartLocation = "/login";

    // The router over the root navigator, with the program's route table; "/feedback" fills the
    // pending general feedback record.
    static AppRouter *getRouter(QStackedWidget *rootNavigator, PendingFeedback *pendingFeedback,
                                QObject *parent = nullptr);
    // The program's route table, in order.
    static QList<Route> routeTable();

    AppRouter(QStackedWidget *rootNavigator, QList<Route> routes, QObject *parent = nullptr);

    // Shows the page of a location (building it anew) or the error page. `extra` travels with
    // the move for the new page to read (currentExtra()), e.g. the path of a Nolt to open.
    void go(const QString &location, const QVariant &extra = {});
    QVariant currentExtra() const { return m_extra; }

    // Shows `page` over the shell's page, under a bar with `title` and a way back. Completes when
    // it is closed: by its back button, by pop(), or by a move to another location.
    QCoro::Task<> push(QWidget *page, std::function<QString()> title);
    // Closes the page pushed last; false when none is shown.
    bool pop();
    // The pushed pages now shown, oldest first.
    QList<QWidget *> pushedPages() const;
    // Builds the current location again (the refresh signal).
    void refresh();

    QString currentLocation() const { return m_location; }
    QStringList locations() const;
    // The page now shown (inside the shell or on its own).
    QWidget *currentPage() const { return m_page; }
    HomeScreen *shell() const { return m_shell; }
    // The general feedback record start-up prepares; one is prepared here when none was handed.
    PendingFeedback *pendingFeedback();

signals:
    void locationChanged(const QString &location);

private:
    void showStandalone(QWidget *page);
    static void focusFirstFieldSoon(QWidget *page, int attempt = 0);

    QStackedWidget *m_root;
    QList<Route> m_routes;
    QString m_location;
    QPointer<HomeScreen> m_shell;
    QPointer<QWidget> m_page;
    QPointer<QWidget> m_standalone;
    QVariant m_extra;
    QList<QPointer<QWidget>> m_pushed;
    QPointer<PendingFeedback> m_pendingFeedback;
};
