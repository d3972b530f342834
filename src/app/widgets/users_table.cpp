/*
 * Shows the users list as a four-column table whose last column holds a painted edit button.
 * UsersTableModel keeps its own copy of the list and builds each cell's text from one user when
 * the view asks. UsersTable owns the model and installs ActionsDelegate. Clicks on the drawn
 * button and Enter on the current row both go through requestEdit, which copies that row's user
 * and hands it to the edit callback inside runGuarded. A language change reaches the model through
 * changeEvent, which re-emits header and data changes so the view fetches the new texts.
 */
#include "widgets/users_table.h"

#include "l10n/s.h"
#include "providers/users_provider.h"
#include "shell/guarded_zone.h"
#include "theme/app_icons.h"

#include <QEvent>
#include <QHeaderView>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QStyledItemDelegate>

namespace {

// Sizes in pixels. kEditSide is the round hit area of the edit button and kEditIcon the icon drawn
// in it. kActionsWidth becomes the minimum width of every header section, so the Actions column is
// never narrower than the 36-pixel button.
constexpr int kRowHeight = 48;
constexpr int kEditSide = 36;
constexpr int kEditIcon = 22;
constexpr int kActionsWidth = 64;

// paint, editorEvent and editButtonRect all use this one square, so the drawn button and the
// clickable area always match. Example: for a cell (0,0,64,48), center() is (31,23), which gives x
// = 31-18+1 = 14 and y = 23-18+1 = 6, so the square is (14,6,36,36).
QRect editRectIn(const QRect &cell) {
    return QRect(cell.center().x() - kEditSide / 2 + 1, cell.center().y() - kEditSide / 2 + 1,
                 kEditSide, kEditSide);
}

// Draws the Actions cell as an edit button and reports its clicks; the other cells are drawn
// as usual.
class ActionsDelegate : public QStyledItemDelegate {
public:
    ActionsDelegate(std::function<void(int)> onEdit, QObject *parent)
        : QStyledItemDelegate(parent)
        , m_onEdit(std::move(onEdit)) {}

    void paint(QPainter *painter, const QStyleOptionViewItem &option,
               const QModelIndex &index) const override {
        if (index.column() != UsersTableModel::ActionsColumn) {
            QStyledItemDelegate::paint(painter, option, index);
            return;
        }
        const QRect button = editRectIn(option.rect);
        const auto *view = qobject_cast<const QAbstractItemView *>(option.widget);
        // State_MouseOver covers the whole cell, so the cursor is also tested against the button
        // square and the circle shows only over the button itself. The mouse tracking that
        // UsersTable turns on is what lets the view report hover without a pressed button.
        const bool hovered = view &&
                             button.contains(view->viewport()->mapFromGlobal(QCursor::pos())) &&
                             (option.state & QStyle::State_MouseOver);
        // save/restore keeps the antialiasing, pen and brush set here from leaking into the next
        // cell the view paints.
        painter->save();
        painter->setRenderHint(QPainter::Antialiasing);
        if (hovered || (option.state & QStyle::State_HasFocus)) {
            painter->setPen(Qt::NoPen);
            painter->setBrush(option.palette.color(QPalette::AlternateBase));
            painter->drawEllipse(button);
        }
        const QColor color = option.palette.color(QPalette::Link);
        // Centres the 22-pixel icon on the button with the same one-pixel nudge. Example: a button
        // centred at (31,23) gives an icon rect at (21,13) of size 22×22.
        appIcon(QStringLiteral("edit"), color, kEditIcon)
            .paint(painter, QRect(button.center() - QPoint(kEditIcon / 2 - 1, kEditIcon / 2 - 1),
                                  QSize(kEditIcon, kEditIcon)));
        painter->restore();
    }

