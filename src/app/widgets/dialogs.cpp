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
    QFont font = titleLabel->font();
    font.setBold(true);
    font.setPointSize(16);
    titleLabel->setFont(font);
    layout->addWidget(titleLabel);
    layout->addSpacing(16);
    content->setParent(this);
    layout->addWidget(content, 1, contentIsText ? Qt::AlignCenter : Qt::Alignment());
    layout->addSpacing(24);
    m_buttons = new QHBoxLayout;
    m_buttons->setSpacing(16);
    m_buttons->addStretch();
    layout->addLayout(m_buttons);
    sizeToWindow(parent, contentIsText);
}

void HalvoraDialog::paintEvent(QPaintEvent *event) {
    Q_UNUSED(event);
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(palette().color(QPalette::Mid), 1));
    painter.setBrush(palette().color(QPalette::Window));
    painter.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), kCornerRadius,
                            kCornerRadius);
}

void HalvoraDialog::resizeEvent(QResizeEvent *event) {
    QDialog::resizeEvent(event);
    QPainterPath path;
    path.addRoundedRect(QRectF(rect()), kCornerRadius, kCornerRadius);
    setMask(QRegion(path.toFillPolygon().toPolygon()));
}

void HalvoraDialog::addButton(QWidget *button) {
    button->setParent(this);
    m_buttons->addWidget(button);
}

void HalvoraDialog::sizeToWindow(QWidget *context, bool contentIsText) {
    const QWidget *window = context ? context->window() : nullptr;
    const QSize area = window ? window->size() : QSize(800, 800);
    if (contentIsText) {
        resize(qMin(800, static_cast<int>(area.width() * 0.5)),
               qMin(600, static_cast<int>(area.height() * 0.3)));
    } else {
        resize(static_cast<int>(area.width() * 0.8), static_cast<int>(area.height() * 0.6));
    }
}

QCoro::Task<int> HalvoraDialog::result() {
    auto watcher = std::make_unique<DialogWatcher>(this);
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
    auto finished = dialog->result();
    dialog->open();
    const int result = co_await std::move(finished);
    co_return result == QDialog::Accepted;
}

#include "dialogs.moc"
