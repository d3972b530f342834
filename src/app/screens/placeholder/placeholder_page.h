#pragma once

#include <QWidget>
#include <functional>

class QLabel;
class QPushButton;

// A page that is not built yet: its title and a short note. An optional action
// button lets the program be walked through before the real page lands.
class PlaceholderPage : public QWidget {
    Q_OBJECT
public:
    PlaceholderPage(std::function<QString()> title, const QString &location,
                    QWidget *parent = nullptr);

    // Adds a button that runs action; its text comes from buttonText on every language change.
    QPushButton *addAction(const QString &objectName, std::function<QString()> buttonText,
                           std::function<void()> action);

protected:
    void changeEvent(QEvent *event) override;

private:
    void retranslate();
    std::function<QString()> m_title;
    QLabel *m_titleLabel = nullptr;
    QLabel *m_note = nullptr;
    QList<QPair<QPushButton *, std::function<QString()>>> m_buttons;
};

// What a location that matches no route shows.
class ErrorPage : public QWidget {
    Q_OBJECT
public:
    explicit ErrorPage(const QString &location, QWidget *parent = nullptr);

protected:
    void changeEvent(QEvent *event) override;

private:
    void retranslate();
    QString m_location;
    QLabel *m_title = nullptr;
    QLabel *m_text = nullptr;
};
