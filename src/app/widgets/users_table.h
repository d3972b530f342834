#pragma once

#include "models/user_with_permissions_dto.h"

#include <QAbstractTableModel>
#include <QList>
#include <QTableView>
#include <functional>

// The rows of the users table: Name, Status and Actions, one row per user in list order. Every
// text is plain (item views never read markup), so names from the server show as they are.
class UsersTableModel : public QAbstractTableModel {
    Q_OBJECT
public:
    enum Column {
        NameColumn = 0,
        StatusColumn = 1,
        PermissionsColumn = 2,
        ActionsColumn = 3,
        ColumnCount = 4
    };

    explicit UsersTableModel(QObject *parent = nullptr);

    // Replaces the rows; nothing happens when the list is the one already shown.
    void setUsers(const QList<UserWithPermissionsDto> &users);
    const QList<UserWithPermissionsDto> &users() const { return m_users; }

    // "Registered" if registered, else "Invited" if invited, else "Status unknown".
    static QString statusText(const UserWithPermissionsDto &user);
    // The name, and under it the e-mail address (the user's id) when the name is not that.
    static QString nameText(const UserWithPermissionsDto &user);
    // The permissions the user holds, by their titles, in the order the form offers them.
    static QString permissionsText(const UserWithPermissionsDto &user);

    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

    // The header texts follow the language.
    void retranslate();

private:
    QList<UserWithPermissionsDto> m_users;
};

// The organisation's users as a table; the edit button of a row (or Enter on it) hands that
// user to the edit callback.
class UsersTable : public QTableView {
    Q_OBJECT
public:
    using EditCallback = std::function<void(const UserWithPermissionsDto &)>;

    UsersTable(const QList<UserWithPermissionsDto> &users, EditCallback onEdit,
               QWidget *parent = nullptr);

    void setUsers(const QList<UserWithPermissionsDto> &users);
    UsersTableModel *usersModel() const { return m_model; }
    // Where the edit button of a row is drawn, in viewport coordinates.
    QRect editButtonRect(int row) const;

protected:
    void changeEvent(QEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    void requestEdit(int row);

    UsersTableModel *m_model;
    EditCallback m_onEdit;
};
