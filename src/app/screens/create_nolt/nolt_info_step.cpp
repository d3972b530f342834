/*
 * Builds the first wizard step as a grid with the author, title and description fields in column 0
 * and the overall visibility and two visibility dropdowns in column 1. Typing writes straight into
 * the creation state, and refresh() copies the state back only where it differs. validate()
 * switches on the error texts, which from then on follow the typing until refresh() sees a fresh,
 * empty creation. The author comes from an asynchronous user-id request that fills both the field
 * and the state.
 */
#include "screens/create_nolt/nolt_info_step.h"

#include "api/api_service.h"
#include "l10n/s.h"
#include "providers/create_nolt_provider.h"
#include "screens/create_nolt/visibility_dropdown.h"
#include "shell/guarded_zone.h"

#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QVBoxLayout>

#include <algorithm>

namespace {

// The request may finish after the field or the creation state is gone, so both are held by
// QPointer and checked after the await. A missing id sets an empty author, which validate() then
// reports as required.
QCoro::Task<> fetchAuthor(QPointer<QLineEdit> field, CreateNoltDataProvider *state,
                          ApiService *api) {
    QPointer<CreateNoltDataProvider> stateGuard(state);
    const std::optional<QString> userId = co_await api->getUserId();
    if (!field || !stateGuard)
        co_return;
    field->setText(userId.value_or(QString()));
    stateGuard->setAuthor(userId.value_or(QString()));
}

QLabel *errorLabel(QWidget *parent, const QString &name) {
    auto *label = new QLabel(parent);
    label->setObjectName(name);
    // The textRole property lets a style sheet select error labels; the palette gives them a fixed
    // text colour.
    label->setProperty("textRole", QStringLiteral("error"));
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, QColor(0xd3, 0x2f, 0x2f));
    label->setPalette(palette);
    // Its line is kept while empty, so that a message never moves the fields below it (a click
    // meant for one field would land in another).
    label->setMinimumHeight(label->fontMetrics().height());
    return label;
}

void showError(QLabel *label, const QString &text) {
    label->setText(text);
}

} // namespace

