/*
 * Test helpers that drive the users page and its user form through the widgets a person uses:
 * finding rows in the table model, opening the add or edit form, typing, ticking, saving, and
 * pressing buttons in dialogs. Every form and dialog helper looks up the visible dialog by object
 * name at call time. Once a dialog has closed, a helper therefore gets null or records a failure
 * instead of holding an old pointer. Most clicks are followed by settle(), but pressSave leaves
 * waiting to the caller.
 */
#pragma once

#include "shell_fixture.h"

#include "providers/users_provider.h"
#include "screens/users/users_page.h"
#include "widgets/user_form_dialog.h"
#include "widgets/users_table.h"

#include <QCheckBox>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

// Drives the users page and its form the way a user does.
class UsersPageFixture : public ShellFixture {
protected:
    UsersTable *table() { return find<UsersTable>(QStringLiteral("usersTable")); }
    UsersTableModel *model() { return table()->usersModel(); }

    // Waits up to 15 seconds for the table to exist and hold exactly the given number of rows.
    bool waitForRows(int rows) {
        return QTest::qWaitFor([&] { return table() && model()->rowCount() == rows; }, 15000);
    }

    // Exact, case-sensitive match on userId, returning the index in the model's list, or -1 when
    // absent.
    int rowOf(const QString &userId) {
        const auto &users = model()->users();
        for (int row = 0; row < users.size(); ++row)
            if (users.at(row).userId == userId)
                return row;
        return -1;
    }

    QString cell(int row, int column) { return model()->index(row, column).data().toString(); }

    // The shown dialog of that name (closed ones may linger until deleted).
    template <typename T = QDialog> T *shownDialog(const QString &name) {
        // Looks through the frame's descendants and returns the first visible one of that type and
        // name.
        for (T *dialog : frame().findChildren<T *>(name))
            if (dialog->isVisible())
                return dialog;
        return nullptr;
    }
    UserFormDialog *form() { return shownDialog<UserFormDialog>(QStringLiteral("userFormDialog")); }
    bool waitForDialog(const QString &name, int timeoutMs = 15000) {
        return QTest::qWaitFor([&] { return shownDialog(name) != nullptr; }, timeoutMs);
    }
    QString dialogText(const QString &name) {
        QDialog *dialog = shownDialog(name);
        auto *label =
            dialog ? dialog->findChild<QLabel *>(QStringLiteral("dialogContent")) : nullptr;
        // A placeholder instead of null, so a failed comparison shows a readable value.
        return label ? label->text() : QStringLiteral("<no dialog>");
    }
    void press(const QString &dialogName, const QString &button) {
        QDialog *dialog = shownDialog(dialogName);
        ASSERT_NE(dialog, nullptr) << dialogName.toStdString();
        QTest::mouseClick(dialog->findChild<QPushButton *>(button), Qt::LeftButton);
        settle();
    }

    void openAddForm() {
        QTest::mouseClick(find<QPushButton>(QStringLiteral("addUserButton")), Qt::LeftButton);
        settle();
    }
    void openEditForm(const QString &userId) {
        const int row = rowOf(userId);
        ASSERT_GE(row, 0) << userId.toStdString();
        // The row is scrolled into view first, because the edit button's rectangle is in viewport
        // coordinates and a click reaches it only while the row is shown.
        table()->scrollTo(model()->index(row, 0));
        QTest::mouseClick(table()->viewport(), Qt::LeftButton, {},
                          table()->editButtonRect(row).center());
        settle();
    }
    template <typename T = QWidget> T *inForm(const QString &name) {
        return form() ? form()->findChild<T *>(name) : nullptr;
    }
    void typeEmail(const QString &text) {
        auto *field = inForm<QLineEdit>(QStringLiteral("userEmailField"));
        ASSERT_NE(field, nullptr);
        field->clear();
        QTest::keyClicks(field, text);
    }
    void tick(const QString &name, bool on) {
        auto *box = inForm<QCheckBox>(name);
        ASSERT_NE(box, nullptr) << name.toStdString();
        // Clicks 8 px from the left edge at mid-height. The state is asserted afterwards, so a
        // click that missed fails here.
        if (box->isChecked() != on)
            QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(8, box->height() / 2));
        ASSERT_EQ(box->isChecked(), on) << name.toStdString();
    }
    // No settle here; callers wait for the PUT, dialog or error they expect.
    void pressSave() {
        QTest::mouseClick(inForm<QPushButton>(QStringLiteral("userFormSaveButton")),
                          Qt::LeftButton);
    }
};
