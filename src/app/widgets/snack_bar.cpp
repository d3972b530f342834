#include "widgets/snack_bar.h"

#include <QEvent>
#include <QLabel>
#include <QPointer>
#include <QResizeEvent>
#include <QTimer>

namespace {

constexpr int kMaxWidth = 560;
constexpr int kGap = 8;

void fitWidth(QLabel *label, int hostWidth) {
    label->setFixedWidth(qMax(0, qMin(hostWidth - 48, kMaxWidth)));
    label->ensurePolished(); // the padding of its style sheet counts in its height
    label->setFixedHeight(label->heightForWidth(label->width()));
}

// A notice follows its host's size: when the window narrows while it shows, it takes the new
// width, wraps again and stays centred at the same distance from the bottom.
class FollowHost : public QObject {
public:
    explicit FollowHost(QLabel *label)
        : QObject(label)
        , m_label(label) {
        label->parentWidget()->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override {
        if (event->type() == QEvent::Resize && watched == m_label->parentWidget()) {
            const auto *resize = static_cast<QResizeEvent *>(event);
            const int fromBottom = resize->oldSize().height() - (m_label->y() + m_label->height());
            const QSize size = resize->size();
            fitWidth(m_label, size.width());
            m_label->move((size.width() - m_label->width()) / 2,
                          qMax(0, size.height() - fromBottom - m_label->height()));
        }
        return false;
    }

private:
    QLabel *m_label;
};

QLabel *makeLabel(QWidget *host, const QString &text, int milliseconds) {
    auto *label = new QLabel(text, host);
    label->setObjectName(QStringLiteral("snackBar"));
    // Notices carry names from the server (a downloaded Nolt's title): never read as markup.
    label->setTextFormat(Qt::PlainText);
    label->setAlignment(Qt::AlignCenter);
    label->setWordWrap(true);
    label->setStyleSheet(QStringLiteral("QLabel#snackBar { background: #323232; color: white;"
                                        " border-radius: 8px; padding: 12px 16px; }"));
    fitWidth(label, host->width());
    new FollowHost(label);
    QTimer::singleShot(milliseconds, label, &QObject::deleteLater);
    return label;
}

// Moves the messages already shown in `host` up by `by`, so that a new one below covers none.
void liftEarlier(QWidget *host, QLabel *newest, int by) {
    for (QLabel *earlier :
         host->findChildren<QLabel *>(QStringLiteral("snackBar"), Qt::FindDirectChildrenOnly)) {
        if (earlier == newest || !earlier->isVisible())
            continue;
        const int top = earlier->y() - by - kGap;
        if (top < 0)
            earlier->deleteLater(); // no room left above: the oldest message goes
        else
            earlier->move(earlier->x(), top);
    }
}

} // namespace

QWidget *showSnackBar(QWidget *context, const QString &text, int milliseconds) {
    QWidget *window = context ? context->window() : nullptr;
    if (!window) {
        return nullptr;
    }
    QLabel *label = makeLabel(window, text, milliseconds);
    liftEarlier(window, label, label->height());
    label->move((window->width() - label->width()) / 2, window->height() - label->height() - 24);
    label->raise();
    label->show();
    return label;
}

QWidget *showSnackBarIn(QWidget *host, const QString &text, int milliseconds, int bottom) {
    if (!host) {
        return nullptr;
    }
    QLabel *label = makeLabel(host, text, milliseconds);
    liftEarlier(host, label, label->height());
    label->move((host->width() - label->width()) / 2, bottom - label->height());
    label->raise();
    label->show();
    return label;
}
