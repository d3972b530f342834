/*
 * Shows one Nolt record as a card: a column of caption and value labels above a row of action
 * buttons, with click handlers that run the record's download, upload, edit, certificate, reports
 * and delete flows. The constructor builds the labels once and then calls setRecord, the same path
 * a reused card takes. setRecord fills the labels and calls setContext, which asks rowFor which
 * actions apply and rebuilds the row only when that list changes. actionButton makes each kind of
 * button once, and connectAction wires it to a flow that reads m_record when clicked. The
 * description is broken into lines again on every resize.
 */
#include "widgets/nolt_card.h"

#include "l10n/s.h"
#include "platform/dialogs.h"
#include "presentation/format_bytes.h"
#include "shell/guarded_zone.h"
#include "theme/app_icons.h"
#include "widgets/elided_label.h"

#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QPainter>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// The inner margin is added to the frame's shadow margin in the constructor, and kDescriptionLines
// caps both the lines shortDescription returns and the description label's fixed height.
constexpr int kInnerMargin = 12;
constexpr int kTitlePixels = 18;
constexpr int kTextPixels = 14;
constexpr int kDescriptionLines = 3;
constexpr int kIconSize = 22;

// Takes the font by value and returns the changed copy, so every label starts from the card's base
// font and only its pixel size and weight differ.
QFont pixelFont(QFont font, int pixels, bool bold) {
    font.setPixelSize(pixels);
    font.setBold(bold);
    return font;
}

// The shared config and the record are parameters held in the coroutine frame, so the flow keeps
// them for as long as the download task runs.
QCoro::Task<> downloadFlow(std::shared_ptr<const NoltCardListConfig> config, GetNoltDto record) {
    QCoro::Task<> task = config->onDownload(record.noltId, record.name);
    co_await std::move(task);
}

// With no Dialogs instance nothing happens, and an empty path from the file picker ends the flow
// without uploading.
QCoro::Task<> uploadFlow(std::shared_ptr<const NoltCardListConfig> config, GetNoltDto record) {
    Dialogs *dialogs = Dialogs::instance();
    if (!dialogs)
        co_return;
    const QString title = S::labelUpload();
    const QString extension = QStringLiteral("nolt");
    const std::optional<QString> path = co_await dialogs->pickFile(title, extension);
    if (!path)
        co_return; // cancelled
    QCoro::Task<> task = config->onUpload(record.noltId, *path, record.hash, record.name);
    co_await std::move(task);
}

// The record is reloaded only after the pushed edit page's task completes, so the card sees
// whatever the page saved.
QCoro::Task<> editFlow(std::shared_ptr<const NoltCardListConfig> config, QString noltId) {
    QWidget *page = config->makeEditPage(noltId);
    const std::function<QString()> title = &S::labelEditNolt;
    QCoro::Task<> pushed = config->pushPage(page, title);
    co_await std::move(pushed);
    QCoro::Task<> reload = config->onReload(noltId);
    co_await std::move(reload);
}

QCoro::Task<> reportsFlow(std::shared_ptr<const NoltCardListConfig> config, QString noltId) {
    QWidget *page = config->makeReportsPage(noltId);
    const std::function<QString()> title = &S::labelNoltReports;
    QCoro::Task<> pushed = config->pushPage(page, title);
    co_await std::move(pushed);
}

QCoro::Task<> certificateFlow(std::shared_ptr<const NoltCardListConfig> config, GetNoltDto record) {
    QCoro::Task<> task = config->onCertificate(record);
    co_await std::move(task);
}

// The confirm dialog's answer decides everything: "no" does nothing, and "yes" starts onDelete
// under runGuarded and ends this flow at once.
QCoro::Task<> deleteFlow(std::shared_ptr<const NoltCardListConfig> config, QString noltId) {
    Dialogs *dialogs = Dialogs::instance();
    if (!dialogs)
        co_return;
    const QString title = S::labelconfirmDeleteTitle();
    const QString text = S::labelconfirmDeleteNoltMessage();
    const QString yes = S::labelYes();
    const QString no = S::labelNo();
    const bool confirmed = co_await dialogs->confirm(title, text, yes, no);
    if (confirmed)
        runGuarded(config->onDelete(noltId)); // the list does not wait for it
}

} // namespace