    bool editorEvent(QEvent *event, QAbstractItemModel *model, const QStyleOptionViewItem &option,
                     const QModelIndex &index) override {
        // Only a left-button release inside the square edits, and returning true consumes that
        // release. Other presses and releases fall through to the base class, so clicking
        // elsewhere in the cell still selects the row.
        if (index.column() == UsersTableModel::ActionsColumn &&
            event->type() == QEvent::MouseButtonRelease) {
            const auto *mouse = static_cast<QMouseEvent *>(event);
            if (mouse->button() == Qt::LeftButton &&
                editRectIn(option.rect).contains(mouse->position().toPoint())) {
                m_onEdit(index.row());
                return true;
            }
        }
        return QStyledItemDelegate::editorEvent(event, model, option, index);
    }

private:
    std::function<void(int)> m_onEdit;
};

} // namespace

UsersTableModel::UsersTableModel(QObject *parent)
    : QAbstractTableModel(parent) {}

void UsersTableModel::setUsers(const QList<UserWithPermissionsDto> &users) {
    // QList equality compares element by element with UserWithPermissionsDto's operator==.
    if (users == m_users) {
        return; // the same list again keeps the view as it is, scroll position included
    }
    // Resetting the model makes attached views drop every index into the old list before it is
    // replaced.
    beginResetModel();
    m_users = users;
    endResetModel();
}

QString UsersTableModel::statusText(const UserWithPermissionsDto &user) {
    if (user.isRegistered) {
        return S::labelRegistered();
    }
    if (user.isInvited) {
        return S::labelInvited();
    }
    return S::labelUnknown();
}

QString UsersTableModel::nameText(const UserWithPermissionsDto &user) {
    const QString name = UsersProvider::displayName(user);
    // Example: name "Ann" with id "a@b" gives "Ann\na@b". When displayName returns the id itself,
    // it appears only once.
    return name == user.userId ? name : name + QLatin1Char('\n') + user.userId;
}

QString UsersTableModel::permissionsText(const UserWithPermissionsDto &user) {
    // Walks the offered permissions rather than the user's own list. The titles therefore follow
    // the form's order, and any held permission that is not offered is left out. A user with none
    // gets an empty string.
    QStringList titles;
    for (const QString &name : UsersProvider::offeredPermissions())
        if (user.permissions.contains(name))
            titles << UsersProvider::permissionTitle(name);
    return titles.join(QStringLiteral(", "));
}

int UsersTableModel::rowCount(const QModelIndex &parent) const {
    // The table is flat: a valid parent index has no children.
    return parent.isValid() ? 0 : int(m_users.size());
}

int UsersTableModel::columnCount(const QModelIndex &parent) const {
    return parent.isValid() ? 0 : ColumnCount;
}

QVariant UsersTableModel::data(const QModelIndex &index, int role) const {
    // The row check turns an index left over from a longer list into an empty value instead of
    // reading past the end.
    if (!index.isValid() || index.row() >= m_users.size()) {
        return {};
    }
    const UserWithPermissionsDto &user = m_users.at(index.row());
    switch (role) {
    case Qt::DisplayRole:
    case Qt::ToolTipRole:
        // A cell too narrow for its text shows the start and an ellipsis; the tooltip has it all.
        switch (index.column()) {
        case NameColumn:
            return nameText(user);
        case StatusColumn:
            return statusText(user);
        case PermissionsColumn:
            return permissionsText(user);
        default:
            // The Actions cell shows no text; only its tooltip names the action.
            return role == Qt::ToolTipRole ? QVariant(S::labelEditUser()) : QVariant();
        }
    case Qt::AccessibleTextRole:
        // Screen readers get the edit label for the button cell and the displayed text everywhere
        // else.
        return index.column() == ActionsColumn ? S::labelEditUser() : data(index, Qt::DisplayRole);
    case Qt::TextAlignmentRole:
        return QVariant::fromValue(Qt::AlignVCenter | Qt::AlignLeft);
    default:
        return {};
    }
}

