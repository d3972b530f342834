/*
 * Builds and fills one card of the file list: a row of icon buttons, a stacked thumbnail (busy,
 * picture, error) and a grid of caption and value rows whose set is fixed by FileCardOptions when
 * the card is built. build() creates the widgets once, and the pointers of rows the options leave
 * out stay null, so every later method tests them first. bind() later fills the widgets from a
 * FileModel and its list index, with m_binding raised so that signals caused by the filling are
 * not reported back as user edits. User edits, button clicks and the Delete key go out through
 * Callbacks only while the card holds an index of 0 or more.
 */
#include "widgets/file_card.h"

#include "l10n/s.h"
#include "presentation/format_bytes.h"
#include "theme/app_icons.h"
#include "widgets/end_ellipsis_text.h"
#include "widgets/file_card_list.h"
#include "widgets/halvora_progress_indicator.h"
#include "widgets/rounded_combo_box.h"

#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QFontMetrics>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QStackedWidget>
#include <QStyle>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>

namespace {

// The values must follow the order of the addWidget calls on m_thumbnail in build(): the busy
// indicator first, the picture second, the error symbol third.
enum ThumbnailPage { kBusyPage, kImagePage, kErrorPage };

QLabel *plainLabel(QWidget *parent = nullptr) {
    auto *label = new QLabel(parent);
    label->setTextFormat(Qt::PlainText); // names and paths come from users and the server
    return label;
}

// A value beside its label: a single line that, when the card leaves it less room than its text
// needs, gives up its start ("...") and keeps the end, like the 20-character rule. The text itself
// is unchanged; only the drawing is cut, and the whole value is in the tooltip.
class FittedValue : public QLabel {
public:
    // The least room a value keeps in a narrow card; with the Ignored horizontal policy the grid
    // could otherwise squeeze it to nothing.
    static constexpr int kMinimumWidth = 80;

    FittedValue() {
        setTextFormat(Qt::PlainText); // names and paths come from users and the server
        // Ignored: the text's width never widens the row or the card, so the value takes whatever
        // column 1 has left and paintEvent cuts it to fit.
        setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
        setMinimumWidth(kMinimumWidth);
    }

protected:
    void paintEvent(QPaintEvent *) override {
        QPainter painter(this);
        const QRect room = contentsRect();
        // Eliding on the left keeps the end of the value, for example "…/reports/may.pdf", which
        // tells paths and names apart better than their shared beginnings.
        const QString shown = fontMetrics().elidedText(text(), Qt::ElideLeft, room.width());
        // The label's own alignment is kept; TextSingleLine keeps the cut text on one line.
        style()->drawItemText(&painter, room, int(alignment()) | Qt::TextSingleLine, palette(),
                              isEnabled(), shown, foregroundRole());
    }
    void resizeEvent(QResizeEvent *event) override {
        QLabel::resizeEvent(event);
        // Whether the drawn text is cut depends on the width, so the tooltip is decided again
        // after each resize.
        fitTooltip();
    }
    void changeEvent(QEvent *event) override {
        QLabel::changeEvent(event);
        // A new font changes the text's width, so the tooltip is decided again.
        if (event->type() == QEvent::FontChange)
            fitTooltip();
    }

public:
    // The tooltip holds the whole value whenever the line is cut (`full` is the value before
    // the 20-character rule).
    void setValue(const QString &shown, const QString &full) {
        // Stored before setText so that fitTooltip compares the new text with this value.
        m_full = full;
        setText(shown);
        fitTooltip();
    }

private:
    void fitTooltip() {
        // Cut either by the 20-character rule (the stored value differs from the text) or by the
        // drawing (the text is wider than the room); a short "a.txt" in a wide row gets no
        // tooltip.
        const bool cut =
            m_full != text() || fontMetrics().horizontalAdvance(text()) > contentsRect().width();
        // Names and paths come from users and the server: escaped, never rendered as markup.
        setToolTip(cut ? m_full.toHtmlEscaped() : QString());
    }

