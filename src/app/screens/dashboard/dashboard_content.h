#pragma once

#include "models/local_nolt_model.h"

#include <QCoroTask>
#include <QDateTime>
#include <QList>
#include <QWidget>

class QLabel;
class QVBoxLayout;

// The start page after sign-in: a greeting, the five most recently opened Nolts and a
// pointer to the web application. It keeps nothing of its own: every drawing reads the
// user data and the recently opened index anew.
class DashboardContent : public QWidget {
    Q_OBJECT
public:
    explicit DashboardContent(QWidget *parent = nullptr);

    // The last access as the cards show it, in local time: "yyyy-MM-dd HH:mm".
    static QString lastAccessedText(const QDateTime &time);

    // Draws the page again from the current data.
    void redraw();

protected:
    void changeEvent(QEvent *event) override;

private:
    QCoro::Task<> loadRecent(int generation);
    void renderRecommended();
    void showRecent(const QList<LocalNoltModel> &nolts);
    void showRecentMessage(QWidget *widget);
    QWidget *recentCard(const LocalNoltModel &nolt);

    QVBoxLayout *m_column = nullptr;
    QWidget *m_recent = nullptr;
    QLabel *m_recommended = nullptr;
    int m_generation = 0;
};
