/*
 * Keeps one board per window: of() finds it as the window's direct child or makes it on first use.
 * Notices are frames in a vertical layout. They are tracked in m_notices for their order and in
 * m_started, by job id, for those still waiting for an outcome. Every addition, removal, text
 * change, language change and window resize ends in place(). That sizes the board to its notices,
 * centres it just above the window's bottom edge, and hides it when none is left.
 */
#include "widgets/job_notice_board.h"

#include "l10n/s.h"

#include <QEvent>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QLayout>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

namespace {

constexpr int kMaxWidth = 560;
constexpr int kMargin = 24;

} // namespace

JobNoticeBoard *JobNoticeBoard::of(QWidget *widget) {
    QWidget *window = widget ? widget->window() : nullptr;
    if (!window)
        return nullptr;
    // Only direct children are searched, which is where the constructor puts the board.
    if (auto *board = window->findChild<JobNoticeBoard *>(QString(), Qt::FindDirectChildrenOnly))
        return board;
    return new JobNoticeBoard(window);
}

JobNoticeBoard::JobNoticeBoard(QWidget *window)
    : QWidget(window) {
    setObjectName(QStringLiteral("jobNoticeBoard"));
    m_column = new QVBoxLayout(this);
    m_column->setContentsMargins(0, 0, 0, 0);
    m_column->setSpacing(8);
    // The window's resize events reach eventFilter, which places the board again.
    window->installEventFilter(this);
    hide();
}

bool JobNoticeBoard::eventFilter(QObject *watched, QEvent *event) {
    if (watched == parentWidget() && event->type() == QEvent::Resize)
        place();
    return QWidget::eventFilter(watched, event);
}

void JobNoticeBoard::changeEvent(QEvent *event) {
    if (event->type() == QEvent::LanguageChange) {
        for (const QPointer<QWidget> &notice : m_notices) {
            if (!notice)
                continue;
            if (auto *close = notice->findChild<QPushButton *>(QStringLiteral("jobNoticeClose")))
                close->setText(S::labelOk());
        }
        // The translated button text can change its width and so the wrapping, so the heights are
        // worked out again.
        place();
    }
    QWidget::changeEvent(event);
}

QWidget *JobNoticeBoard::addNotice(const QString &text) {
    auto *notice = new QFrame(this);
    notice->setObjectName(QStringLiteral("jobNotice"));
    notice->setStyleSheet(QStringLiteral("QFrame#jobNotice { background: #323232; border-radius: "
                                         "8px; } QLabel { color: white; } QPushButton { color: "
                                         "#9ecbff; background: transparent; border: none; "
                                         "padding: 4px 8px; font-weight: bold; }"));
    auto *row = new QHBoxLayout(notice);
    row->setContentsMargins(16, 10, 8, 10);
    auto *label = new QLabel(text, notice);
    label->setObjectName(QStringLiteral("jobNoticeText"));
    // Notices carry names from the server (a downloaded Nolt's title): never read as markup.
    label->setTextFormat(Qt::PlainText);
    label->setWordWrap(true);
    row->addWidget(label, 1);
    auto *close = new QPushButton(S::labelOk(), notice);
    close->setObjectName(QStringLiteral("jobNoticeClose"));
    close->setCursor(Qt::PointingHandCursor);
    row->addWidget(close, 0, Qt::AlignVCenter);
    connect(close, &QPushButton::clicked, this, [this, notice] { removeNotice(notice); });
    m_column->addWidget(notice);
    m_notices.append(notice);
    place();
    return notice;
}

void JobNoticeBoard::removeNotice(QWidget *notice) {
    m_notices.removeAll(notice);
    // Every id that maps to this notice is dropped, so a later outcome for that job no longer
    // finds it and, when alwaysShown, gets a new notice.
    for (auto it = m_started.begin(); it != m_started.end();) {
        if (it.value() == notice)
            it = m_started.erase(it);
        else
            ++it;
    }
    m_column->removeWidget(notice);
    // Deleted later because the click handler of its own button may still be running.
    notice->deleteLater();
    place();
}

void JobNoticeBoard::showStarted(quint64 jobId, const QString &text) {
    m_started.insert(jobId, addNotice(text));
}

void JobNoticeBoard::showOutcome(quint64 jobId, const QString &text, bool alwaysShown) {
    // take() removes the entry, so a second outcome for the same id finds nothing.
    QPointer<QWidget> notice = m_started.take(jobId);
    if (notice) {
        if (auto *label = notice->findChild<QLabel *>(QStringLiteral("jobNoticeText")))
            label->setText(text);
        place();
    } else if (alwaysShown) {
        notice = addNotice(text);
    } else {
        return;
    }
    // The notice is the timer's context, so the timer is dropped if the user closes the notice
    // first; the null check covers the same case.
    QTimer::singleShot(kOutcomeMs, notice, [this, notice] {
        if (notice)
            removeNotice(notice);
    });
}

QStringList JobNoticeBoard::texts() const {
    QStringList shown;
    for (const QPointer<QWidget> &notice : m_notices) {
        if (!notice)
            continue;
        if (auto *label = notice->findChild<QLabel *>(QStringLiteral("jobNoticeText")))
            shown.append(label->text());
    }
    return shown;
}

void JobNoticeBoard::place() {
    QWidget *window = parentWidget();
    // The loop below uses each notice without a null check, so notices that are already deleted
    // are dropped here first.
    m_notices.removeAll(nullptr);
    if (!window || m_notices.isEmpty()) {
        hide();
        return;
    }
    // A 1000-pixel window gives 560, a 400-pixel one 352, and a 150-pixel one 200, which is wider
    // than that window.
    const int width = qMax(200, qMin(window->width() - 2 * kMargin, kMaxWidth));
    setFixedWidth(width);
    // Each notice as high as its text needs at this width (wrapped lines included).
    int height = 0;
    for (const QPointer<QWidget> &notice : m_notices) {
        QLayout *row = notice->layout();
        const int needed = row && row->hasHeightForWidth() ? row->totalHeightForWidth(width)
                                                           : notice->sizeHint().height();
        const int noticeHeight = qMax(needed, notice->sizeHint().height());
        notice->setFixedHeight(noticeHeight);
        height += noticeHeight;
    }
    height += m_column->spacing() * (int(m_notices.size()) - 1);
    setFixedHeight(height);
    // Centred, with its bottom kMargin pixels above the window's bottom edge; raise() keeps it
    // above sibling widgets added later.
    move((window->width() - width) / 2, window->height() - height - kMargin);
    show();
    raise();
}
