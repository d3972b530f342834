#pragma once

#include <QWidget>

class CreateNoltDataProvider;
class LicenseTable;
class QLabel;

// The third step: the organisation's required licences (ticked, locked) and its optional ones
// (ticked by choice; those an edited Nolt already carries stay ticked and locked).
class ControlStep : public QWidget {
    Q_OBJECT
public:
    explicit ControlStep(CreateNoltDataProvider &state, QWidget *parent = nullptr);

    void refresh();
    QWidget *firstField() const;
    LicenseTable *requiredTable() const { return m_required; }
    LicenseTable *optionalTable() const { return m_optional; }

protected:
    void changeEvent(QEvent *event) override;

private:
    void retranslate();

    CreateNoltDataProvider &m_state;
    QLabel *m_heading, *m_requiredHeading, *m_optionalHeading;
    LicenseTable *m_required;
    LicenseTable *m_optional;
};