    QString m_full;
};

// Value rows are FittedValue labels, which setShortened recognises by their type.
FittedValue *valueLabel() {
    return new FittedValue;
}

// Applies the kTextLimit rule: a 25-character path shows its last 20 characters. A FittedValue
// decides its tooltip itself, since its drawing may cut it too; any other label gets the escaped
// whole value only when the text is longer than the limit.
void setShortened(QLabel *label, const QString &text) {
    if (auto *value = dynamic_cast<FittedValue *>(label)) {
        value->setValue(EndEllipsisText::shortened(text, FileCard::kTextLimit), text);
        return;
    }
    label->setText(EndEllipsisText::shortened(text, FileCard::kTextLimit));
    label->setToolTip(text.size() > FileCard::kTextLimit ? text.toHtmlEscaped() : QString());
}

// The symbol is tinted with the parent's WindowText colour, so `parent` must not be null;
// changeEvent tints it again when the palette changes.
QToolButton *iconButton(const QString &icon, const QString &tooltip, const QString &name,
                        QWidget *parent) {
    auto *button = new QToolButton(parent);
    button->setObjectName(name);
    button->setIcon(appIcon(icon, parent->palette().color(QPalette::WindowText), 20));
    button->setToolTip(tooltip);
    // The button shows only a symbol, so its tooltip also serves as the name read out by assistive
    // tools.
    button->setAccessibleName(tooltip);
    button->setAutoRaise(true);
    // StrongFocus lets Tab reach the button; focusChain lists it for the list's tab order.
    button->setFocusPolicy(Qt::StrongFocus);
    return button;
}

} // namespace

FileCard::FileCard(const FileCardOptions &options, Callbacks callbacks, QWidget *parent)
    : CardFrame(1, 12, parent)
    , m_options(options)
    , m_callbacks(std::move(callbacks)) {
    setObjectName(QStringLiteral("fileCard"));
    // ClickFocus: a click on the card's background focuses it, so keyPressEvent gets Delete, while
    // Tab passes over the card itself to its controls.
    setFocusPolicy(Qt::ClickFocus);
    build();
}