NoltCard::NoltCard(GetNoltDto record, std::shared_ptr<const NoltCardListConfig> config,
                   const NoltCardContext &context, QWidget *parent)
    : CardFrame(4, 12, parent)
    , m_config(std::move(config)) {
    setObjectName(QStringLiteral("noltCard"));
    setFocusPolicy(Qt::StrongFocus);

    auto *column = new QVBoxLayout(this);
    // The shadow margin is included so the content sits inside the drawn card, the same inset
    // paintEvent uses for the focus ring.
    const int inset = kInnerMargin + shadowMargin();
    column->setContentsMargins(inset, inset, inset, inset);
    column->setSpacing(0);
    const QFont base = font();

    m_name = new ElidedLabel(QString(), this);
    m_name->setObjectName(QStringLiteral("noltCardName"));
    m_name->setFont(pixelFont(base, kTitlePixels, true));
    column->addWidget(m_name);
    column->addSpacing(8);

    // Adds a bold caption, a 4 px gap, then the value widget; a gapAfter of zero or less adds no
    // space after it.
    const auto addPair = [&](const QString &label, QWidget *value, int gapAfter) {
        auto *caption = new ElidedLabel(label, this);
        caption->setFont(pixelFont(base, kTextPixels, true));
        column->addWidget(caption);
        column->addSpacing(4);
        column->addWidget(value);
        if (gapAfter > 0)
            column->addSpacing(gapAfter);
    };
    // Makes an empty, non-bold eliding value label; setRecord fills in its text.
    const auto plain = [&](const char *objectName) {
        auto *label = new ElidedLabel(QString(), this);
        label->setObjectName(QString::fromLatin1(objectName));
        label->setFont(pixelFont(base, kTextPixels, false));
        return label;
    };

    m_description = new QLabel(this);
    m_description->setObjectName(QStringLiteral("noltCardDescription"));
    m_description->setTextFormat(Qt::PlainText);
    // Broken into its lines here (shortDescription), so the label adds no breaks of its own.
    m_description->setWordWrap(false);
    m_description->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    m_description->setFont(pixelFont(base, kTextPixels, false));
    // The height the lines take when drawn, descenders of the last one included.
    const QString sampleLines =
        QStringList(kDescriptionLines, QStringLiteral("\u00c1gjy")).join('\n');
    m_description->setFixedHeight(
        m_description->fontMetrics()
            .boundingRect(QRect(0, 0, 1000, 1000), Qt::AlignLeft | Qt::AlignTop, sampleLines)
            .height() +
        2);
    // An ignored horizontal policy keeps the description's text from widening the card: the layout
    // gives the width, and showDescription fits the lines to it.
    m_description->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
    addPair(S::labelDescription(), m_description, 4);
    m_author = plain("noltCardAuthor");
    addPair(S::labelAuthor(), m_author, 4);
    m_creationDate = plain("noltCardCreationDate");
    addPair(S::noltCreationDateLabel(), m_creationDate, 8);
    m_size = plain("noltCardSize");
    addPair(S::labelSize(), m_size, 4);
    m_objectCount = plain("noltCardObjectCount");
    addPair(S::labelNumberOfObjects(), m_objectCount, 8);

    auto *row = new QWidget(this);
    row->setObjectName(QStringLiteral("noltCardActions"));
    row->setFixedHeight(kIconSize + 12);
    m_actions = new QHBoxLayout(row);
    m_actions->setContentsMargins(0, 0, 0, 0);
    m_actions->setSpacing(2);
    column->addWidget(row);
    // The first record goes through setRecord too, so a new card and a reused card are filled in
    // the same way.
    setRecord(std::move(record), context);
}

// setContext comes last because rowFor reads the new record's id and hosting. The tooltip is
// escaped so the description shows as typed even when it looks like markup.
void NoltCard::setRecord(GetNoltDto record, const NoltCardContext &context) {
    m_record = std::move(record);
    setProperty("noltId", m_record.noltId);
    setAccessibleName(m_record.name);
    setAccessibleDescription(m_record.description);
    static_cast<ElidedLabel *>(m_name)->setFullText(m_record.name);
    m_description->setToolTip(m_record.description.toHtmlEscaped());
    showDescription();
    static_cast<ElidedLabel *>(m_author)->setFullText(m_record.createdBy);
    static_cast<ElidedLabel *>(m_creationDate)
        ->setFullText(m_record.creationTimestamp.toString(QStringLiteral("yyyy-MM-dd HH:mm")));
    static_cast<ElidedLabel *>(m_size)->setFullText(formatBytes(m_record.objectSize));
    static_cast<ElidedLabel *>(m_objectCount)->setFullText(QString::number(m_record.objectCount));
    setContext(context);
}

