/*
 * Draws one recent Nolt as a card: a bold plain-text name, the last access time and, for a missing
 * file, a note with a remove button. An available card opens on a left click released inside it,
 * or on Return, Enter or Space. It emits the stored path. A missing card gets no hand cursor, no
 * focus and no opening; its button emits removeRequested instead.
 */
#include "screens/dashboard/recent_nolt_card.h"

#include "l10n/s.h"
#include "screens/dashboard/dashboard_content.h"

#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <QVBoxLayout>

RecentNoltCard::RecentNoltCard(const LocalNoltModel &nolt, bool missing, QWidget *parent)
    : CardFrame(1, 12, parent)
    , m_nolt(nolt)
    , m_missing(missing) {
    setObjectName(QStringLiteral("recentNoltCard"));
    auto *layout = new QVBoxLayout(this);
    // The 16 px padding is added to the frame's shadow margin.
    const int inset = 16 + shadowMargin();
    layout->setContentsMargins(inset, inset, inset, inset);
    layout->setSpacing(8);

    auto *name = new QLabel(nolt.noltName, this);
    name->setObjectName(QStringLiteral("recentNoltName"));
    name->setTextFormat(Qt::PlainText); // the Nolt's name as the server gave it
    name->setWordWrap(true);
    QFont bold = name->font();
    bold.setBold(true);
    name->setFont(bold);
    layout->addWidget(name);

    auto *accessed = new QLabel(this);
    accessed->setObjectName(QStringLiteral("recentNoltLastAccessed"));
    accessed->setTextFormat(Qt::RichText);
    accessed->setWordWrap(true); // a narrow card shows the time on a line of its own
    // The translated label is escaped because the label is rich text. The time part is digits and
    // separators from a fixed format.
    accessed->setText(QStringLiteral("<b>%1: </b>%2")
                          .arg(S::labelLastAccessed().toHtmlEscaped(),
                               DashboardContent::lastAccessedText(nolt.lastTimeAccessed)));
    layout->addWidget(accessed);

    // A missing card takes no focus and shows no hand cursor, so keys and clicks do not suggest it
    // can open.
    if (missing) {
        auto *gone = new QLabel(S::labelRecentMissing(), this);
        gone->setObjectName(QStringLiteral("recentNoltMissing"));
        gone->setWordWrap(true);
        gone->setForegroundRole(QPalette::PlaceholderText);
        layout->addWidget(gone);
        auto *remove = new QPushButton(S::labelRemoveFromList(), this);
        remove->setObjectName(QStringLiteral("recentNoltRemove"));
        remove->setProperty("variant", QStringLiteral("text"));
        // The lambda reads the card's own copy of the model, so the path stays valid after the
        // caller's model goes.
        connect(remove, &QPushButton::clicked, this, [this] { emit removeRequested(m_nolt.path); });
        layout->addWidget(remove, 0, Qt::AlignLeft);
    } else {
        setCursor(Qt::PointingHandCursor);
        setFocusPolicy(Qt::StrongFocus);
        // The path is escaped because a tooltip may be read as rich text.
        setToolTip(nolt.path.toHtmlEscaped());
    }
}

void RecentNoltCard::mouseReleaseEvent(QMouseEvent *event) {
    // Opening needs the release inside the card, so a press dragged outside does nothing.
    if (!m_missing && event->button() == Qt::LeftButton && rect().contains(event->pos())) {
        emit openRequested(m_nolt.path);
        event->accept();
        return;
    }
    CardFrame::mouseReleaseEvent(event);
}

void RecentNoltCard::keyPressEvent(QKeyEvent *event) {
    // Return, Enter and Space open the card; other keys go to CardFrame.
    if (!m_missing && (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter ||
                       event->key() == Qt::Key_Space)) {
        emit openRequested(m_nolt.path);
        event->accept();
        return;
    }
    CardFrame::keyPressEvent(event);
}
