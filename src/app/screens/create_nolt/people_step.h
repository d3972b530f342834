#pragma once

#include <QRegularExpression>
#include <QWidget>

#include <memory>

class CreateNoltDataProvider;
class PeopleList;
class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QStackedWidget;
struct PendingLookups;

// The fourth step: people are added by e-mail address (each looked up on the server), listed
// with their status and removed again; "Send Invite" when someone has not been invited yet.
class PeopleStep : public QWidget {
    Q_OBJECT
public:
    explicit PeopleStep(CreateNoltDataProvider &state, QWidget *parent = nullptr);

    void refresh();
    QWidget *firstField() const;
    bool isEmailValid() const { return m_isEmailValid; }

    // The address pattern of the field (case-sensitive).
    static const QRegularExpression &emailPattern();
    // Splits pasted text at commas, semicolons, blanks and line ends: the valid addresses, and
    // the rest joined by blanks.
    static std::pair<QStringList, QString> splitAddresses(const QString &text);

    // Adds the person of the field's text (the "Add people" button and Enter).
    void addPerson();

protected:
    void changeEvent(QEvent *event) override;

private:
    void onTextChanged(const QString &text);
    void startLookup(const QString &email);
    void retranslate();

    CreateNoltDataProvider &m_state;
    QLineEdit *m_emailController;
    QPushButton *m_add;
    QCheckBox *m_sendInvite;
    PeopleList *m_list;
    QLabel *m_empty;
    QLabel *m_emailLabel;
    bool m_isEmailValid = false;
    // The lookups not yet listed, in the order their addresses were entered.
    std::shared_ptr<PendingLookups> m_pending;
};
