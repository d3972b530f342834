#pragma once

#include <QWidget>

class QComboBox;
class QPushButton;
class QToolButton;

// The actions at the right of the application bar: the jobs button, the language
// choice and the light/dark switch.
class HeaderActions : public QWidget {
    Q_OBJECT
public:
    explicit HeaderActions(QWidget *parent = nullptr);

protected:
    void changeEvent(QEvent *event) override;

private:
    void retranslate();
    void syncFromServices();

    QToolButton *m_jobs = nullptr;
    QComboBox *m_language = nullptr;
    QToolButton *m_theme = nullptr;
};
