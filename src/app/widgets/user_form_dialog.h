#pragma once

#include "models/user_with_permissions_dto.h"
#include "widgets/dialogs.h"

#include <QCoroTask>
#include <QList>
#include <QPointer>
#include <optional>

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;

// The form that adds a user to the organisation or changes a member's permissions: the e-mail
// address (fixed when editing), "Send Invite" for a new or not yet registered user, one box per
// offered permission, Cancel and Save. Enter saves, Esc cancels and a click outside the form
// closes it without saving. A failed save keeps the form open with what was typed.
class UserFormDialog : public HalvoraDialog {
    Q_OBJECT
public:
    // `user` is the member to edit; none for a new user.
    UserFormDialog(QWidget *context, std::optional<UserWithPermissionsDto> user);
    ~UserFormDialog() override;

    // Opens the form and completes when it is closed, whether saved or not.
    static QCoro::Task<> showForm(QWidget *context, std::optional<UserWithPermissionsDto> user);

    // Whether a save request is running (Save is disabled meanwhile).
    bool isSaving() const { return m_saving; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QWidget *buildContent();
    QCoro::Task<> save();
    void setSaving(bool saving);
    void showEmailError(const QString &text);
    QStringList tickedPermissions() const;

    std::optional<UserWithPermissionsDto> m_user;
    QPointer<QWidget> m_context;
    QLineEdit *m_email = nullptr;
    QLabel *m_emailError = nullptr;
    QCheckBox *m_sendInvite = nullptr;
    QList<QCheckBox *> m_permissions;
    QPushButton *m_cancel = nullptr;
    QPushButton *m_save = nullptr;
    bool m_saving = false;
    bool m_asking = false; // a question of the form is open over it
};