// A width of zero or less, as before the first layout, returns the text unbroken. Newlines are
// flattened first. Each line adds character advances until the next one would pass the width.
// Worked example, one unit per character and width 10, with "aaaa bbbb cccc dddd eeee ffff gggg":
// the lines are "aaaa bbbb " and "cccc dddd ". The third line takes the ten characters that fit,
// "eeee ffff ", not breaking at a space. It then gets "gggg" added back and is elided to the
// width.
QString NoltCard::shortDescription(const QString &text, const QFontMetrics &metrics, int width) {
    if (width <= 0)
        return text;
    QString flat = text;
    flat.replace(QLatin1Char('\n'), QLatin1Char(' '));
    QStringList lines;
    qsizetype from = 0;
    while (from < flat.size() && lines.size() < kDescriptionLines) {
        // The longest run that fits, broken after a space when there is one, else anywhere.
        qsizetype end = from;
        qsizetype lastSpace = -1;
        int used = 0;
        while (end < flat.size()) {
            used += metrics.horizontalAdvance(flat.at(end));
            if (used > width)
                break;
            if (flat.at(end).isSpace())
                lastSpace = end;
            ++end;
        }
        // Only lines before the last are broken after a space, and a space in a run's first
        // position is ignored so no line is only a space. The last line is left full because it is
        // elided.
        if (end < flat.size() && lastSpace > from && lines.size() < kDescriptionLines - 1)
            end = lastSpace + 1;
        // When even one character is wider than the width, one character is taken anyway, so the
        // loop always moves forward.
        if (end == from)
            end = from + 1;
        lines << flat.mid(from, end - from);
        from = end;
    }
    // Text left over is joined to the last line, up to 200 more characters, so elidedText has
    // enough to fill the width and end in an ellipsis.
    if (from < flat.size() && !lines.isEmpty()) {
        const QString last = lines.takeLast() + flat.mid(from, 200);
        lines << metrics.elidedText(last, Qt::ElideRight, width);
    }
    return lines.join(QLatin1Char('\n'));
}

void NoltCard::resizeEvent(QResizeEvent *event) {
    CardFrame::resizeEvent(event);
    showDescription();
}

// Called from setRecord and from every resize, because the line breaks depend on the label's
// current width.
void NoltCard::showDescription() {
    // A little room to spare: shaped text can be a pixel or two wider than its letters' sum.
    m_description->setText(shortDescription(m_record.description, m_description->fontMetrics(),
                                            m_description->width() - 4));
}

QColor NoltCard::iconColor() const {
    return palette().color(QPalette::WindowText);
}

// The order of the checks is the order of the row. A pending index adds no open entry. A pending
// gate adds neither download nor upload, and a failed gate puts error icons where those buttons
// would be. Upload also needs an isUploading callback that reports no upload running for this id.
QList<NoltCard::Action> NoltCard::rowFor(const NoltCardContext &context) const {
    const auto &config = *m_config;
    QList<Action> row;
    if (context.index == NoltCardContext::State::Failed)
        row << Action::OpenError;
    else if (context.index == NoltCardContext::State::Ready)
        row << (context.localPaths.contains(m_record.noltId) ? Action::Open : Action::OpenInert);
    if (context.gate != NoltCardContext::State::Pending) {
        const bool failed = context.gate == NoltCardContext::State::Failed;
        if (failed)
            row << Action::DownloadError;
        else if (context.transfersAllowed && m_record.isHosted && config.onDownload)
            row << Action::Download;
        if (config.showUpload) {
            if (failed)
                row << Action::UploadError;
            else if (context.transfersAllowed && !m_record.isHosted && config.onUpload &&
                     config.isUploading && !config.isUploading(m_record.noltId))
                row << Action::Upload;
        }
    }
    if (config.showEdit && config.pushPage && config.makeEditPage)
        row << Action::Edit;
    if (config.showCertificate && config.onCertificate)
        row << Action::Certificate;
    if (config.showReports && config.pushPage && config.makeReportsPage)
        row << Action::Reports;
    if (config.showDelete && config.onDelete)
        row << Action::Delete;
    return row;
}

