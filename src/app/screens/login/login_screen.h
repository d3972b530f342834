#pragma once

#include <QCoroTask>
#include <QString>
#include <QUrl>
#include <QWidget>
#include <functional>
#include <optional>

class CardFrame;
class HeaderActions;
class LoginForm;
class QLabel;
class QScrollArea;
class TermsAndConditionsFooter;

// Where every run begins: the sign-in card with the form, the legal links and the version,
// under an application bar whose actions include the server address.
class LoginScreen : public QWidget {
    Q_OBJECT
public:
    using GoTo = std::function<void(const QString &location)>;

    // goTo moves the program to another location once the user has signed in.
    explicit LoginScreen(GoTo goTo, QWidget *parent = nullptr);
    ~LoginScreen() override;

    // The web application's address: the base URL with every "api" replaced by "portal".
    static QString webApplicationAddress(const QString &baseUrl);

    // One sign-in attempt with the texts in the form (what the "Login" button starts).
    QCoro::Task<> signIn();

    bool isLoading() const { return m_isLoading; }
    bool showPassword() const { return m_showPassword; }
    bool rememberUser() const { return m_rememberUser; }
    std::optional<QString> errorText() const { return m_errorText; }
    LoginForm *form() const { return m_form; }

protected:
    void changeEvent(QEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void readPreferences();
    void setLoading(bool loading);
    void openWebApplication(const QString &fragment);
    void retranslate();
    void fitCard();

    GoTo m_goTo;
    std::optional<QString> m_errorText;
    bool m_isLoading = false;
    bool m_showPassword = false;
    bool m_rememberUser = false;
    QString m_version;

    HeaderActions *m_actions = nullptr;
    QScrollArea *m_scroll = nullptr;
    CardFrame *m_card = nullptr;
    QLabel *m_appName = nullptr;
    QLabel *m_description = nullptr;
    LoginForm *m_form = nullptr;
    QLabel *m_error = nullptr;
    TermsAndConditionsFooter *m_footer = nullptr;
    QLabel *m_versionLine = nullptr;
};
