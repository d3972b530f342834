#pragma once

#include "models/file_model.h"
#include "widgets/card_frame.h"

#include <QString>

#include <functional>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QStackedWidget;
class QToolButton;
class QWidget;

// What the file cards show and allow; the callers' settings (see FileCardList).
struct FileCardOptions {
    bool readOnly = false;         // names and options shown as text
    bool isOpenedNolt = false;     // the files of an opened Nolt
    bool showOwnerOptions = false; // visibility and download rows; download always offered
    bool allowDelete = false;      // a delete button per card
    bool hideActions = false;      // no download or view buttons

    // The download and view buttons are shown at all.
    bool showsActions() const {
        return readOnly && !hideActions && (isOpenedNolt || showOwnerOptions);
    }
    bool operator==(const FileCardOptions &) const = default;
};

// One card of the file card list, bound in turn to whichever record is on screen at its place
// (the list reuses cards as it scrolls). It keeps only the index of its record and hands every
// edit to the list, which writes it into the record; names and paths are shown as plain text.
class FileCard : public CardFrame {
    Q_OBJECT
public:
    struct Callbacks {
        std::function<void(FileCard *, const QString &)> nameEdited;
        std::function<void(FileCard *, bool)> publicChosen;
        std::function<void(FileCard *, bool)> permitDownloadChosen;
        std::function<void(FileCard *)> deleteRequested;
        std::function<void(FileCard *)> downloadRequested;
        std::function<void(FileCard *)> viewRequested;
    };

    FileCard(const FileCardOptions &options, Callbacks callbacks, QWidget *parent = nullptr);

    // Shows `file`, the record at `index` of the list (-1: none).
    void bind(const FileModel &file, qsizetype index);
    void unbind() { m_index = -1; }
    qsizetype index() const { return m_index; }
    // Shows the thumbnail state of `file`.
    void showThumbnail(const FileModel &file);
    // The error text under the name field (empty hides it).
    void setNameError(const QString &text);

    // The controls that Tab walks through, in order.
    QList<QWidget *> focusChain() const;

    static constexpr int kThumbnailSize = 128;
    static constexpr int kTextLimit = 20; // longer values keep their last 20 characters

protected:
    void keyPressEvent(QKeyEvent *event) override;
    // The action symbols are drawn again in the theme's colours.
    void changeEvent(QEvent *event) override;

private:
    void build();
    QLabel *addRow(const QString &label, QWidget *value);

    FileCardOptions m_options;
    Callbacks m_callbacks;
    qsizetype m_index = -1;
    bool m_binding = false;
    qint64 m_shownThumbnail = 0; // the cache key of the picture on show, 0 for none

    QStackedWidget *m_thumbnail = nullptr;
    QLabel *m_thumbnailImage = nullptr;
    QLineEdit *m_nameEdit = nullptr;
    QLabel *m_nameText = nullptr;
    QLabel *m_nameError = nullptr;
    QLabel *m_path = nullptr;
    QLabel *m_size = nullptr;
    QComboBox *m_whoCanSee = nullptr;
    QLabel *m_whoCanSeeText = nullptr;
    QCheckBox *m_permitDownload = nullptr;
    QLabel *m_permitDownloadText = nullptr;
    QWidget *m_generateRow = nullptr;
    QToolButton *m_download = nullptr;
    QToolButton *m_view = nullptr;
    QToolButton *m_delete = nullptr;
    class QGridLayout *m_rows = nullptr;
};
