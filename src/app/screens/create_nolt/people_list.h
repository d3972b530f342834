#pragma once

#include "models/people_model.h"

#include <QFrame>
#include <QList>
#include <functional>

class QGridLayout;
class QLabel;

// People in a bordered box: a bold header row ("Email", "Status" and, when editable,
// "Actions"), then one row per person with the address, the status ("Registered", "Invited" or
// "Status unknown") and, when editable, a button that removes the person.
class PeopleList : public QFrame {
    Q_OBJECT
public:
    explicit PeopleList(bool editable, QWidget *parent = nullptr);

    // The list to show and change (not owned; null for none). Call refresh() after changes.
    void setPeople(QList<PeopleModel> *people);
    void refresh();
    // Called after a person was removed.
    std::function<void()> onChanged;

    static QString statusText(const PeopleModel &person);

protected:
    void changeEvent(QEvent *event) override;

private:
    bool m_editable;
    QList<PeopleModel> *m_people = nullptr;
    QGridLayout *m_grid;
};