// The open path is refreshed even when the row stays as it is, so Open uses the latest local path.
void NoltCard::setContext(const NoltCardContext &context) {
    m_openPath = context.localPaths.value(m_record.noltId);
    const QList<Action> row = rowFor(context);
    // The buttons act on the record the card shows when they are pressed, so a row of the same
    // shape is kept as it is.
    if (m_built && row == m_row)
        return;
    m_built = true;
    m_row = row;
    // Each kind of button is made once per card and kept: one out of the row is hidden and
    // nameless, so that only the row's buttons are found by their names.
    while (QLayoutItem *item = m_actions->takeAt(0)) {
        if (QWidget *widget = item->widget()) {
            widget->hide();
            if (qobject_cast<QToolButton *>(widget)) {
                widget->setObjectName(QString());
            } else {
                // Error labels and icons are deleted because each build makes them again; only
                // tool buttons are kept in m_buttons.
                widget->setParent(nullptr);
                widget->deleteLater();
            }
        }
        // Deleting the layout item does not delete its widget; the stretch spacer from the last
        // build goes here too.
        delete item;
    }
    // Cleared so Enter and Delete cannot click a hidden button from the previous row; the switch
    // below sets them again when the row has them.
    m_openButton = nullptr;
    m_deleteButton = nullptr;
    // The stretch goes first, so every action after it sits at the right end.
    m_actions->addStretch();
    const auto errorIcon = [this](const char *objectName) {
        auto *icon = new QLabel(m_actions->parentWidget());
        icon->setObjectName(QString::fromLatin1(objectName));
        icon->setPixmap(appIcon(QStringLiteral("error"), QColor(0xB3, 0x26, 0x1E), kIconSize)
                            .pixmap(kIconSize, kIconSize));
        icon->setToolTip(S::labelErrorGeneric());
        icon->setAccessibleName(S::labelErrorGeneric());
        m_actions->addWidget(icon);
        icon->show();
    };
    for (const Action action : row) {
        switch (action) {
        case Action::OpenError: {
            auto *error =
                new QLabel(QStringLiteral("Error loading local NOLTs"), m_actions->parentWidget());
            error->setObjectName(QStringLiteral("noltOpenError"));
            m_actions->addWidget(error);
            error->show();
            break;
        }
        case Action::OpenInert:
        case Action::Open:
            m_openButton = actionButton(action);
            break;
        case Action::DownloadError:
            errorIcon("noltDownloadError");
            break;
        case Action::UploadError:
            errorIcon("noltUploadError");
            break;
        case Action::Delete:
            m_deleteButton = actionButton(action);
            break;
        default:
            actionButton(action);
            break;
        }
    }
}

QToolButton *NoltCard::actionButton(Action action) {
    struct Look {
        const char *objectName;
        const char *icon;
        QString (*tip)();
    };
    static const auto noTip = [] {
        return QString();
    };
    const auto look = [&]() -> Look {
        switch (action) {
        case Action::OpenInert:
            return {"noltOpenButton", "", noTip};
        case Action::Open:
            return {"noltOpenButton", "open", &S::listItemOpenNolt};
        case Action::Download:
            return {"noltDownloadButton", "download", &S::labelDownload};
        case Action::Upload:
            return {"noltUploadButton", "upload", &S::labelUpload};
        case Action::Edit:
            return {"noltEditButton", "edit", &S::labelEditNolt};
        case Action::Certificate:
            return {"noltCertificateButton", "certificate", &S::labelCertificate};
        case Action::Reports:
            return {"noltReportsButton", "reports", &S::labelNoltReports};
        default:
            return {"noltDeleteButton", "delete", &S::labelDeleteNolt};
        }
    }();
    // A reference into m_buttons indexed by the action's value, so the new button is stored there
    // and found again on later rebuilds.
    QToolButton *&button = m_buttons[int(action)];
    if (!button) {
        button = new QToolButton(m_actions->parentWidget());
        button->setAutoRaise(true);
        button->setIconSize(QSize(kIconSize, kIconSize));
        const QString icon = QString::fromLatin1(look.icon);
        // The inert open button has an empty icon name and so no icon.
        if (!icon.isEmpty())
            button->setIcon(appIcon(icon, iconColor(), kIconSize));
        const QString tip = look.tip();
        button->setToolTip(tip);
        button->setAccessibleName(tip);
        button->setFocusPolicy(Qt::StrongFocus);
        if (action == Action::OpenInert) {
            // Never opened here: an inert button keeps the row's shape.
            button->setEnabled(false);
            button->setFocusPolicy(Qt::NoFocus);
            button->setAccessibleName(S::listItemOpenNolt());
        }
        // Connected only when the button is made, so a rebuilt row never connects a click twice.
        connectAction(action, button);
    }
    // The name is set on each use because setContext clears the names of buttons it takes out of
    // the row.
    button->setObjectName(QString::fromLatin1(look.objectName));
    m_actions->addWidget(button);
    button->show();
    return button;
}

