#include "screens/create_nolt/people_step.h"

#include "l10n/s.h"
#include "models/user_dto.h"
#include "providers/create_nolt_provider.h"
#include "screens/create_nolt/people_list.h"
#include "shell/guarded_zone.h"

#include <QCheckBox>
#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

#include <deque>
#include <exception>
#include <optional>

// One address being looked up; `user` is set when the server answered.
struct PendingLookup {
    QString email;
    quint64 run = 0;
    std::optional<UserDto> user;
    bool ended = false;
};

// Lookups run side by side and their answers come in any order, but people are listed in the
// order their addresses were entered: an answer waits here for those entered before it.
struct PendingLookups {
    std::deque<std::shared_ptr<PendingLookup>> queue;
};

namespace {

// Lists every answered person at the front of the queue; lookups of an ended wizard run are
// dropped.
void listAnswered(CreateNoltDataProvider &state, PendingLookups &pending) {
    bool added = false;
    while (!pending.queue.empty() &&
           (pending.queue.front()->ended || pending.queue.front()->run != state.runId())) {
        const std::shared_ptr<PendingLookup> first = pending.queue.front();
        pending.queue.pop_front();
        if (!first->user || first->run != state.runId())
            continue;
        state.people().append(
            PeopleModel(first->email, first->user->isRegistered, first->user->isInvited));
        added = true;
    }
    if (added)
        state.notifyUpdates();
}

// Looks the address up and lists the person in turn, unless the wizard was reset or left
// meanwhile; a failed lookup lists nobody and reports its error.
QCoro::Task<> lookUpAndAdd(QPointer<CreateNoltDataProvider> state,
                           std::shared_ptr<PendingLookups> pending,
                           std::shared_ptr<PendingLookup> lookup) {
    std::exception_ptr failure;
    try {
        lookup->user = co_await state->getUserDetails(lookup->email);
    } catch (...) {
        failure = std::current_exception();
    }
    lookup->ended = true;
    if (state)
        listAnswered(*state, *pending);
    if (failure)
        std::rethrow_exception(failure);
}

} // namespace

const QRegularExpression &PeopleStep::emailPattern() {
    static const QRegularExpression pattern(
        QStringLiteral("^[a-zA-Z0-9._%+-]+@[a-zA-Z0-9.-]+\\.[a-zA-Z]{2,}$"));
    return pattern;
}

std::pair<QStringList, QString> PeopleStep::splitAddresses(const QString &text) {
    static const QRegularExpression separators(QStringLiteral("[,;\\s]+"));
    QStringList valid;
    QStringList rest;
    for (const QString &part : text.split(separators, Qt::SkipEmptyParts)) {
        if (emailPattern().match(part).hasMatch())
            valid << part;
        else
            rest << part;
    }
    return {valid, rest.join(QLatin1Char(' '))};
}

