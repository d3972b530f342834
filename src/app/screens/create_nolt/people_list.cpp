/*
 * Builds the people table as a grid whose rows are recreated on every refresh(): a bold header
 * row, then one row per entry of the borrowed list with the address in column 0, the status in
 * column 1 and, when editable, a delete button in column 2. A delete button removes its person
 * from the shared list by index. It then leaves the rebuild to the owner through onChanged when
 * that is set, and otherwise rebuilds the table itself. Language changes rebuild at once, palette
 * changes one event-loop turn later.
 */
#include "screens/create_nolt/people_list.h"

#include "l10n/s.h"
#include "shell/guarded_zone.h"
#include "theme/app_icons.h"
#include "widgets/elided_label.h"
#include "widgets/layout_helpers.h"

#include <QEvent>
#include <QGridLayout>
#include <QLabel>
#include <QTimer>
#include <QToolButton>

PeopleList::PeopleList(bool editable, QWidget *parent)
    : QFrame(parent)
    , m_editable(editable) {
    setObjectName(QStringLiteral("peopleList"));
    setFrameShape(QFrame::NoFrame);
    // The rule is keyed to the object name because QLabel is itself a QFrame; a plain QFrame
    // selector would also draw a border around every label in the grid.
    setStyleSheet(QStringLiteral("QFrame#peopleList { border: 1px solid palette(mid);"
                                 " border-radius: 12px; }"));
    m_grid = new QGridLayout(this);
    m_grid->setContentsMargins(12, 8, 12, 8);
    // Only the address column takes spare width; status and actions stay at their natural size.
    m_grid->setColumnStretch(0, 1);
    // With no list set yet, this shows the header row alone.
    refresh();
}

QString PeopleList::statusText(const PeopleModel &person) {
    // Registered takes precedence: a person both registered and invited shows as registered.
    if (person.isRegistered)
        return S::labelRegistered();
    if (person.isInvited)
        return S::labelInvited();
    return S::labelUnknown();
}

void PeopleList::setPeople(QList<PeopleModel> *people) {
    m_people = people;
    refresh();
}

void PeopleList::refresh() {
    // Every refresh discards all previous cells, so the indices captured by earlier delete buttons
    // never outlive the rows they were made for.
    clearLayout(m_grid);
    QStringList headers{S::labelEmail(), S::labelStatus()};
    if (m_editable)
        headers << S::labelActions();
    for (int column = 0; column < headers.size(); ++column) {
        auto *header = new QLabel(headers.at(column), this);
        QFont font = header->font();
        font.setBold(true);
        header->setFont(font);
        m_grid->addWidget(header, 0, column);
    }
    if (!m_people)
        return;
    // The delete icon is tinted with the current text colour, which is why a palette change must
    // rebuild the rows.
    const QColor color = palette().color(QPalette::WindowText);
    for (qsizetype i = 0; i < m_people->size(); ++i) {
        const PeopleModel &person = m_people->at(i);
        // Row 0 holds the headers, so the person at index 0 goes to grid row 1.
        const int row = int(i) + 1;
        // A long address ends in "…" where the column is narrow, with the whole as tooltip.
        auto *email = new ElidedLabel(person.email, this);
        email->setObjectName(QStringLiteral("personEmail"));
        m_grid->addWidget(email, row, 0);
        auto *status = new QLabel(statusText(person), this);
        status->setObjectName(QStringLiteral("personStatus"));
        m_grid->addWidget(status, row, 1);
        if (m_editable) {
            auto *remove = new QToolButton(this);
            remove->setObjectName(QStringLiteral("personDelete"));
            remove->setAutoRaise(true);
            remove->setIcon(appIcon(QStringLiteral("delete"), color, 20));
            remove->setToolTip(S::labelDelete());
            remove->setAccessibleName(S::labelDelete() + QStringLiteral(" ") + person.email);
            connect(remove, &QToolButton::clicked, this, [this, i] {
                runGuarded([this, i] {
                    // The index was captured when the row was built; if the list became shorter or
                    // was unset since, e.g. a button for index 2 on a list of two, the click does
                    // nothing.
                    if (!m_people || i >= m_people->size())
                        return;
                    m_people->removeAt(i);
                    // When onChanged is set, this table does not rebuild itself; the owner must
                    // call refresh().
                    if (onChanged)
                        onChanged();
                    else
                        refresh();
                });
            });
            m_grid->addWidget(remove, row, 2);
        }
    }
}

void PeopleList::changeEvent(QEvent *event) {
    if (event->type() == QEvent::LanguageChange) {
        refresh();
    } else if (event->type() == QEvent::PaletteChange) {
        // A theme change restyles every widget of the program in one pass; rows made or deleted
        // during that pass would break it, so they are rebuilt once it has ended.
        QTimer::singleShot(0, this, &PeopleList::refresh);
    }
    // The base class still receives every event after the rows are handled.
    QFrame::changeEvent(event);
}