NoltInfoStep::NoltInfoStep(CreateNoltDataProvider &state, ApiService &api, QWidget *parent)
    : QWidget(parent)
    , m_state(state)
    , m_api(api) {
    setObjectName(QStringLiteral("noltInfoStep"));
    auto *outer = new QHBoxLayout(this);
    auto *form = new QWidget(this);
    form->setMaximumWidth(800);
    // The form takes the width there is, up to its maximum, and stays centred beyond it.
    outer->addStretch();
    outer->addWidget(form, 1, Qt::AlignTop);
    outer->addStretch();
    auto *grid = new QGridLayout(form);
    // Column 0 (the fields) takes all spare width; column 1 keeps the width of its visibility
    // controls.
    grid->setColumnStretch(0, 1);
    grid->setHorizontalSpacing(16);
    grid->setVerticalSpacing(4);

    // Stacks a label, its field and its error line into one column widget, returning the three
    // widgets through the reference parameters. setBuddy sends the label's shortcut focus to the
    // field.
    const auto fieldColumn = [form](QLabel *&label, QLineEdit *&field, QLabel *&error,
                                    const QString &name, const QString &errorName) {
        auto *column = new QWidget(form);
        auto *layout = new QVBoxLayout(column);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->setSpacing(2);
        label = new QLabel(column);
        field = new QLineEdit(column);
        field->setObjectName(name);
        label->setBuddy(field);
        error = errorLabel(column, errorName);
        layout->addWidget(label);
        layout->addWidget(field);
        layout->addWidget(error);
        return column;
    };

    grid->addWidget(fieldColumn(m_authorLabel, m_userIdController, m_authorError,
                                QStringLiteral("createNoltAuthorTextbox"),
                                QStringLiteral("authorError")),
                    0, 0);
    m_userIdController->setReadOnly(true);
    // The author field is skipped by Tab but can still be clicked, for example to select and copy
    // the id.
    m_userIdController->setFocusPolicy(Qt::ClickFocus);
    auto *overall = new QWidget(form);
    overall->setObjectName(QStringLiteral("overallVisibility"));
    auto *overallLayout = new QHBoxLayout(overall);
    m_overallIcon = new QLabel(overall);
    m_overallText = new QLabel(overall);
    m_overallText->setObjectName(QStringLiteral("overallVisibilityText"));
    overallLayout->addWidget(m_overallIcon);
    overallLayout->addWidget(m_overallText);
    overallLayout->addStretch();
    grid->addWidget(overall, 0, 1, Qt::AlignBottom);

    grid->addWidget(fieldColumn(m_titleLabel, m_title, m_titleError,
                                QStringLiteral("createNoltTitleTextbox"),
                                QStringLiteral("titleError")),
                    1, 0);
    VisibilityDropdown::Texts texts{&S::labelCustom, &S::labelCustomDescription, &S::labelEveryone,
                                    &S::labelEveryoneDescription, &S::labelWhoCanSee};
    // The dropdown reads and writes the creation state only through these two functions, so it
    // keeps no copy of the visibility.
    m_nameVisibility =
        new VisibilityDropdown([this] { return m_state.namePublic(); },
                               [this](bool value) { m_state.setNamePublic(value); }, texts, form);
    m_nameVisibility->setObjectName(QStringLiteral("titleVisibility"));
    grid->addWidget(m_nameVisibility, 1, 1, Qt::AlignTop | Qt::AlignLeft);

    grid->addWidget(fieldColumn(m_descriptionLabel, m_description, m_descriptionError,
                                QStringLiteral("createNoltDescriptionTextbox"),
                                QStringLiteral("descriptionError")),
                    2, 0);
    m_descriptionVisibility = new VisibilityDropdown(
        [this] { return m_state.descriptionPublic(); },
        [this](bool value) { m_state.setDescriptionPublic(value); }, texts, form);
    m_descriptionVisibility->setObjectName(QStringLiteral("descriptionVisibility"));
    grid->addWidget(m_descriptionVisibility, 2, 1, Qt::AlignTop | Qt::AlignLeft);
    // The empty row 3 takes the spare height, so the fields stay packed at the top.
    grid->setRowStretch(3, 1);
    // The dropdowns are made at least as tall as the line edits, so each sits level with its
    // field.
    m_nameVisibility->setMinimumHeight(m_title->sizeHint().height());
    m_descriptionVisibility->setMinimumHeight(m_description->sizeHint().height());

    // textEdited fires only on user input, not on the setText calls in refresh(), so refreshing
    // never writes back into the state. Once validation has run, the error follows each keystroke.
    connect(m_title, &QLineEdit::textEdited, this, [this](const QString &text) {
        m_state.setTitle(text);
        if (m_validated)
            showError(m_titleError, text.isEmpty() ? S::labelTitleRequired() : QString());
    });
    connect(m_description, &QLineEdit::textEdited, this, [this](const QString &text) {
        m_state.setDescription(text);
        if (m_validated)
            showError(m_descriptionError,
                      text.isEmpty() ? S::labelDescriptionRequired() : QString());
    });

    // The validator outlives nothing: once this step is gone it answers "not valid".
    state.setFormValidator(
        [self = QPointer<NoltInfoStep>(this)] { return self && self->validate(); });
    retranslate();
    refresh();
    loadAuthor();
}

void NoltInfoStep::loadAuthor() {
    // The task gets the field and the state as pointers it can guard, since it may outlive this
    // step.
    runGuarded(fetchAuthor(m_userIdController, &m_state, &m_api));
}

QWidget *NoltInfoStep::firstField() const {
    return m_title;
}

