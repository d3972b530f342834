#include "widgets/nolt_card.h"

#include "core/guarded_zone.h"
#include "l10n/s.h"
#include "platform/dialogs.h"
#include "services/format_bytes.h"
#include "theme/app_icons.h"
#include "widgets/layout_helpers.h"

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

constexpr int kInnerMargin = 12;
constexpr int kTitlePixels = 18;
constexpr int kTextPixels = 14;
constexpr int kDescriptionLines = 3;
constexpr int kIconSize = 22;

// One line that ends in "…" when it does not fit; the whole text is its tooltip then.
class ElidedLabel : public QLabel {
public:
    ElidedLabel(QString text, QWidget *parent)
        : QLabel(parent)
        , m_full(std::move(text)) {
        setTextFormat(Qt::PlainText);
        setMinimumWidth(1);
        setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
        setFixedHeight(fontMetrics().height());
        setText(m_full);
    }

protected:
    void resizeEvent(QResizeEvent *event) override {
        const QString shown = fontMetrics().elidedText(m_full, Qt::ElideRight, width());
        setText(shown);
        setToolTip(shown == m_full ? QString() : m_full);
        QLabel::resizeEvent(event);
    }
    void changeEvent(QEvent *event) override {
        if (event->type() == QEvent::FontChange)
            setFixedHeight(fontMetrics().height());
        QLabel::changeEvent(event);
    }

private:
    QString m_full;
};

QFont pixelFont(QFont font, int pixels, bool bold) {
    font.setPixelSize(pixels);
    font.setBold(bold);
    return font;
}

QCoro::Task<> downloadFlow(std::shared_ptr<const NoltCardListConfig> config, GetNoltDto record) {
    QCoro::Task<> task = config->onDownload(record.noltId, record.name);
    co_await std::move(task);
}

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
                   QWidget *parent)
    : CardFrame(4, 12, parent)
    , m_record(std::move(record))
    , m_config(std::move(config)) {
    setObjectName(QStringLiteral("noltCard"));
    setProperty("noltId", m_record.noltId);
    setFocusPolicy(Qt::StrongFocus);
    setAccessibleName(m_record.name);
    setAccessibleDescription(m_record.description);

    auto *column = new QVBoxLayout(this);
    const int inset = kInnerMargin + shadowMargin();
    column->setContentsMargins(inset, inset, inset, inset);
    column->setSpacing(0);
    const QFont base = font();

    auto *name = new ElidedLabel(m_record.name, this);
    name->setObjectName(QStringLiteral("noltCardName"));
    name->setFont(pixelFont(base, kTitlePixels, true));
    column->addWidget(name);
    column->addSpacing(8);

    const auto addPair = [&](const QString &label, QWidget *value, int gapAfter) {
        auto *caption = new ElidedLabel(label, this);
        caption->setFont(pixelFont(base, kTextPixels, true));
        column->addWidget(caption);
        column->addSpacing(4);
        column->addWidget(value);
        if (gapAfter > 0)
            column->addSpacing(gapAfter);
    };
    const auto plain = [&](const QString &text, const char *objectName) {
        auto *label = new ElidedLabel(text, this);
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
    m_description->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
    m_description->setToolTip(m_record.description);
    addPair(S::labelDescription(), m_description, 4);
    addPair(S::labelAuthor(), plain(m_record.createdBy, "noltCardAuthor"), 4);
    addPair(S::noltCreationDateLabel(),
            plain(m_record.creationTimestamp.toString(QStringLiteral("yyyy-MM-dd HH:mm")),
                  "noltCardCreationDate"),
            8);
    addPair(S::labelSize(), plain(formatBytes(m_record.objectSize), "noltCardSize"), 4);
    addPair(S::labelNumberOfObjects(),
            plain(QString::number(m_record.objectCount), "noltCardObjectCount"), 8);

    auto *row = new QWidget(this);
    row->setObjectName(QStringLiteral("noltCardActions"));
    row->setFixedHeight(kIconSize + 12);
    m_actions = new QHBoxLayout(row);
    m_actions->setContentsMargins(0, 0, 0, 0);
    m_actions->setSpacing(2);
    column->addWidget(row);
    setContext({});
}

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
        if (end < flat.size() && lastSpace > from && lines.size() < kDescriptionLines - 1)
            end = lastSpace + 1;
        if (end == from)
            end = from + 1;
        lines << flat.mid(from, end - from);
        from = end;
    }
    if (from < flat.size() && !lines.isEmpty()) {
        const QString last = lines.takeLast() + flat.mid(from, 200);
        lines << metrics.elidedText(last, Qt::ElideRight, width);
    }
    return lines.join(QLatin1Char('\n'));
}

void NoltCard::resizeEvent(QResizeEvent *event) {
    CardFrame::resizeEvent(event);
    // A little room to spare: shaped text can be a pixel or two wider than its letters' sum.
    m_description->setText(shortDescription(m_record.description, m_description->fontMetrics(),
                                            m_description->width() - 4));
}

QColor NoltCard::iconColor() const {
    return palette().color(QPalette::WindowText);
}

QToolButton *NoltCard::addAction(const QString &objectName, const QString &icon,
                                 const QString &tip) {
    auto *button = new QToolButton(m_actions->parentWidget());
    button->setObjectName(objectName);
    button->setAutoRaise(true);
    button->setIconSize(QSize(kIconSize, kIconSize));
    if (!icon.isEmpty())
        button->setIcon(appIcon(icon, iconColor(), kIconSize));
    button->setToolTip(tip);
    button->setAccessibleName(tip);
    button->setFocusPolicy(Qt::StrongFocus);
    m_actions->addWidget(button);
    return button;
}

