#pragma once

#include <QWidget>
#include <functional>

class QLabel;
class QToolButton;

// A page shown over the shell's page: a bar with a back button and the page's title above the
// page itself. Back (the button, Escape or Alt+Left) asks the router to close it.
class PushedPage : public QWidget {
    Q_OBJECT
public:
    PushedPage(QWidget *content, std::function<QString()> title, QWidget *parent = nullptr);
    ~PushedPage() override;

    QWidget *content() const { return m_content; }

signals:
    void backRequested();
    // The page is going away (closed, or its shell went).
    void closed();

protected:
    void changeEvent(QEvent *event) override;

private:
    void retranslate();

    QWidget *m_content;
    std::function<QString()> m_title;
    QLabel *m_titleLabel = nullptr;
    QToolButton *m_back = nullptr;
};
