#pragma once

#include <QPointer>
#include <QString>
#include <QWidget>

class QDialog;
class QLabel;
class QLineEdit;
class QToolButton;

// The row of controls at the end of the application bar: the jobs button with its
// count of unseen jobs, the light/dark switch, the language choice with the current
// language's name and, on the sign-in screen, the server address.
class HeaderActions : public QWidget {
    Q_OBJECT
public:
    HeaderActions(bool showSettings, bool showAsyncJobs, QWidget *parent = nullptr);

    bool showSettings() const { return m_showSettings; }
    bool showAsyncJobs() const { return m_showAsyncJobs; }

    // The server address being edited in the server dialog.
    QString editedServerUrl() const { return m_serverUrl; }

    // "English", "Español" or "Magyar" for "en", "es" and "hu"; empty for any other code.
    static QString languageName(const QString &code);

    // What the buttons do; each returns the dialog it opened.
    QDialog *openJobsDialog();
    QDialog *openLanguageDialog();
    QDialog *openServerDialog();

protected:
    void changeEvent(QEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void redraw();
    void placeBadge();

    bool m_showSettings;
    bool m_showAsyncJobs;
    QString m_serverUrl;
    QToolButton *m_jobs = nullptr;
    QLabel *m_badge = nullptr;
    QToolButton *m_theme = nullptr;
    QToolButton *m_language = nullptr;
    QLabel *m_languageName = nullptr;
    QToolButton *m_settings = nullptr;
};
