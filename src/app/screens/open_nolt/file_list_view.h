#pragma once

#include "models/file_model.h"

#include <QAbstractTableModel>
#include <QList>
#include <QTreeView>

class QSortFilterProxyModel;

// The files of an opened Nolt as rows: name, folder, size and type.
class FileListModel : public QAbstractTableModel {
    Q_OBJECT
public:
    enum Column { nameColumn, folderColumn, sizeColumn, typeColumn, columnCount_ };
    // The value a column sorts by (sizes as numbers, texts without regard to case).
    static constexpr int SortRole = Qt::UserRole + 1;

    using QAbstractTableModel::QAbstractTableModel;

    void setFiles(const QList<FileModel> &files);
    const QList<FileModel> &files() const { return m_files; }

    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

    // Asks the view to read the column titles again (a new language).
    void retranslate();

private:
    QList<FileModel> m_files;
};

// The compact view of an opened Nolt's files beside the cards: one row a file, sortable by any
// column (a click on its title), with several rows selectable at once. A double click asks to
// view the file.
class FileListView : public QTreeView {
    Q_OBJECT
public:
    explicit FileListView(QWidget *parent = nullptr);

    void setFiles(const QList<FileModel> &files);
    // The files of the selected rows, in the order shown.
    QList<FileModel> selectedFiles() const;
    FileListModel *fileModel() const { return m_model; }

signals:
    void selectionChanged_();
    void viewRequested(const FileModel &file);

protected:
    void changeEvent(QEvent *event) override;

private:
    FileListModel *m_model;
    QSortFilterProxyModel *m_sorted;
};