void FileCard::build() {
    auto *outer = new QVBoxLayout(this);
    // The contents sit the card's shadowMargin() plus 8 pixels from each edge.
    const int margin = shadowMargin() + 8;
    outer->setContentsMargins(margin, margin, margin, margin);
    outer->setSpacing(4);

    auto *top = new QHBoxLayout;
    // The stretch comes first so that the buttons line up at the right edge.
    top->addStretch();
    // Download and view appear only on read-only cards not told to hide them that belong to an
    // opened Nolt or show owner options.
    if (m_options.showsActions()) {
        m_download = iconButton(QStringLiteral("download"), S::labelDownload(),
                                QStringLiteral("fileDownloadButton"), this);
        m_view = iconButton(QStringLiteral("visibility"), S::labelViewInApp(),
                            QStringLiteral("fileViewButton"), this);
        // The callbacks receive the card, not a record: the list finds the record through the
        // card's index when the click arrives.
        connect(m_download, &QToolButton::clicked, this,
                [this] { m_callbacks.downloadRequested(this); });
        connect(m_view, &QToolButton::clicked, this, [this] { m_callbacks.viewRequested(this); });
        top->addWidget(m_download);
        top->addWidget(m_view);
    }
    if (m_options.allowDelete) {
        m_delete = iconButton(QStringLiteral("delete"), S::labelDelete(),
                              QStringLiteral("fileDeleteButton"), this);
        connect(m_delete, &QToolButton::clicked, this,
                [this] { m_callbacks.deleteRequested(this); });
        top->addWidget(m_delete);
    }
    outer->addLayout(top);

    auto *body = new QHBoxLayout;
    body->setSpacing(8);
    m_thumbnail = new QStackedWidget(this);
    m_thumbnail->setObjectName(QStringLiteral("fileThumbnail"));
    m_thumbnail->setFixedSize(kThumbnailSize, kThumbnailSize);
    // Page kBusyPage.
    m_thumbnail->addWidget(new HalvoraProgressIndicator(40));
    m_thumbnailImage = new QLabel;
    m_thumbnailImage->setAlignment(Qt::AlignCenter);
    // Page kImagePage; showThumbnail sets its pixmap.
    m_thumbnail->addWidget(m_thumbnailImage);
    auto *error = new QLabel;
    error->setObjectName(QStringLiteral("fileThumbnailError"));
    error->setAlignment(Qt::AlignCenter);
    // Page kErrorPage; its symbol has a fixed red colour and is not tinted again on a palette
    // change.
    error->setPixmap(appIcon(QStringLiteral("error"), QColor(0xD3, 0x2F, 0x2F), 48).pixmap(48));
    m_thumbnail->addWidget(error);
    body->addWidget(m_thumbnail, 0, Qt::AlignTop);

    m_rows = new QGridLayout;
    m_rows->setHorizontalSpacing(6);
    m_rows->setVerticalSpacing(4);
    m_rows->setColumnStretch(1, 1);
    if (m_options.readOnly) {
        m_nameText = valueLabel();
        m_nameText->setObjectName(QStringLiteral("fileName"));
        addRow(S::labelName(), m_nameText);
    } else {
        m_nameEdit = new QLineEdit;
        m_nameEdit->setMinimumWidth(60);
        m_nameEdit->setObjectName(QStringLiteral("fileNameField"));
        m_nameEdit->setAccessibleName(S::labelName());
        m_nameEdit->setPlaceholderText(S::labelName());
        connect(m_nameEdit, &QLineEdit::textEdited, this, [this](const QString &text) {
            // Typing on a card that is not bound (index -1) is not reported, and neither is
            // anything raised while bind() runs.
            if (m_index >= 0 && !m_binding)
                m_callbacks.nameEdited(this, text);
        });
        addRow(S::labelName(), m_nameEdit);
        m_nameError = plainLabel();
        m_nameError->setObjectName(QStringLiteral("fileNameError"));
        m_nameError->setWordWrap(true);
        m_nameError->setStyleSheet(QStringLiteral("color: #d32f2f;"));
        m_nameError->hide();
        // The error row has no caption: it sits in column 1 directly under the name field.
        m_rows->addWidget(m_nameError, m_rows->rowCount(), 1);
    }
    m_path = valueLabel();
    m_path->setObjectName(QStringLiteral("filePath"));
    addRow(S::labelFilePath(), m_path);
    m_size = valueLabel();
    m_size->setObjectName(QStringLiteral("fileSize"));
    addRow(S::labelSize(), m_size);

    if (m_options.showOwnerOptions) {
        if (m_options.readOnly) {
            m_whoCanSeeText = valueLabel();
            addRow(S::labelWhoCanSee(), m_whoCanSeeText);
            m_permitDownloadText = valueLabel();
            addRow(S::labelAllowExtraction(), m_permitDownloadText);
        } else {
            m_whoCanSee = new RoundedComboBox;
            m_whoCanSee->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
            m_whoCanSee->setMinimumContentsLength(6);
            m_whoCanSee->setObjectName(QStringLiteral("fileWhoCanSee"));
            m_whoCanSee->setAccessibleName(S::labelWhoCanSee());
            // The item order is relied on: index 0 stands for a custom audience and index 1 for
            // everyone, both in publicChosen below and in bind().
            m_whoCanSee->addItems({S::labelCustom(), S::labelEveryone()});
            // activated fires only for a choice made by the user, not for setCurrentIndex in
            // bind().
            connect(m_whoCanSee, &QComboBox::activated, this, [this](int choice) {
                if (m_index >= 0 && !m_binding)
                    m_callbacks.publicChosen(this, choice == 1);
            });
            addRow(S::labelWhoCanSee(), m_whoCanSee);
            m_permitDownload = new QCheckBox;
            m_permitDownload->setObjectName(QStringLiteral("filePermitDownload"));
            m_permitDownload->setAccessibleName(S::labelAllowExtraction());
            connect(m_permitDownload, &QCheckBox::toggled, this, [this](bool checked) {
                // toggled also fires for setChecked in bind(); m_binding keeps that from being
                // written back as a choice.
                if (m_index >= 0 && !m_binding)
                    m_callbacks.permitDownloadChosen(this, checked);
            });
            addRow(S::labelAllowExtraction(), m_permitDownload);
            // A fixed, checked and disabled box that only informs; Tab skips it. bind() shows or
            // hides it by whether the file supports a thumbnail.
            auto *generate = new QCheckBox;
            generate->setObjectName(QStringLiteral("fileGenerateThumbnail"));
            generate->setChecked(true);
            generate->setEnabled(false);
            generate->setFocusPolicy(Qt::NoFocus);
            QLabel *label = addRow(S::labelGeneratePreview(), generate);
            m_generateRow = generate;
            // The caption is kept on the box so that bind() can hide the caption together with it.
            generate->setProperty("rowLabel", QVariant::fromValue<QObject *>(label));
        }
    }
    body->addLayout(m_rows, 1);
    outer->addLayout(body);
    outer->addStretch();

    // Inside the card Tab goes name, audience, download permission, delete, as far as those exist;
    // focusChain gives the list the same order.
    if (m_nameEdit && m_whoCanSee)
        setTabOrder(m_nameEdit, m_whoCanSee);
    if (m_whoCanSee && m_permitDownload)
        setTabOrder(m_whoCanSee, m_permitDownload);
    if (m_permitDownload && m_delete)
        setTabOrder(m_permitDownload, m_delete);
}