// The handlers read m_record and m_openPath when clicked, not when connected, so a reused card
// acts on the record it shows then. Using the card as the connection context drops the connections
// with the card. Inert and error entries get no handler.
void NoltCard::connectAction(Action action, QToolButton *button) {
    const auto config = m_config;
    const auto run = [this, button](auto flow) {
        connect(button, &QToolButton::clicked, this, flow);
    };
    switch (action) {
    case Action::Open:
        run([this, config] {
            if (config->onOpen && !m_openPath.isEmpty())
                config->onOpen(m_openPath);
        });
        break;
    case Action::Download:
        run([this, config] { runGuarded(downloadFlow(config, m_record)); });
        break;
    case Action::Upload:
        run([this, config] { runGuarded(uploadFlow(config, m_record)); });
        break;
    case Action::Edit:
        run([this, config] { runGuarded(editFlow(config, m_record.noltId)); });
        break;
    case Action::Certificate:
        run([this, config] { runGuarded(certificateFlow(config, m_record)); });
        break;
    case Action::Reports:
        run([this, config] { runGuarded(reportsFlow(config, m_record.noltId)); });
        break;
    case Action::Delete:
        run([this, config] { runGuarded(deleteFlow(config, m_record.noltId)); });
        break;
    default:
        break;
    }
}

// Only tool buttons are listed, so the stretch, the error labels and the error icons are skipped;
// an item with no widget casts to null.
QList<QToolButton *> NoltCard::actions() const {
    QList<QToolButton *> buttons;
    for (int i = 0; i < m_actions->count(); ++i)
        if (auto *button = qobject_cast<QToolButton *>(m_actions->itemAt(i)->widget()))
            buttons << button;
    return buttons;
}

void NoltCard::keyPressEvent(QKeyEvent *event) {
    // Enter is ignored while the open button is disabled, which is always the case for the inert
    // one.
    if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) && m_openButton &&
        m_openButton->isEnabled()) {
        m_openButton->click();
        return;
    }
    // Delete clicks the button, so the confirmation flow still runs before anything is deleted.
    if (event->key() == Qt::Key_Delete && m_deleteButton) {
        m_deleteButton->click();
        return;
    }
    if (event->matches(QKeySequence::Copy)) {
        copyToClipboard(m_record.noltId);
        return;
    }
    CardFrame::keyPressEvent(event);
}

void NoltCard::copyToClipboard(const QString &text) {
    QApplication::clipboard()->setText(text);
}

void NoltCard::contextMenuEvent(QContextMenuEvent *event) {
    QMenu menu(this);
    menu.setObjectName(QStringLiteral("noltCardMenu"));
    // The id and digest are copied when the menu opens, and each menu action copies one of them to
    // the clipboard.
    const QString id = m_record.noltId;
    const QString hash = m_record.hash;
    menu.addAction(appIcon(QStringLiteral("copy"), iconColor(), 16), S::labelCopyId(), this,
                   [this, id] { copyToClipboard(id); });
    menu.addAction(appIcon(QStringLiteral("copy"), iconColor(), 16), S::labelCopyDigest(), this,
                   [this, hash] { copyToClipboard(hash); });
    menu.exec(event->globalPos());
}

void NoltCard::focusInEvent(QFocusEvent *event) {
    CardFrame::focusInEvent(event);
    // Repaints so paintEvent adds the focus ring; focusOutEvent repaints the same way to remove
    // it.
    update();
}

void NoltCard::focusOutEvent(QFocusEvent *event) {
    CardFrame::focusOutEvent(event);
    update();
}

void NoltCard::paintEvent(QPaintEvent *event) {
    CardFrame::paintEvent(event);
    if (!hasFocus())
        return;
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(palette().color(QPalette::Highlight), 2));
    const int margin = shadowMargin();
    // The ring is inset by the shadow margin so it follows the card's edge rather than the
    // widget's.
    painter.drawRoundedRect(QRectF(rect()).adjusted(margin, margin, -margin, -margin), 12, 12);
}
