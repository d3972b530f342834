/*
 * Builds the sign-in form in one column and turns what the user does into signals. The e-mail
 * field is checked on every edit: this shows or hides the error text and flips an "error" property
 * that the style sheet reads. The password field holds a show/hide button, kept in place by an
 * event filter. The form never changes the password view or the loading state by itself; the owner
 * answers showPasswordToggled and loginRequested by calling setShowPassword and setLoading.
 */
#include "widgets/login_form.h"

#include "l10n/s.h"
#include "theme/app_icons.h"
#include "widgets/halvora_progress_indicator.h"
#include "widgets/link_label.h"

#include <QAction>
#include <QCheckBox>
#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QStyle>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

QLabel *fieldLabel(QWidget *parent) {
    auto *label = new QLabel(parent);
    QFont font = label->font();
    // One point below the widget's font, so a 10-point font becomes 9.
    font.setPointSize(font.pointSize() - 1);
    label->setFont(font);
    return label;
}

} // namespace

LoginForm::LoginForm(QWidget *parent)
    : QWidget(parent) {
    setObjectName(QStringLiteral("loginForm"));
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);

    m_emailLabel = fieldLabel(this);
    m_email = new QLineEdit(this);
    m_email->setObjectName(QStringLiteral("emailTextbox"));
    m_email->setInputMethodHints(Qt::ImhEmailCharactersOnly);
    // As the field's buddy, the label's mnemonic, if its text has one, moves focus to the field.
    m_emailLabel->setBuddy(m_email);
    m_emailError = new QLabel(this);
    m_emailError->setObjectName(QStringLiteral("emailError"));
    m_emailError->setProperty("textRole", QStringLiteral("error"));
    m_emailError->setWordWrap(true);
    m_emailError->hide();
    connect(m_email, &QLineEdit::textChanged, this, [this](const QString &text) {
        // m_isEmailValid starts true, so the error stays hidden until the first edit.
        m_isEmailValid = matchesEmailPattern(text);
        updateEmailError();
    });
    column->addWidget(m_emailLabel);
    column->addSpacing(4);
    column->addWidget(m_email);
    column->addWidget(m_emailError);

    column->addSpacing(16);
    m_passwordLabel = fieldLabel(this);
    m_password = new QLineEdit(this);
    m_password->setObjectName(QStringLiteral("passwordTextbox"));
    m_password->setEchoMode(QLineEdit::Password);
    // Hidden text shows one bullet per character.
    m_password->setStyleSheet(QStringLiteral("lineedit-password-character: 8226;"));
    m_passwordLabel->setBuddy(m_password);
    // The eye at the field's end: a button of its own, large enough to hit, inside the field.
    m_passwordToggle = new QToolButton(m_password);
    m_passwordToggle->setObjectName(QStringLiteral("showPasswordToggle"));
    m_passwordToggle->setCursor(Qt::PointingHandCursor);
    m_passwordToggle->setFixedSize(kToggleSide, kToggleSide);
    m_passwordToggle->setIconSize(QSize(20, 20));
    // The right text margin equals the button's side, so typed text stops before the button
    // instead of running under it.
    m_password->setTextMargins(0, 0, kToggleSide, 0);
    m_password->installEventFilter(this);
    // The button only reports the click; the eye changes once the owner calls setShowPassword.
    connect(m_passwordToggle, &QToolButton::clicked, this, &LoginForm::showPasswordToggled);
    // Enter in either field signs in once the form is filled in correctly.
    connect(m_email, &QLineEdit::returnPressed, this, &LoginForm::submitFromKeyboard);
    connect(m_password, &QLineEdit::returnPressed, this, &LoginForm::submitFromKeyboard);
    column->addWidget(m_passwordLabel);
    column->addSpacing(4);
    column->addWidget(m_password);

    column->addSpacing(16);
    auto *rememberRow = new QHBoxLayout;
    rememberRow->setContentsMargins(0, 0, 0, 0);
    m_remember = new QCheckBox(this);
    m_remember->setObjectName(QStringLiteral("rememberUserCheckbox"));
    connect(m_remember, &QCheckBox::toggled, this, &LoginForm::rememberUserChanged);
    m_resetPassword = new LinkLabel(QString(), this);
    m_resetPassword->setObjectName(QStringLiteral("resetPasswordLink"));
    connect(m_resetPassword, &LinkLabel::activated, this, &LoginForm::resetPasswordRequested);
    rememberRow->addWidget(m_remember);
    rememberRow->addStretch();
    rememberRow->addWidget(m_resetPassword);
    column->addLayout(rememberRow);

    column->addSpacing(12);
    m_registerAccount = new LinkLabel(QString(), this);
    m_registerAccount->setObjectName(QStringLiteral("registerAccountLink"));
    connect(m_registerAccount, &LinkLabel::activated, this, &LoginForm::registerAccountRequested);
    column->addWidget(m_registerAccount, 0, Qt::AlignRight);

    column->addSpacing(16);
    m_login = new QPushButton(this);
    m_login->setObjectName(QStringLiteral("buttonLogin"));
    m_login->setCursor(Qt::PointingHandCursor);
    m_login->setAutoDefault(false);
    connect(m_login, &QPushButton::clicked, this, &LoginForm::loginRequested);
    // Shares the button's place in the column; setLoading shows exactly one of the two.
    m_progress = new HalvoraProgressIndicator(50, this);
    m_progress->setObjectName(QStringLiteral("loginProgress"));
    m_progress->hide();
    column->addWidget(m_login, 0, Qt::AlignHCenter);
    column->addWidget(m_progress, 0, Qt::AlignHCenter);

    updatePasswordIcon();
    // The widgets are created without text; retranslate fills them here and again after each
    // language change.
    retranslate();
}