// Puts a bold caption in column 0 and `value` in column 1 of the next free row, and returns the
// caption for callers that show or hide it with the value.
QLabel *FileCard::addRow(const QString &label, QWidget *value) {
    auto *title = plainLabel();
    title->setText(label + QLatin1Char(':'));
    // Long labels ("Permit download") wrap, so that the values keep their room in a card of
    // 200 to 400.
    title->setWordWrap(title->text().size() > 14);
    title->setMaximumWidth(110);
    // The label keeps its whole width ("Elérési út:"); the value beside it gives way instead.
    title->setSizePolicy(QSizePolicy::Minimum, QSizePolicy::Preferred);
    QFont bold = title->font();
    bold.setBold(true);
    title->setFont(bold);
    if (title->wordWrap()) {
        // A wrapped label gives way down to its longest word, so that the choice beside it keeps
        // its room in the narrowest card.
        int widest = 0;
        const QFontMetrics metrics(bold);
        for (const QString &word : title->text().split(QLatin1Char(' '), Qt::SkipEmptyParts))
            widest = std::max(widest, metrics.horizontalAdvance(word));
        // The floor is the widest word plus 2 pixels, capped at the 110 maximum: a 90-pixel word
        // gives 92, a 130-pixel word gives 110.
        title->setMinimumWidth(std::min(widest + 2, title->maximumWidth()));
    }
    const int row = m_rows->rowCount();
    m_rows->addWidget(title, row, 0, Qt::AlignLeft | Qt::AlignVCenter);
    m_rows->addWidget(value, row, 1);
    return title;
}

