#pragma once

#include "models/user_with_permissions_dto.h"

#include <QCoroTask>
#include <QWidget>
#include <optional>

class QLabel;
class QPushButton;
class QStackedWidget;
class UsersTable;

// The organisation's users (route "/manage-users"): a bar titled "Organization Users", the
// "Add User" button, then "No users found" or the table. The list is fetched when the page
// opens; a failure shows the generic error. The page redraws on every announcement of the
// users' state holder.
class UsersPage : public QWidget {
    Q_OBJECT
public:
    explicit UsersPage(QWidget *parent = nullptr);

    // Opens the user form: for a new user without an argument, else for that member.
    void openForm(std::optional<UserWithPermissionsDto> user = std::nullopt);
    UsersTable *table() const { return m_table; }

protected:
    void changeEvent(QEvent *event) override;

private:
    QCoro::Task<> load();
    void redraw();
    void retranslate();

    QLabel *m_title = nullptr;
    QPushButton *m_add = nullptr;
    QStackedWidget *m_body = nullptr;
    QLabel *m_empty = nullptr;
    UsersTable *m_table = nullptr;
};
