#pragma once

#include "models/file_model.h"

#include <QCoroTask>
#include <QList>
#include <QWidget>

#include <optional>

class FileCardList;
class FileListView;
class QPushButton;
class QStackedWidget;

// The contained files of an opened Nolt: as cards or as a compact list (the user's choice,
// remembered), with "Extract selected" (the list's selection) and "Extract all", which extract
// into a folder the user picks, each file under its folder path, as one job.
class NoltFilesPanel : public QWidget {
    Q_OBJECT
public:
    // Where the choice of view is kept: "list" or "cards".
    static constexpr const char *kViewPreference = "open_nolt_file_view";

    explicit NoltFilesPanel(QWidget *parent = nullptr);

    FileCardList *cards() const { return m_cards; }
    FileListView *list() const { return m_list; }
    bool showsList() const;
    void showList(bool list);

    // The Nolt the files belong to; its creator may extract files whose extraction is not
    // permitted to others.
    void setNolt(const QString &noltId, const std::optional<QString> &noltPath,
                 const QString &noltName, bool mayExtractAll);
    // The records to show (not owned), as FileCardList::setFiles takes them.
    void setFiles(QList<FileModel> *files);
    // Shows the caller's list as it is now.
    void refresh();

    // Asks for a folder and starts the extraction job of `files` into it.
    QCoro::Task<> extractFiles(QList<FileModel> files);

protected:
    void changeEvent(QEvent *event) override;

private:
    void retranslate();
    void updateActions();
    void syncList();

    QPushButton *m_cardsButton = nullptr;
    QPushButton *m_listButton = nullptr;
    QPushButton *m_extractSelected = nullptr;
    QPushButton *m_extractAll = nullptr;
    QStackedWidget *m_stack = nullptr;
    FileCardList *m_cards = nullptr;
    FileListView *m_list = nullptr;
    QList<FileModel> *m_files = nullptr;
    QList<quint64> m_listed; // entry ids the list shows
    QString m_noltId;
    std::optional<QString> m_noltPath;
    QString m_noltName;
    bool m_mayExtractAll = false;
};
