/*
 * Shows a Nolt's file records through a four-column table model, a sort proxy and a tree view. The
 * model supplies display texts, sort keys under SortRole and translated column titles. The view
 * sorts on SortRole and maps proxy rows back to model rows for selections and double clicks. It
 * also re-emits selection changes so that owners can update their actions.
 */
#include "screens/open_nolt/file_list_view.h"

#include "l10n/s.h"
#include "presentation/format_bytes.h"

#include <QEvent>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QSortFilterProxyModel>

// A full reset rather than row inserts, so the proxy and the view rebuild from scratch, which also
// drops the selection.
void FileListModel::setFiles(const QList<FileModel> &files) {
    beginResetModel();
    m_files = files;
    endResetModel();
}

int FileListModel::rowCount(const QModelIndex &parent) const {
    // A flat table: only the invisible root has children.
    return parent.isValid() ? 0 : int(m_files.size());
}

int FileListModel::columnCount(const QModelIndex &parent) const {
    return parent.isValid() ? 0 : columnCount_;
}

// An out-of-range row, or a role or column not handled below, gets an empty QVariant.
QVariant FileListModel::data(const QModelIndex &index, int role) const {
    if (!index.isValid() || index.row() >= m_files.size())
        return {};
    const FileModel &file = m_files.at(index.row());
    if (role == Qt::DisplayRole || role == Qt::ToolTipRole) {
        switch (index.column()) {
        case nameColumn:
            return file.name;
        case folderColumn:
            return file.folderPath;
        case sizeColumn:
            return formatBytes(file.size);
        case typeColumn:
            return file.mimeType;
        }
    }
    // Sort keys differ from the shown text: sizes compare by byte count rather than by their
    // formatted text, and texts compare lowercased, so "Zeta" and "alpha" sort as alpha, Zeta.
    if (role == SortRole) {
        switch (index.column()) {
        case nameColumn:
            return file.name.toLower();
        case folderColumn:
            return file.folderPath.toLower();
        case sizeColumn:
            return file.size;
        case typeColumn:
            return file.mimeType.toLower();
        }
    }
    if (role == Qt::TextAlignmentRole && index.column() == sizeColumn)
        return int(Qt::AlignRight | Qt::AlignVCenter);
    return {};
}

QVariant FileListModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole)
        return {};
    switch (section) {
    case nameColumn:
        return S::labelName();
    case folderColumn:
        return S::labelFolder();
    case sizeColumn:
        return S::labelSize();
    case typeColumn:
        return S::labelType();
    }
    return {};
}

void FileListModel::retranslate() {
    // Column titles are read from headerData on demand, so announcing a change over all sections
    // makes the header fetch them in the new language.
    emit headerDataChanged(Qt::Horizontal, 0, columnCount_ - 1);
}

FileListView::FileListView(QWidget *parent)
    : QTreeView(parent)
    , m_model(new FileListModel(this))
    , m_sorted(new QSortFilterProxyModel(this)) {
    setObjectName(QStringLiteral("openNoltFileList"));
    m_sorted->setSourceModel(m_model);
    // Clicking a column title sorts by this role, not by the displayed text.
    m_sorted->setSortRole(FileListModel::SortRole);
    setModel(m_sorted);
    setRootIsDecorated(false);
    setUniformRowHeights(true);
    setAlternatingRowColors(true);
    setSelectionMode(QAbstractItemView::ExtendedSelection);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setSortingEnabled(true);
    // The list opens sorted by folder, ascending.
    sortByColumn(FileListModel::folderColumn, Qt::AscendingOrder);
    // The name column takes the spare width and the size column fits its contents. Folder and type
    // start at fixed widths that the user can drag.
    header()->setStretchLastSection(false);
    header()->setSectionResizeMode(FileListModel::nameColumn, QHeaderView::Stretch);
    header()->setSectionResizeMode(FileListModel::folderColumn, QHeaderView::Interactive);
    header()->setSectionResizeMode(FileListModel::sizeColumn, QHeaderView::ResizeToContents);
    header()->setSectionResizeMode(FileListModel::typeColumn, QHeaderView::Interactive);
    header()->resizeSection(FileListModel::folderColumn, 110);
    header()->resizeSection(FileListModel::typeColumn, 120);
    connect(selectionModel(), &QItemSelectionModel::selectionChanged, this,
            &FileListView::selectionChanged_);
    // The clicked index belongs to the proxy, so it is mapped to the source row before m_files is
    // indexed.
    connect(this, &QAbstractItemView::doubleClicked, this, [this](const QModelIndex &index) {
        const QModelIndex source = m_sorted->mapToSource(index);
        if (source.isValid())
            emit viewRequested(m_model->files().at(source.row()));
    });
}

void FileListView::setFiles(const QList<FileModel> &files) {
    m_model->setFiles(files);
    // Sent after every new file list, so listeners recompute their state even though the reset
    // replaced the rows.
    emit selectionChanged_();
}

QList<FileModel> FileListView::selectedFiles() const {
    // Selected proxy rows are sorted to follow the displayed order, then each is mapped back to
    // its model row. For example, selecting proxy rows 3 and 0 returns the records shown first and
    // fourth, in that order.
    QList<int> rows;
    for (const QModelIndex &index : selectionModel()->selectedRows())
        rows.append(index.row());
    std::sort(rows.begin(), rows.end());
    QList<FileModel> files;
    for (int row : rows) {
        const QModelIndex source = m_sorted->mapToSource(m_sorted->index(row, 0));
        files.append(m_model->files().at(source.row()));
    }
    return files;
}

void FileListView::changeEvent(QEvent *event) {
    // Only the header depends on the language; the cell texts come from the records.
    if (event->type() == QEvent::LanguageChange)
        m_model->retranslate();
    QTreeView::changeEvent(event);
}
