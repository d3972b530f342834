#pragma once

#include "models/local_nolt_model.h"
#include "widgets/card_frame.h"

// One recently opened Nolt on the dashboard: its name and last access. A click (or Enter) opens
// it. A Nolt whose file is no longer on this machine says so and offers to leave the list
// instead.
class RecentNoltCard : public CardFrame {
    Q_OBJECT
public:
    RecentNoltCard(const LocalNoltModel &nolt, bool missing, QWidget *parent = nullptr);

    const LocalNoltModel &nolt() const { return m_nolt; }
    bool isMissing() const { return m_missing; }

signals:
    void openRequested(const QString &path);
    void removeRequested(const QString &path);

protected:
    void mouseReleaseEvent(QMouseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    LocalNoltModel m_nolt;
    bool m_missing;
};