QVariant UsersTableModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation != Qt::Horizontal) {
        return {};
    }
    if (role == Qt::DisplayRole) {
        switch (section) {
        case NameColumn:
            return S::labelName();
        case StatusColumn:
            return S::labelStatus();
        case PermissionsColumn:
            return S::labelPermissions();
        case ActionsColumn:
            return S::labelActions();
        default:
            return {};
        }
    }
    if (role == Qt::TextAlignmentRole) {
        return QVariant::fromValue(Qt::AlignVCenter | Qt::AlignLeft);
    }
    return {};
}

void UsersTableModel::retranslate() {
    // Every cell is announced as changed too, not just the headers, because status texts,
    // permission titles and the Actions tooltip also come from S. On an empty list this is
    // skipped, since index(-1, …) would be invalid.
    emit headerDataChanged(Qt::Horizontal, 0, ColumnCount - 1);
    if (!m_users.isEmpty()) {
        emit dataChanged(index(0, 0), index(int(m_users.size()) - 1, ColumnCount - 1));
    }
}

UsersTable::UsersTable(const QList<UserWithPermissionsDto> &users, EditCallback onEdit,
                       QWidget *parent)
    : QTableView(parent)
    , m_model(new UsersTableModel(this))
    , m_onEdit(std::move(onEdit)) {
    setObjectName(QStringLiteral("usersTable"));
    m_model->setUsers(users);
    setModel(m_model);
    // The delegate's click callback and Enter in keyPressEvent share requestEdit.
    setItemDelegate(new ActionsDelegate([this](int row) { requestEdit(row); }, this));
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setSelectionMode(QAbstractItemView::SingleSelection);
    // No cell ever opens an editor; the delegate's editorEvent still receives the mouse releases.
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setShowGrid(false);
    setWordWrap(false);
    setTextElideMode(Qt::ElideRight);
    setMouseTracking(true);
    setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    verticalHeader()->hide();
    // Fixed row heights: the view never measures its rows, however many there are.
    verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    verticalHeader()->setDefaultSectionSize(kRowHeight);
    QHeaderView *header = horizontalHeader();
    // Name (with the e-mail address) and permissions share the width; status takes what its
    // words need.
    header->setSectionResizeMode(UsersTableModel::NameColumn, QHeaderView::Stretch);
    header->setSectionResizeMode(UsersTableModel::StatusColumn, QHeaderView::ResizeToContents);
    header->setSectionResizeMode(UsersTableModel::PermissionsColumn, QHeaderView::Stretch);
    header->setSectionResizeMode(UsersTableModel::ActionsColumn, QHeaderView::ResizeToContents);
    header->setMinimumSectionSize(kActionsWidth);
    header->setHighlightSections(false);
    QFont bold = header->font();
    bold.setBold(true);
    header->setFont(bold);
}

void UsersTable::setUsers(const QList<UserWithPermissionsDto> &users) {
    m_model->setUsers(users);
}

QRect UsersTable::editButtonRect(int row) const {
    return editRectIn(visualRect(m_model->index(row, UsersTableModel::ActionsColumn)));
}

void UsersTable::requestEdit(int row) {
    // A row from a stale index, for example after the list shrank, is ignored, and so is every row
    // when no callback was given.
    if (row < 0 || row >= m_model->users().size() || !m_onEdit) {
        return;
    }
    // The user is copied by value into the lambda, so the callback keeps valid data even if
    // setUsers replaces the list while it runs.
    const UserWithPermissionsDto user = m_model->users().at(row);
    runGuarded([this, user] { m_onEdit(user); });
}

void UsersTable::changeEvent(QEvent *event) {
    if (event->type() == QEvent::LanguageChange) {
        m_model->retranslate();
    }
    QTableView::changeEvent(event);
}

void UsersTable::keyPressEvent(QKeyEvent *event) {
    // Enter on a row opens its form (also where the style does not activate items on Enter).
    if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) &&
        currentIndex().isValid()) {
        requestEdit(currentIndex().row());
        // Accepting and returning keeps QTableView's own Enter handling from also running.
        event->accept();
        return;
    }
    QTableView::keyPressEvent(event);
}
