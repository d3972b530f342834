#include "widgets/dialogs.h"

#include <QCoroSignal>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>
#include <memory>

namespace {

// Emits done() exactly once: when the dialog finishes or when it is destroyed.
class DialogWatcher : public QObject {
    Q_OBJECT
public:
    explicit DialogWatcher(QDialog *dialog) {
        connect(dialog, &QDialog::finished, this, &DialogWatcher::finish);
        connect(dialog, &QObject::destroyed, this, [this] { finish(0); });
    }
signals:
    void done(int result);

private:
    void finish(int result) {
        if (!m_done) {
            m_done = true;
            emit done(result);
        }
    }
    bool m_done = false;
};

// The look shared by dialogs and pop-ups: a panel in the window colour with a thin outline,
// its corners rounded by a mask so that it works without a compositing window manager too.
void paintPanel(QWidget *panel, int radius) {
    QPainter painter(panel);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(panel->palette().color(QPalette::Mid), 1));
    painter.setBrush(panel->palette().color(QPalette::Window));
    painter.drawRoundedRect(QRectF(panel->rect()).adjusted(0.5, 0.5, -0.5, -0.5), radius, radius);
}

void maskPanel(QWidget *panel, int radius) {
    QPainterPath path;
    path.addRoundedRect(QRectF(panel->rect()), radius, radius);
    panel->setMask(QRegion(path.toFillPolygon().toPolygon()));
}

QLabel *textContent(const QString &text) {
    auto *label = new QLabel(text);
    label->setObjectName(QStringLiteral("dialogContent"));
    // Texts may quote names or ids from the server: shown as they are, never read as markup.
    label->setTextFormat(Qt::PlainText);
    label->setWordWrap(true);
    label->setAlignment(Qt::AlignCenter);
    return label;
}

} // namespace

HalvoraDialog::HalvoraDialog(QWidget *parent, const QString &title, QWidget *content,
                             bool contentIsText)
    : QDialog(parent ? parent->window() : nullptr) {
    setAttribute(Qt::WA_DeleteOnClose);
    // A frameless card with rounded corners, cut by a mask so that it works without
    // a compositing window manager too.
    setWindowFlag(Qt::FramelessWindowHint);
    setModal(true);
    setWindowTitle(title);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(24, 24, 24, 24);
    layout->setSpacing(0);
    auto *titleLabel = new QLabel(title, this);
    titleLabel->setObjectName(QStringLiteral("dialogTitle"));
    titleLabel->setTextFormat(Qt::PlainText); // a licence's title comes from the server
    QFont font = titleLabel->font();
    font.setBold(true);
    font.setPointSize(16);
    titleLabel->setFont(font);
    layout->addWidget(titleLabel);
    layout->addSpacing(16);
    content->setParent(this);
    // A text takes the dialog's whole width and centres itself in it: laid out at its own size
    // hint, it would wrap in a narrow column in the middle of a wide dialog.
    Q_UNUSED(contentIsText);
    layout->addWidget(content, 1);
    layout->addSpacing(24);
    m_buttons = new QHBoxLayout;
    m_buttons->setSpacing(16);
    m_buttons->addStretch();
    layout->addLayout(m_buttons);
    sizeToWindow(parent, contentIsText);
}

void HalvoraDialog::paintEvent(QPaintEvent *event) {
    Q_UNUSED(event);
    paintPanel(this, kCornerRadius);
}

void HalvoraDialog::resizeEvent(QResizeEvent *event) {
    QDialog::resizeEvent(event);
    maskPanel(this, kCornerRadius);
}

void HalvoraDialog::showEvent(QShowEvent *event) {
    ensurePolished();
    growToContent();
    QDialog::showEvent(event);
}

void HalvoraDialog::addButton(QWidget *button) {
    button->setParent(this);
    m_buttons->addWidget(button);
}

void HalvoraDialog::sizeToWindow(QWidget *context, bool contentIsText) {
    m_context = context;
    const QWidget *window = context ? context->window() : nullptr;
    const QSize area = window ? window->size() : QSize(800, 800);
    if (contentIsText) {
        resize(qMin(800, static_cast<int>(area.width() * 0.5)),
               qMin(600, static_cast<int>(area.height() * 0.3)));
    } else {
        resize(static_cast<int>(area.width() * 0.8), static_cast<int>(area.height() * 0.6));
    }
    growToContent();
}