PeopleStep::PeopleStep(CreateNoltDataProvider &state, QWidget *parent)
    : QWidget(parent)
    , m_state(state)
    , m_pending(std::make_shared<PendingLookups>()) {
    setObjectName(QStringLiteral("peopleStep"));
    auto *outer = new QHBoxLayout(this);
    auto *column = new QWidget(this);
    column->setMaximumWidth(800);
    // The column takes the width there is, up to its maximum, and stays centred beyond it (at
    // its own narrow size the address field would cut its hint).
    outer->addStretch();
    outer->addWidget(column, 1);
    outer->addStretch();
    auto *layout = new QVBoxLayout(column);

    m_emailLabel = new QLabel(column);
    auto *row = new QHBoxLayout;
    m_emailController = new QLineEdit(column);
    m_emailController->setObjectName(QStringLiteral("createNoltEmailTextbox"));
    m_emailLabel->setBuddy(m_emailController);
    m_add = new QPushButton(column);
    m_add->setObjectName(QStringLiteral("createNoltAddPeopleButton"));
    m_add->setProperty("variant", QStringLiteral("tonal"));
    m_add->setEnabled(false);
    row->addWidget(m_emailController, 1);
    row->addWidget(m_add);
    layout->addWidget(m_emailLabel);
    layout->addLayout(row);

    m_sendInvite = new QCheckBox(column);
    m_sendInvite->setObjectName(QStringLiteral("createNoltSendInvite"));
    layout->addWidget(m_sendInvite);
    m_list = new PeopleList(true, column);
    m_list->setPeople(&m_state.people());
    m_list->onChanged = [this] {
        m_state.notifyUpdates();
    };
    layout->addWidget(m_list);
    m_empty = new QLabel(column);
    m_empty->setObjectName(QStringLiteral("noPeopleLabel"));
    m_empty->setAlignment(Qt::AlignCenter);
    layout->addWidget(m_empty, 1);
    layout->addStretch();

    connect(m_emailController, &QLineEdit::textChanged, this, &PeopleStep::onTextChanged);
    connect(m_emailController, &QLineEdit::returnPressed, this,
            [this] { runGuarded([this] { addPerson(); }); });
    connect(m_add, &QPushButton::clicked, this, [this] { runGuarded([this] { addPerson(); }); });
    connect(m_sendInvite, &QCheckBox::toggled, this, [this](bool checked) {
        runGuarded([this, checked] {
            if (checked != m_state.sendInvite())
                m_state.setSendInvite(checked);
        });
    });
    retranslate();
    refresh();
}

QWidget *PeopleStep::firstField() const {
    return m_emailController;
}

void PeopleStep::onTextChanged(const QString &text) {
    const auto [valid, rest] = splitAddresses(text);
    if (valid.size() + (rest.isEmpty() ? 0 : 1) > 1 && !valid.isEmpty()) {
        // Several addresses at once (pasted): each valid one is added, the rest stays.
        m_emailController->setText(rest);
        for (const QString &address : valid)
            startLookup(address.toLower());
        return;
    }
    m_isEmailValid = emailPattern().match(text).hasMatch();
    m_add->setEnabled(m_isEmailValid);
}

void PeopleStep::addPerson() {
    if (!m_isEmailValid)
        return;
    const QString email = m_emailController->text().toLower();
    m_emailController->clear();
    if (email.isEmpty())
        return;
    startLookup(email);
}

void PeopleStep::startLookup(const QString &email) {
    auto lookup = std::make_shared<PendingLookup>();
    lookup->email = email;
    lookup->run = m_state.runId();
    m_pending->queue.push_back(lookup);
    runGuarded(lookUpAndAdd(QPointer<CreateNoltDataProvider>(&m_state), m_pending, lookup));
}

void PeopleStep::refresh() {
    const QList<PeopleModel> &people = m_state.people();
    bool someoneNotInvited = false;
    for (const PeopleModel &person : people)
        someoneNotInvited = someoneNotInvited || !person.isInvited;
    m_sendInvite->setVisible(!people.isEmpty() && someoneNotInvited);
    {
        const QSignalBlocker blocker(m_sendInvite);
        m_sendInvite->setChecked(m_state.sendInvite());
    }
    m_list->setVisible(!people.isEmpty());
    m_list->refresh();
    m_empty->setVisible(people.isEmpty());
    if (m_state.people().isEmpty() && m_state.title().isEmpty() && m_state.currentStep() == 0)
        m_emailController->clear(); // a new run starts with an empty field
}

void PeopleStep::changeEvent(QEvent *event) {
    if (event->type() == QEvent::LanguageChange)
        retranslate();
    QWidget::changeEvent(event);
}

void PeopleStep::retranslate() {
    m_emailLabel->setText(S::labelEnterEmail());
    m_emailController->setPlaceholderText(S::labelEnterEmail());
    m_emailController->setAccessibleName(S::labelEnterEmail());
    m_add->setText(S::labelAddPeople());
    m_sendInvite->setText(S::labelSendInvite());
    m_empty->setText(S::labelNoPeopleAdded());
}
