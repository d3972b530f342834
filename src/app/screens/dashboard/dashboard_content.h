#pragma once

#include "models/local_nolt_model.h"

#include <QCoroTask>
#include <QDateTime>
#include <QList>
#include <QPointer>
#include <QWidget>

class AppRouter;
class FirstRunPanel;
class QLabel;
class QVBoxLayout;

// The start page after sign-in: a greeting, the five most recently opened Nolts and a
// pointer to the web application. It keeps nothing of its own: every drawing reads the
// user data and the recently opened index anew.
//
// A user with no recently opened Nolt is told what to do first (open one, by the file dialog or
// by dropping it on the page, or create one when permitted). A recent card opens its Nolt; one
// whose file is gone says so and can leave the list.
class DashboardContent : public QWidget {
    Q_OBJECT
public:
    explicit DashboardContent(QWidget *parent = nullptr);
    // With the router the page's actions go to the Open-NOLT and creation screens.
    explicit DashboardContent(AppRouter &router, QWidget *parent = nullptr);

    // The last access as the cards show it, in local time: "yyyy-MM-dd HH:mm".
    static QString lastAccessedText(const QDateTime &time);

    // Draws the page again from the current data.
    void redraw();

protected:
    void changeEvent(QEvent *event) override;

private:
    QCoro::Task<> loadRecent(int generation);
    QCoro::Task<> offerCreation(int generation);
    QCoro::Task<> removeRecent(QString path);
    void renderRecommended();
    void showRecent(const QList<LocalNoltModel> &nolts);
    void showRecentMessage(QWidget *widget);
    QWidget *recentCard(const LocalNoltModel &nolt);
    void openNolt(const QString &path);
    void openPicker();
    void createNolt();

    QPointer<AppRouter> m_router;
    QVBoxLayout *m_column = nullptr;
    FirstRunPanel *m_firstRun = nullptr;
    QWidget *m_recent = nullptr;
    QLabel *m_recommended = nullptr;
    int m_generation = 0;
};
