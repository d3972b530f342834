#pragma once

#include <QWidget>

class HalvoraProgressIndicator;
class LinkLabel;
class QAction;
class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QToolButton;

// The sign-in form: e-mail and password fields, "Remember username", the links to reset the
// password and to register, and the "Login" button (or the busy indicator while a sign-in
// attempt runs). The screen owns the state; the form shows it and reports what the user does.
class LoginForm : public QWidget {
    Q_OBJECT
public:
    explicit LoginForm(QWidget *parent = nullptr);

    // Whether the whole text is an e-mail address of the accepted form (case-sensitive).
    static bool matchesEmailPattern(const QString &text);

    QString emailText() const;
    void setEmailText(const QString &text);
    QString passwordText() const;
    bool isEmailValid() const { return m_isEmailValid; }
    bool rememberUser() const;
    // A well-formed e-mail address and a password: what Enter needs to sign in.
    bool isFilledIn() const;

    void setShowPassword(bool show);
    void setLoading(bool loading);
    void setRememberUser(bool remember);

signals:
    void loginRequested();
    void showPasswordToggled();
    void rememberUserChanged(bool remember);
    void resetPasswordRequested();
    void registerAccountRequested();

protected:
    void changeEvent(QEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void submitFromKeyboard();
    void retranslate();
    void updateEmailError();
    void updatePasswordIcon();

    static constexpr int kToggleSide = 28;

    bool m_isEmailValid = true;
    bool m_showPassword = false;
    QLabel *m_emailLabel = nullptr;
    QLineEdit *m_email = nullptr;
    QLabel *m_emailError = nullptr;
    QLabel *m_passwordLabel = nullptr;
    QLineEdit *m_password = nullptr;
    QToolButton *m_passwordToggle = nullptr;
    QCheckBox *m_remember = nullptr;
    LinkLabel *m_resetPassword = nullptr;
    LinkLabel *m_registerAccount = nullptr;
    QPushButton *m_login = nullptr;
    HalvoraProgressIndicator *m_progress = nullptr;
};
