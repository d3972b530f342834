#include "widgets/user_form_dialog.h"

#include "api/user_session_view.h"
#include "l10n/s.h"
#include "providers/users_provider.h"
#include "shell/guarded_zone.h"
#include "shell/service_registry.h"

#include <QApplication>
#include <QCheckBox>
#include <QEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

namespace {

constexpr int kContentMaxWidth = 500;
const QString kManageUsers = QStringLiteral("manage_users");

QWidget *contentHost() {
    auto *host = new QWidget;
    host->setObjectName(QStringLiteral("userFormContent"));
    return host;
}

} // namespace

UserFormDialog::UserFormDialog(QWidget *context, std::optional<UserWithPermissionsDto> user)
    : HalvoraDialog(context, user ? S::labelEditUser() : S::labelAddUser(), contentHost(), false)
    , m_user(std::move(user))
    , m_context(context) {
    setObjectName(QStringLiteral("userFormDialog"));
    // Not modal: a click on the window behind closes the form (see eventFilter); the window is
    // dimmed behind it all the same.
    setModal(false);
    setProperty("dimsWindow", true);
    buildContent();

    m_cancel = new QPushButton(S::labelCancel());
    m_cancel->setObjectName(QStringLiteral("userFormCancelButton"));
    m_cancel->setProperty("variant", QStringLiteral("text"));
    m_cancel->setAutoDefault(false);
    m_save = new QPushButton(S::labelSave());
    m_save->setObjectName(QStringLiteral("userFormSaveButton"));
    m_save->setProperty("variant", QStringLiteral("tonal"));
    m_save->setDefault(true);
    connect(m_cancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(m_save, &QPushButton::clicked, this, [this] { runGuarded(save()); });
    addButton(m_cancel);
    addButton(m_save);

    adjustSize();
    resize(kContentMaxWidth + 48, sizeHint().height());
    qApp->installEventFilter(this);
}

UserFormDialog::~UserFormDialog() {
    qApp->removeEventFilter(this);
}

QWidget *UserFormDialog::buildContent() {
    auto *host = findChild<QWidget *>(QStringLiteral("userFormContent"));
    auto *hostLayout = new QVBoxLayout(host);
    hostLayout->setContentsMargins(0, 0, 0, 0);
    auto *scroll = new QScrollArea(host);
    scroll->setObjectName(QStringLiteral("userFormScroll"));
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->setMaximumWidth(kContentMaxWidth);
    hostLayout->addWidget(scroll);

    auto *body = new QWidget;
    body->setMaximumWidth(kContentMaxWidth);
    auto *column = new QVBoxLayout(body);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(6);

    auto *emailLabel = new QLabel(S::labelEmail(), body);
    emailLabel->setObjectName(QStringLiteral("userEmailLabel"));
    m_email = new QLineEdit(body);
    m_email->setObjectName(QStringLiteral("userEmailField"));
    m_email->setPlaceholderText(S::labelEmail());
    emailLabel->setBuddy(m_email);
    if (m_user) {
        m_email->setText(m_user->userId);
        m_email->setReadOnly(true);
    }
    m_emailError = new QLabel(body);
    m_emailError->setObjectName(QStringLiteral("userEmailError"));
    m_emailError->setTextFormat(Qt::PlainText);
    QPalette errorPalette = m_emailError->palette();
    errorPalette.setColor(QPalette::WindowText, palette().color(QPalette::BrightText));
    m_emailError->setPalette(errorPalette);
    // Its line is kept while empty, so a message never changes the form's height.
    m_emailError->setMinimumHeight(m_emailError->fontMetrics().height());
    connect(m_email, &QLineEdit::textEdited, m_emailError, &QLabel::clear);
    column->addWidget(emailLabel);
    column->addWidget(m_email);
    column->addWidget(m_emailError);

    if (!m_user || !m_user->isRegistered) {
        m_sendInvite = new QCheckBox(S::labelSendInvite(), body);
        m_sendInvite->setObjectName(QStringLiteral("sendInviteCheckbox"));
        column->addWidget(m_sendInvite);
    }

    column->addSpacing(16);
    auto *heading = new QLabel(S::labelPermissions(), body);
    heading->setObjectName(QStringLiteral("permissionsHeading"));
    QFont bold = heading->font();
    bold.setBold(true);
    heading->setFont(bold);
    column->addWidget(heading);
    for (const QString &name : UsersProvider::offeredPermissions()) {
        auto *box = new QCheckBox(UsersProvider::permissionTitle(name), body);
        box->setObjectName(QStringLiteral("permission_") + name);
        box->setProperty("permission", name);
        box->setChecked(m_user && m_user->permissions.contains(name));
        m_permissions.append(box);
        column->addWidget(box);
    }
    column->addSpacing(16);
    column->addStretch();
    scroll->setWidget(body);
    // The scroll area shows the dialog's own background, and all of the form while it fits.
    scroll->viewport()->setAutoFillBackground(false);
    body->setAutoFillBackground(false);
    const QWidget *window = m_context ? m_context->window() : nullptr;
    const int room = window ? window->height() * 6 / 10 : 480;
    scroll->setMinimumHeight(qMin(body->sizeHint().height(), room));
    return host;
}

QCoro::Task<> UserFormDialog::showForm(QWidget *context,
                                       std::optional<UserWithPermissionsDto> user) {
    auto *dialog = new UserFormDialog(context, std::move(user));
    auto finished = dialog->result();
    dialog->show();
    dialog->raise();
    dialog->activateWindow();
    dialog->m_email->setFocus();
    co_await std::move(finished);
}

bool UserFormDialog::eventFilter(QObject *watched, QEvent *event) {
    // A press on the window behind the form (never on the form, nor on a question it asks,
    // which blocks that window anyway) closes the form without saving.
    if (event->type() == QEvent::MouseButtonPress && watched->isWidgetType() && !m_asking) {
        QWidget *target = static_cast<QWidget *>(watched);
        QWidget *behind = parentWidget() ? parentWidget()->window() : nullptr;
        if (behind && target->window() == behind && isVisible()) {
            reject();
            return true;
        }
    }
    return HalvoraDialog::eventFilter(watched, event);
}

void UserFormDialog::setSaving(bool saving) {
    m_saving = saving;
    m_save->setEnabled(!saving);
}

void UserFormDialog::showEmailError(const QString &text) {
    m_emailError->setText(text);
    m_email->setFocus();
}

QStringList UserFormDialog::tickedPermissions() const {
    QStringList names;
    for (const QCheckBox *box : m_permissions) {
        if (box->isChecked()) {
            names.append(box->property("permission").toString());
        }
    }
    return names;
}

QCoro::Task<> UserFormDialog::save() {
    if (m_saving || m_asking) {
        co_return;
    }
    QPointer<UserFormDialog> self(this);
    // Where later messages go when the form has been closed meanwhile.
    QPointer<QWidget> context = m_context;
    auto &registry = ServiceRegistry::instance();
    UsersProvider &provider = registry.get<UsersProvider>();
    // Arguments of awaited calls are named locals (see the coroutine notes of the design).
    const QString warning = S::labelWarning();
    const QString yes = S::labelYes();
    const QString no = S::labelNo();
    const QString errorTitle = S::labelError();
    const QString ok = S::labelOk();

    // An address is kept without surrounding blanks; blanks alone count as empty.
    const QString email = m_email->text().trimmed();
    if (email.isEmpty()) {
        showEmailError(S::labelUserEmailRequired());
        co_return;
    }
    if (!email.contains(QLatin1Char('@'))) {
        showEmailError(S::labelUserEmailInvalid());
        co_return;
    }
    m_emailError->clear();

    std::optional<UserWithPermissionsDto> member = m_user;
    if (!member) {
        // Adding someone who is already a member would replace their permissions: ask first,
        // then treat it as an edit of that member.
        if (const UserWithPermissionsDto *existing = provider.findMember(email)) {
            member = *existing;
            const QString question = S::labelUserAlreadyMember(existing->userId);
            m_asking = true;
            const bool replace = co_await showConfirmationDialog(this, question, warning, yes, no);
            if (!self) {
                co_return;
            }
            self->m_asking = false;
            if (!replace) {
                co_return;
            }
        }
    }

    const QStringList held = member ? member->permissions : QStringList();
    const QStringList permissions =
        UsersProvider::permissionsToSend(self->tickedPermissions(), held);
    const QString userId = member ? member->userId : email;
    // Only a user who has not registered yet can be invited.
    const bool sendInvite =
        !(member && member->isRegistered) && self->m_sendInvite && self->m_sendInvite->isChecked();

    // Taking one's own right to manage users away ends one's access to this page: ask first.
    const QString me = registry.get<UserSessionView>().userId();
    if (member && !me.isEmpty() && userId.compare(me, Qt::CaseInsensitive) == 0 &&
        held.contains(kManageUsers) && !permissions.contains(kManageUsers)) {
        self->m_asking = true;
        const QString question = S::labelRemoveOwnManageUsers();
        const bool remove = co_await showConfirmationDialog(self, question, warning, yes, no);
        if (!self) {
            co_return;
        }
        self->m_asking = false;
        if (!remove) {
            co_return;
        }
    }

    self->setSaving(true);
    bool failed = false;
    bool reloadFailed = false;
    try {
        co_await provider.saveUser(userId, permissions, sendInvite);
    } catch (const UsersReloadError &) {
        reloadFailed = true;
    } catch (...) {
        failed = true;
    }
    // Messages appear over the form while it is open, else over the page.
    QWidget *host = self ? static_cast<QWidget *>(self) : context.data();
    if (failed) {
        // The form stays open with what was typed, so the user can try again.
        if (self) {
            self->m_asking = true;
        }
        const QString message = S::labelErrorGeneric();
        co_await showOkDialog(host, message, errorTitle, ok);
        provider.notifyUpdates();
        if (self) {
            self->m_asking = false;
            self->setSaving(false);
        }
        co_return;
    }
    if (reloadFailed) {
        if (self) {
            self->m_asking = true;
        }
        const QString message = S::labelUserSavedListNotReloaded();
        co_await showOkDialog(host, message, errorTitle, ok);
    }
    provider.notifyUpdates();
    if (self) {
        self->m_asking = false;
        self->accept();
    }
}
