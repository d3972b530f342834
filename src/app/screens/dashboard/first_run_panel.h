#pragma once

#include <QWidget>

class QPushButton;

// What a user with no recently opened Nolt does first: open a Nolt someone shared (by the file
// dialog or by dropping the file on the page), or create one when the user may.
class FirstRunPanel : public QWidget {
    Q_OBJECT
public:
    explicit FirstRunPanel(QWidget *parent = nullptr);

    // Shows "Create NOLT" (hidden until the permission is known).
    void setMayCreate(bool mayCreate);

signals:
    void openRequested();
    void createRequested();

private:
    QPushButton *m_create = nullptr;
    QWidget *m_createRow = nullptr;
};