void FileCard::bind(const FileModel &record, qsizetype index) {
    const FileModel *file = &record;
    // The index is set before the widgets are filled, and m_binding stays raised until the end, so
    // no edit signal raised here reaches the callbacks.
    m_index = index;
    m_binding = true;
    if (m_nameEdit) {
        // Text already equal is not set again: after the user's own typing the list rebinds the
        // card, and setText would move the cursor to the end.
        if (m_nameEdit->text() != file->name)
            m_nameEdit->setText(file->name);
    } else {
        setShortened(m_nameText, file->name);
    }
    setShortened(m_path, file->folderPath);
    setShortened(m_size, formatBytes(file->size));
    if (m_whoCanSee)
        m_whoCanSee->setCurrentIndex(file->isPublic ? 1 : 0);
    if (m_whoCanSeeText)
        setShortened(m_whoCanSeeText, file->isPublic ? S::labelEveryone() : S::labelCustom());
    if (m_permitDownload)
        m_permitDownload->setChecked(file->allowExtraction);
    if (m_permitDownloadText)
        setShortened(m_permitDownloadText, file->allowExtraction ? S::labelYes() : S::labelNo());
    if (m_generateRow) {
        const bool supported = file->thumbnailSupported();
        m_generateRow->setVisible(supported);
        // The caption stored under "rowLabel" in build() is hidden or shown together with the box.
        if (auto *label =
                qobject_cast<QWidget *>(m_generateRow->property("rowLabel").value<QObject *>()))
            label->setVisible(supported);
    }
    if (m_download)
        m_download->setVisible(file->allowExtraction || m_options.showOwnerOptions);
    if (m_view) {
        const QString &mime = file->mimeType;
        // Only MIME types with these beginnings can be viewed: "image/png" or "application/pdf"
        // show the button, "application/zip" hides it.
        m_view->setVisible(mime.startsWith(QLatin1String("image")) ||
                           mime.startsWith(QLatin1String("text/plain")) ||
                           mime.startsWith(QLatin1String("application/pdf")));
    }
    // Still inside the binding, so the thumbnail shown always belongs to the record just bound.
    showThumbnail(record);
    m_binding = false;
}

void FileCard::showThumbnail(const FileModel &file) {
    switch (file.thumbnailStatus) {
    // A record with no thumbnail yet and one being made both show the busy indicator.
    case ThumbnailStatus::none:
    case ThumbnailStatus::pending:
        m_thumbnail->setCurrentIndex(kBusyPage);
        break;
    case ThumbnailStatus::generated:
        // Converted only when the picture changed: cards are bound again as the list scrolls.
        if (file.thumbnail.cacheKey() != m_shownThumbnail || !file.hasThumbnail()) {
            m_thumbnailImage->setPixmap(file.hasThumbnail() ? QPixmap::fromImage(file.thumbnail)
                                                            : QPixmap());
            m_shownThumbnail = file.hasThumbnail() ? file.thumbnail.cacheKey() : 0;
        }
        m_thumbnail->setCurrentIndex(kImagePage);
        break;
    case ThumbnailStatus::failed:
        m_thumbnail->setCurrentIndex(kErrorPage);
        break;
    }
}

void FileCard::setNameError(const QString &text) {
    // Read-only cards have no error label, so errors given to them are ignored.
    if (!m_nameError)
        return;
    m_nameError->setText(text);
    m_nameError->setVisible(!text.isEmpty());
}

QList<QWidget *> FileCard::focusChain() const {
    // The order is that of the tab order set in build(), with download and view before delete;
    // controls the options left out are skipped, and the list joins these chains card by card.
    QList<QWidget *> chain;
    for (QWidget *widget :
         {static_cast<QWidget *>(m_nameEdit), static_cast<QWidget *>(m_whoCanSee),
          static_cast<QWidget *>(m_permitDownload), static_cast<QWidget *>(m_download),
          static_cast<QWidget *>(m_view), static_cast<QWidget *>(m_delete)})
        if (widget)
            chain << widget;
    return chain;
}

void FileCard::changeEvent(QEvent *event) {
    CardFrame::changeEvent(event);
    // Only a palette change affects the tinted symbols; all other events only go to the base
    // class.
    if (event->type() != QEvent::PaletteChange)
        return;
    const QColor ink = palette().color(QPalette::WindowText);
    const std::pair<QToolButton *, const char *> buttons[] = {
        {m_download, "download"}, {m_view, "visibility"}, {m_delete, "delete"}};
    // Each existing action button gets its symbol again at 20 pixels in the new WindowText colour,
    // as iconButton made it.
    for (const auto &[button, icon] : buttons)
        if (button)
            button->setIcon(appIcon(QString::fromLatin1(icon), ink, 20));
}

void FileCard::keyPressEvent(QKeyEvent *event) {
    // The name field keeps Delete for its text; anywhere else on the card it removes the card.
    if (event->key() == Qt::Key_Delete && m_options.allowDelete && m_index >= 0) {
        m_callbacks.deleteRequested(this);
        return;
    }
    CardFrame::keyPressEvent(event);
}