void HalvoraDialog::sizeToContent() {
    const QWidget *window = m_context ? m_context->window() : nullptr;
    const int widest = window ? static_cast<int>(window->width() * 0.8) : 640;
    const int width = qBound(qMin(360, widest), layout()->totalSizeHint().width(), widest);
    resize(width, layout()->totalMinimumSize().height());
    growToContent();
}

void HalvoraDialog::growToContent() {
    // Wrapped text (a long message, a longer language) needs more height at this width than the
    // proportional size gives: the dialog grows rather than cutting its buttons off.
    QLayout *column = layout();
    column->invalidate();
    int needed = qMax(column->totalMinimumSize().height(), column->totalSizeHint().height());
    if (column->hasHeightForWidth()) {
        needed = qMax(needed, column->totalHeightForWidth(width()));
    }
    if (needed > height()) {
        resize(width(), needed);
    }
}

QCoro::Task<int> HalvoraDialog::result() {
    return dialogResult(this);
}

QCoro::Task<int> dialogResult(QDialog *dialog) {
    auto watcher = std::make_unique<DialogWatcher>(dialog);
    const auto value = co_await qCoro(watcher.get(), &DialogWatcher::done);
    co_return value;
}

QCoro::Task<> showOkDialog(QWidget *context, QWidget *content, QString title, QString buttonText) {
    const bool isText = qobject_cast<QLabel *>(content) != nullptr;
    if (auto *label = qobject_cast<QLabel *>(content)) {
        label->setAlignment(Qt::AlignCenter);
        label->setWordWrap(true);
    }
    auto *dialog = new HalvoraDialog(context, title, content, isText);
    dialog->setObjectName(QStringLiteral("okDialog"));
    auto *button = new QPushButton(buttonText);
    button->setObjectName(QStringLiteral("okDialogButton"));
    button->setProperty("variant", QStringLiteral("tonal"));
    button->setDefault(true);
    QObject::connect(button, &QPushButton::clicked, dialog, &QDialog::accept);
    dialog->addButton(button);
    auto finished = dialog->result();
    dialog->open();
    co_await std::move(finished);
}

QCoro::Task<> showOkDialog(QWidget *context, QString content, QString title, QString buttonText) {
    co_await showOkDialog(context, textContent(content), std::move(title), std::move(buttonText));
}

QCoro::Task<bool> showConfirmationDialog(QWidget *context, QString content, QString title,
                                         QString yesText, QString noText) {
    auto *dialog = new HalvoraDialog(context, title, textContent(content), true);
    dialog->setObjectName(QStringLiteral("confirmationDialog"));
    auto *yes = new QPushButton(yesText);
    yes->setObjectName(QStringLiteral("confirmationYesButton"));
    yes->setProperty("variant", QStringLiteral("text"));
    auto *no = new QPushButton(noText);
    no->setObjectName(QStringLiteral("confirmationNoButton"));
    no->setProperty("variant", QStringLiteral("text"));
    QObject::connect(yes, &QPushButton::clicked, dialog, &QDialog::accept);
    QObject::connect(no, &QPushButton::clicked, dialog, &QDialog::reject);
    dialog->addButton(yes);
    dialog->addButton(no);
    // Every question here is about giving something up (deleting, leaving unsaved work): the safe
    // answer is the default, so Enter (or a hasty key) never confirms it.
    yes->setAutoDefault(false);
    no->setDefault(true);
    auto finished = dialog->result();
    dialog->open();
    no->setFocus(Qt::OtherFocusReason);
    const int result = co_await std::move(finished);
    co_return result == QDialog::Accepted;
}

PopupPanel::PopupPanel(QWidget *anchor)
    : QDialog(anchor ? anchor->window() : nullptr, Qt::Popup) {
    setAttribute(Qt::WA_DeleteOnClose);
}

void PopupPanel::showBelow(QWidget *anchor) {
    adjustSize();
    const QWidget *host = anchor->window();
    const QRect area(host->mapToGlobal(QPoint(0, 0)), host->size());
    const QPoint corner = anchor->mapToGlobal(QPoint(anchor->width(), anchor->height() + 4));
    QPoint place(corner.x() - width(), corner.y());
    place.setX(qBound(area.left(), place.x(), qMax(area.left(), area.right() - width())));
    place.setY(qBound(area.top(), place.y(), qMax(area.top(), area.bottom() - height())));
    move(place);
    open();
}

void PopupPanel::paintEvent(QPaintEvent *event) {
    Q_UNUSED(event);
    paintPanel(this, kCornerRadius);
}

void PopupPanel::resizeEvent(QResizeEvent *event) {
    QDialog::resizeEvent(event);
    maskPanel(this, kCornerRadius);
}

#include "dialogs.moc"