bool NoltInfoStep::validate() {
    // From here on, edits update the error texts live (see the textEdited handlers).
    m_validated = true;
    // Checks the field texts, not the state, so an author still being fetched counts as missing.
    const bool author = !m_userIdController->text().isEmpty();
    const bool title = !m_title->text().isEmpty();
    const bool description = !m_description->text().isEmpty();
    showError(m_authorError, author ? QString() : S::labelNameRequired());
    showError(m_titleError, title ? QString() : S::labelTitleRequired());
    showError(m_descriptionError, description ? QString() : S::labelDescriptionRequired());
    return author && title && description;
}

void NoltInfoStep::refresh() {
    // Only a change from elsewhere (a reset, a loaded Nolt) is written into the fields, so the
    // cursor of a field being typed in stays where it is.
    if (m_title->text() != m_state.title())
        m_title->setText(m_state.title());
    if (m_description->text() != m_state.description())
        m_description->setText(m_state.description());
    // An author not yet set in the state leaves the field alone, so an id already fetched is not
    // blanked.
    if (!m_state.author().isEmpty() && m_userIdController->text() != m_state.author()) {
        m_userIdController->setText(m_state.author());
        m_userIdController->setCursorPosition(0); // an address too long to fit shows its start
    }
    // All five conditions hold only for a new, untouched creation, such as after a reset. An edit
    // or a later step keeps the errors shown.
    if (m_state.title().isEmpty() && m_state.description().isEmpty() && m_state.files().isEmpty() &&
        m_state.currentStep() == 0 && !m_state.isEditing()) {
        // A fresh form shows no errors until it is checked again.
        m_validated = false;
        showError(m_titleError, QString());
        showError(m_descriptionError, QString());
        showError(m_authorError, QString());
    }
    m_nameVisibility->refresh();
    m_descriptionVisibility->refresh();
    showOverall();
}

void NoltInfoStep::showOverall() {
    // Public when either part is public. For example, namePublic false with descriptionPublic true
    // shows "Everyone".
    const bool isPublic = m_state.namePublic() || m_state.descriptionPublic();
    m_overallIcon->setPixmap(
        VisibilityDropdown::choiceIcon(isPublic, palette().color(QPalette::WindowText))
            .pixmap(20, 20));
    m_overallText->setText(isPublic ? S::labelEveryone() : S::labelCustom());
    // As wide as the wider word, so that the column (and the fields beside it) keeps its width.
    int widest = 0;
    // Both words are measured with the label's current font through a temporary label, and the
    // larger width is fixed on the label.
    for (const QString &word : {S::labelEveryone(), S::labelCustom()}) {
        QLabel probe(word);
        probe.setFont(m_overallText->font());
        widest = std::max(widest, probe.sizeHint().width());
    }
    m_overallText->setFixedWidth(widest);
}

void NoltInfoStep::changeEvent(QEvent *event) {
    if (event->type() == QEvent::LanguageChange) {
        retranslate();
    } else if (event->type() == QEvent::PaletteChange) {
        showOverall();
    }
    QWidget::changeEvent(event);
}

void NoltInfoStep::retranslate() {
    m_authorLabel->setText(S::labelAuthor());
    m_titleLabel->setText(S::labelTitle());
    m_title->setPlaceholderText(S::labelTitle());
    m_title->setAccessibleName(S::labelTitle());
    m_descriptionLabel->setText(S::labelDescription());
    m_description->setPlaceholderText(S::labelDescription());
    m_description->setAccessibleName(S::labelDescription());
    m_userIdController->setAccessibleName(S::labelAuthor());
    m_nameVisibility->setToolTip(S::labelWhoCanSee());
    m_descriptionVisibility->setToolTip(S::labelWhoCanSee());
    // Re-running validate() after a language change rewrites the shown errors in the new language.
    if (m_validated)
        validate();
    // The icon, word and fixed width depend on the language too, so they are rebuilt here.
    showOverall();
}