bool LoginForm::matchesEmailPattern(const QString &text) {
    static const QRegularExpression pattern(QRegularExpression::anchoredPattern(
        QStringLiteral("[a-z0-9._%+-]+@[a-z0-9.-]+\\.[a-z]{2,}")));
    return pattern.match(text).hasMatch();
}

QString LoginForm::emailText() const {
    return m_email->text();
}

void LoginForm::setEmailText(const QString &text) {
    m_email->setText(text);
}

QString LoginForm::passwordText() const {
    return m_password->text();
}

bool LoginForm::rememberUser() const {
    return m_remember->isChecked();
}

void LoginForm::setShowPassword(bool show) {
    // updatePasswordIcon reads m_showPassword to choose between the two eye icons.
    m_showPassword = show;
    m_password->setEchoMode(show ? QLineEdit::Normal : QLineEdit::Password);
    updatePasswordIcon();
}

void LoginForm::setLoading(bool loading) {
    m_login->setVisible(!loading);
    m_login->setEnabled(true);
    m_progress->setVisible(loading);
}

void LoginForm::setRememberUser(bool remember) {
    m_remember->setChecked(remember);
}

void LoginForm::changeEvent(QEvent *event) {
    if (event->type() == QEvent::LanguageChange) {
        retranslate();
    } else if (event->type() == QEvent::PaletteChange) {
        updatePasswordIcon();
    }
    QWidget::changeEvent(event);
}

void LoginForm::retranslate() {
    m_emailLabel->setText(S::labelEmail());
    m_email->setPlaceholderText(S::labelEmail());
    m_emailError->setText(S::labelValidationError());
    m_passwordLabel->setText(S::labelPassword());
    m_password->setPlaceholderText(S::labelPassword());
    m_remember->setText(S::labelRememberUsername());
    m_resetPassword->setLinkText(S::labelResetPassword());
    m_registerAccount->setLinkText(S::labelRegisterAccount());
    m_login->setText(S::labelLogin());
}

bool LoginForm::isFilledIn() const {
    return matchesEmailPattern(m_email->text()) && !m_password->text().isEmpty();
}

void LoginForm::submitFromKeyboard() {
    // m_login is hidden only while setLoading(true) is in force. isHidden, unlike isVisible, looks
    // only at that explicit hide, so the check also works while the form itself is not shown.
    if (isFilledIn() && !m_login->isHidden()) { // not while an attempt runs
        emit loginRequested();
    }
}

void LoginForm::updateEmailError() {
    m_emailError->setVisible(!m_isEmailValid);
    // The property is touched only when it really changes, so typing inside a valid address does
    // not restyle the field on every key.
    if (m_email->property("error").toBool() != !m_isEmailValid) {
        m_email->setProperty("error", !m_isEmailValid);
        // The border colour comes from the style sheet's rule for the property.
        m_email->style()->unpolish(m_email);
        m_email->style()->polish(m_email);
    }
}

bool LoginForm::eventFilter(QObject *watched, QEvent *event) {
    // A 300 by 40 field puts the 28-pixel button at (268, 6): 4 pixels from the right edge and
    // centred in height.
    if (watched == m_password && (event->type() == QEvent::Resize || event->type() == QEvent::Show))
        m_passwordToggle->move(m_password->width() - kToggleSide - 4,
                               (m_password->height() - kToggleSide) / 2);
    return QWidget::eventFilter(watched, event);
}

void LoginForm::updatePasswordIcon() {
    // The eye offers to show the text; the struck-out eye to hide it again.
    m_passwordToggle->setIcon(
        appIcon(m_showPassword ? QStringLiteral("visibility_off") : QStringLiteral("visibility"),
                palette().color(QPalette::PlaceholderText), 20));
}