void NoltCard::addOpen(const NoltCardContext &context) {
    if (context.index == NoltCardContext::State::Pending)
        return;
    if (context.index == NoltCardContext::State::Failed) {
        auto *error =
            new QLabel(QStringLiteral("Error loading local NOLTs"), m_actions->parentWidget());
        error->setObjectName(QStringLiteral("noltOpenError"));
        m_actions->addWidget(error);
        return;
    }
    const auto found = context.localPaths.constFind(m_record.noltId);
    if (found == context.localPaths.constEnd()) {
        // Never opened here: an inert button keeps the row's shape.
        m_openButton = addAction(QStringLiteral("noltOpenButton"), QString(), QString());
        m_openButton->setEnabled(false);
        m_openButton->setFocusPolicy(Qt::NoFocus);
        m_openButton->setAccessibleName(S::listItemOpenNolt());
        return;
    }
    m_openButton =
        addAction(QStringLiteral("noltOpenButton"), QStringLiteral("open"), S::listItemOpenNolt());
    const QString path = found.value();
    const auto config = m_config;
    connect(m_openButton, &QToolButton::clicked, this, [config, path] {
        if (config->onOpen)
            config->onOpen(path);
    });
}

void NoltCard::addTransfers(const NoltCardContext &context) {
    if (context.gate == NoltCardContext::State::Pending)
        return;
    const auto config = m_config;
    const GetNoltDto record = m_record;
    const auto errorIcon = [this](const char *objectName) {
        auto *icon = new QLabel(m_actions->parentWidget());
        icon->setObjectName(QString::fromLatin1(objectName));
        icon->setPixmap(appIcon(QStringLiteral("error"), QColor(0xB3, 0x26, 0x1E), kIconSize)
                            .pixmap(kIconSize, kIconSize));
        icon->setToolTip(S::labelErrorGeneric());
        icon->setAccessibleName(S::labelErrorGeneric());
        m_actions->addWidget(icon);
    };
    const bool failed = context.gate == NoltCardContext::State::Failed;
    if (failed) {
        errorIcon("noltDownloadError");
    } else if (context.transfersAllowed && m_record.isHosted && config->onDownload) {
        auto *download = addAction(QStringLiteral("noltDownloadButton"), QStringLiteral("download"),
                                   S::labelDownload());
        connect(download, &QToolButton::clicked, this,
                [config, record] { runGuarded(downloadFlow(config, record)); });
    }
    if (!config->showUpload)
        return;
    if (failed) {
        errorIcon("noltUploadError");
    } else if (context.transfersAllowed && !m_record.isHosted && config->onUpload &&
               config->isUploading && !config->isUploading(m_record.noltId)) {
        auto *upload = addAction(QStringLiteral("noltUploadButton"), QStringLiteral("upload"),
                                 S::labelUpload());
        connect(upload, &QToolButton::clicked, this,
                [config, record] { runGuarded(uploadFlow(config, record)); });
    }
}

void NoltCard::setContext(const NoltCardContext &context) {
    clearLayout(m_actions);
    m_openButton = nullptr;
    m_deleteButton = nullptr;
    m_actions->addStretch();
    addOpen(context);
    addTransfers(context);
    const auto config = m_config;
    const GetNoltDto record = m_record;
    const QString id = m_record.noltId;
    if (config->showEdit && config->pushPage && config->makeEditPage) {
        auto *edit =
            addAction(QStringLiteral("noltEditButton"), QStringLiteral("edit"), S::labelEditNolt());
        connect(edit, &QToolButton::clicked, this,
                [config, id] { runGuarded(editFlow(config, id)); });
    }
    if (config->showCertificate && config->onCertificate) {
        auto *certificate = addAction(QStringLiteral("noltCertificateButton"),
                                      QStringLiteral("certificate"), S::labelCertificate());
        connect(certificate, &QToolButton::clicked, this,
                [config, record] { runGuarded(certificateFlow(config, record)); });
    }
    if (config->showReports && config->pushPage && config->makeReportsPage) {
        auto *reports = addAction(QStringLiteral("noltReportsButton"), QStringLiteral("reports"),
                                  S::labelNoltReports());
        connect(reports, &QToolButton::clicked, this,
                [config, id] { runGuarded(reportsFlow(config, id)); });
    }
    if (config->showDelete && config->onDelete) {
        m_deleteButton = addAction(QStringLiteral("noltDeleteButton"), QStringLiteral("delete"),
                                   S::labelDeleteNolt());
        connect(m_deleteButton, &QToolButton::clicked, this,
                [config, id] { runGuarded(deleteFlow(config, id)); });
    }
}

QList<QToolButton *> NoltCard::actions() const {
    QList<QToolButton *> buttons;
    for (int i = 0; i < m_actions->count(); ++i)
        if (auto *button = qobject_cast<QToolButton *>(m_actions->itemAt(i)->widget()))
            buttons << button;
    return buttons;
}

void NoltCard::keyPressEvent(QKeyEvent *event) {
    if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) && m_openButton &&
        m_openButton->isEnabled()) {
        m_openButton->click();
        return;
    }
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
    painter.drawRoundedRect(QRectF(rect()).adjusted(margin, margin, -margin, -margin), 12, 12);
}
