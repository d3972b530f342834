/*
 * Builds the card shown to a user with no recent Nolts. It has three parts: an open step, a create
 * step hidden until setMayCreate allows it, and a dashed drop hint. The buttons only re-emit their
 * clicks as openRequested and createRequested; the owner decides what they do. Each step row keeps
 * its text stretching and its button at natural size at the trailing edge.
 */
#include "screens/dashboard/first_run_panel.h"

#include "l10n/s.h"
#include "widgets/card_frame.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// Plain text keeps translated wording from being read as markup.
QLabel *wrapped(const QString &text, const QString &objectName, QWidget *parent) {
    auto *label = new QLabel(text, parent);
    label->setObjectName(objectName);
    label->setTextFormat(Qt::PlainText);
    label->setWordWrap(true);
    return label;
}

// A step: its text and, at the trailing edge, its button.
QWidget *stepRow(QLabel *text, QPushButton *button, QWidget *parent) {
    auto *row = new QWidget(parent);
    auto *layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(16);
    // Stretch 1 gives the text all spare width, so the button keeps its natural size at the
    // trailing edge.
    layout->addWidget(text, 1);
    layout->addWidget(button, 0, Qt::AlignVCenter);
    return row;
}

} // namespace

FirstRunPanel::FirstRunPanel(QWidget *parent)
    : QWidget(parent) {
    setObjectName(QStringLiteral("firstRunPanel"));
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    auto *card = new CardFrame(1, 12, this);
    outer->addWidget(card);
    auto *column = new QVBoxLayout(card);
    // The card's shadow margin is added to the 20 px padding on every side.
    const int inset = 20 + card->shadowMargin();
    column->setContentsMargins(inset, inset, inset, inset);
    column->setSpacing(14);

    auto *title = wrapped(S::labelFirstRunTitle(), QStringLiteral("firstRunTitle"), card);
    QFont bold = title->font();
    bold.setBold(true);
    // The title grows by 15 %, for example 10 pt to 11.5 pt.
    bold.setPointSizeF(bold.pointSizeF() * 1.15);
    title->setFont(bold);
    column->addWidget(title);

    auto *open = new QPushButton(S::listItemOpenNolt(), card);
    open->setObjectName(QStringLiteral("firstRunOpen"));
    open->setProperty("variant", QStringLiteral("tonal"));
    connect(open, &QPushButton::clicked, this, &FirstRunPanel::openRequested);
    // The open step's text names the "shared with me" list through its own translated label.
    column->addWidget(stepRow(wrapped(S::labelFirstRunOpen(S::listItemNoltsSharedWithMe()),
                                      QStringLiteral("firstRunOpenText"), card),
                              open, card));

    m_create = new QPushButton(S::listItemCreateNOLT(), card);
    m_create->setObjectName(QStringLiteral("firstRunCreate"));
    m_create->setProperty("variant", QStringLiteral("tonal"));
    connect(m_create, &QPushButton::clicked, this, &FirstRunPanel::createRequested);
    m_createRow =
        stepRow(wrapped(S::labelFirstRunCreate(), QStringLiteral("firstRunCreateText"), card),
                m_create, card);
    // The create row stays hidden until setMayCreate(true), so it never appears before the
    // permission is known.
    m_createRow->hide();
    column->addWidget(m_createRow);

    // Where a dropped Nolt goes: the whole window takes it; this says so.
    auto *drop = new QLabel(S::labelDropNoltHere(), card);
    drop->setObjectName(QStringLiteral("firstRunDropZone"));
    drop->setAlignment(Qt::AlignCenter);
    drop->setWordWrap(true);
    drop->setMinimumHeight(72);
    // The selector is tied to this object name so the dashed border does not spread to other
    // labels.
    drop->setStyleSheet(QStringLiteral("QLabel#firstRunDropZone { border: 2px dashed palette(mid);"
                                       " border-radius: 12px; padding: 12px; }"));
    column->addWidget(drop);
}

void FirstRunPanel::setMayCreate(bool mayCreate) {
    // It may be called any number of times; each call just shows or hides the row.
    m_createRow->setVisible(mayCreate);
}
