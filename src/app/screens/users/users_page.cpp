/*
 * Builds the users page and keeps it in step with `UsersProvider`. The constructor lays out the
 * bar, the add button and a stack holding the empty label and the table, connects the provider's
 * `changed` signal to `redraw`, and starts `load`. `load` awaits `fetchUsers` and, on any failure,
 * shows an OK dialog if the page still exists. `redraw` picks the empty label or the table from
 * the provider's current list, and both the add button and a table row open the user form through
 * `openForm`.
 */
#include "screens/users/users_page.h"

#include "l10n/s.h"
#include "providers/users_provider.h"
#include "shell/guarded_zone.h"
#include "shell/service_registry.h"
#include "widgets/dialogs.h"
#include "widgets/layout_helpers.h"
#include "widgets/user_form_dialog.h"
#include "widgets/users_table.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QStackedWidget>
#include <QVBoxLayout>

UsersPage::UsersPage(QWidget *parent)
    : QWidget(parent) {
    setObjectName(QStringLiteral("usersPage"));
    auto *root = new QVBoxLayout(this);
    root->setContentsMargins(0, 0, 0, 0);
    root->setSpacing(0);

    QHBoxLayout *bar = addAppBar(root, this);
    m_title = new QLabel(bar->parentWidget());
    m_title->setObjectName(QStringLiteral("usersPageTitle"));
    QFont titleFont = m_title->font();
    titleFont.setPointSize(16);
    titleFont.setBold(true);
    m_title->setFont(titleFont);
    bar->addWidget(m_title);
    bar->addStretch();

    auto *content = new QVBoxLayout;
    content->setContentsMargins(16, 16, 16, 16);
    content->setSpacing(0);
    m_add = new QPushButton(this);
    m_add->setObjectName(QStringLiteral("addUserButton"));
    // A lambda, because `clicked` would otherwise feed its bool into the optional argument; this
    // way the form opens for a new user.
    connect(m_add, &QPushButton::clicked, this, [this] { openForm(); });
    content->addWidget(m_add, 0, Qt::AlignHCenter);
    content->addSpacing(20);

    auto &provider = ServiceRegistry::instance().get<UsersProvider>();
    m_body = new QStackedWidget(this);
    m_body->setObjectName(QStringLiteral("usersBody"));
    m_empty = new QLabel(m_body);
    m_empty->setObjectName(QStringLiteral("noUsersFound"));
    m_empty->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    // The table starts with the provider's current list; a row activation opens the form for that
    // user.
    m_table = new UsersTable(
        provider.users(), [this](const UserWithPermissionsDto &user) { openForm(user); }, m_body);
    m_body->addWidget(m_empty);
    m_body->addWidget(m_table);
    content->addWidget(m_body, 1);
    content->addSpacing(20);
    root->addLayout(content, 1);

    connect(&provider, &UsersProvider::changed, this, &UsersPage::redraw);
    retranslate();
    // The list the provider already holds is shown at once, before the fetch finishes and
    // announces `changed`.
    redraw();
    runGuarded(load());
}

void UsersPage::openForm(std::optional<UserWithPermissionsDto> user) {
    runGuarded(UserFormDialog::showForm(this, std::move(user)));
}

QCoro::Task<> UsersPage::load() {
    QPointer<UsersPage> self(this);
    bool failed = false;
    try {
        co_await ServiceRegistry::instance().get<UsersProvider>().fetchUsers();
    } catch (...) {
        failed = true;
    }
    // A page that has been left meanwhile shows nothing.
    if (!failed || !self) {
        co_return;
    }
    const QString message = S::labelErrorGeneric();
    const QString title = S::labelError();
    const QString ok = S::labelOk();
    // `self` is the dialog's parent; the dialog shows only for a page that still exists.
    co_await showOkDialog(self, message, title, ok);
}

void UsersPage::redraw() {
    const QList<UserWithPermissionsDto> users =
        ServiceRegistry::instance().get<UsersProvider>().users();
    m_table->setUsers(users);
    // The cast gives both branches of the conditional the same type.
    m_body->setCurrentWidget(users.isEmpty() ? static_cast<QWidget *>(m_empty) : m_table);
}

void UsersPage::retranslate() {
    m_title->setText(S::labelOrganizationUsers());
    m_add->setText(S::labelAddUser());
    m_empty->setText(S::labelNoUsersFound());
}

void UsersPage::changeEvent(QEvent *event) {
    if (event->type() == QEvent::LanguageChange) {
        retranslate();
    }
    QWidget::changeEvent(event);
}
