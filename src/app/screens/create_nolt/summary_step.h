#pragma once

#include <QWidget>

class CreateNoltDataProvider;
class FileCardList;
class LicenseTable;
class NoltInfoForm;
class PeopleList;
class QLabel;

// The last step: everything the Nolt will hold, read-only, in one scrolling column: the
// information, the chosen licences, the files with their number and total size, the people.
class SummaryStep : public QWidget {
    Q_OBJECT
public:
    explicit SummaryStep(CreateNoltDataProvider &state, QWidget *parent = nullptr);

    void refresh();
    QWidget *firstField() const;
    // Builds the file cards this step will show in an area of `size`, while it is not shown.
    void prepareCards(QSize size);
    FileCardList *cards() const { return m_cards; }

protected:
    void changeEvent(QEvent *event) override;

private:
    void retranslate();
    void showTotals();

    CreateNoltDataProvider &m_state;
    NoltInfoForm *m_info;
    QLabel *m_licensesHeading, *m_contentHeading, *m_peopleHeading, *m_totals, *m_noPeople;
    LicenseTable *m_licenses;
    FileCardList *m_cards;
    PeopleList *m_people;
};
