/*
 * Shows the content step of the Nolt wizard: buttons to add a folder, add files or clear them,
 * above a FileCardList of the provider's files. Every change goes through the
 * CreateNoltDataProvider, and card edits are reported back through notifyUpdates. refresh() reads
 * the editing and loading state to show the buttons and set the card options; prepareCards()
 * builds cards ahead of showing the step.
 */
#include "screens/create_nolt/content_step.h"

#include "l10n/s.h"
#include "platform/dialogs.h"
#include "providers/create_nolt_provider.h"
#include "shell/guarded_zone.h"
#include "widgets/file_card_list.h"
#include "widgets/flow_layout.h"

#include <QEvent>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

ContentStep::ContentStep(CreateNoltDataProvider &state, QWidget *parent)
    : QWidget(parent)
    , m_state(state) {
    setObjectName(QStringLiteral("contentStep"));
    auto *layout = new QVBoxLayout(this);
    m_buttons = new QWidget(this);
    // The buttons wrap onto a second line where their texts are long (Hungarian at 800 px).
    auto *row = new FlowLayout(m_buttons, 8);
    row->setContentsMargins(0, 0, 0, 0);
    m_addFolder = new QPushButton(m_buttons);
    m_addFolder->setObjectName(QStringLiteral("createNoltAddFolderButton"));
    m_addFiles = new QPushButton(m_buttons);
    m_addFiles->setObjectName(QStringLiteral("createNoltAddFilesButton"));
    m_clear = new QPushButton(m_buttons);
    m_clear->setObjectName(QStringLiteral("createNoltClearFilesButton"));
    for (QPushButton *button : {m_addFolder, m_addFiles, m_clear}) {
        button->setProperty("variant", QStringLiteral("tonal"));
        row->addWidget(button);
    }
    layout->addWidget(m_buttons);

    m_cards = new FileCardList(this);
    m_cards->setObjectName(QStringLiteral("contentFileCards"));
    m_cards->onChanged = [this] {
        m_state.notifyUpdates();
    };
    m_cards->onGenerateThumbnail = [this](const FileModel &file) {
        m_state.setFileThumbnail(file);
    };
    m_cards->onBusy = [](const FileModel &, bool) {
    };
    m_cards->nameError = [this](qsizetype index) {
        return CreateNoltDataProvider::nameProblemText(m_state.nameProblem(index));
    };
    m_cards->setFiles(&m_state.files());
    layout->addWidget(m_cards, 1);

    // The add buttons reach the provider through a QPointer, so a click after the provider is gone
    // does nothing. The clear button captures this instead; its connection ends with this step.
    QPointer<CreateNoltDataProvider> guard(&m_state);
    connect(m_addFolder, &QPushButton::clicked, this, [guard] {
        if (guard)
            runGuarded(guard->pickFolder());
    });
    connect(m_addFiles, &QPushButton::clicked, this, [guard] {
        if (guard)
            runGuarded(guard->pickFiles());
    });
    connect(m_clear, &QPushButton::clicked, this, [this] { runGuarded(clearAfterConfirmation()); });
    retranslate();
    refresh();
}

QCoro::Task<> ContentStep::clearAfterConfirmation() {
    // The dialog waits for the user, and this step may be destroyed or an edit may begin
    // meanwhile, so both are checked again after it.
    QPointer<ContentStep> self(this);
    Dialogs *dialogs = Dialogs::instance();
    // When there are no files, or no dialogs are installed, there is nothing to ask about.
    if (!dialogs || m_state.files().isEmpty())
        co_return;
    const QString title = S::labelClearFiles();
    const QString question = S::labelClearFilesQuestion();
    const QString yes = S::labelYes();
    const QString no = S::labelNo();
    const bool confirmed = co_await dialogs->confirm(title, question, yes, no);
    if (!self || !confirmed || self->m_state.isEditing())
        co_return;
    self->m_state.clearFiles();
}

QWidget *ContentStep::firstField() const {
    // While editing, the buttons are hidden, so focus goes to the cards instead.
    return m_buttons->isVisible() ? static_cast<QWidget *>(m_addFolder) : m_cards;
}

void ContentStep::prepareCards(QSize size) {
    // isVisibleTo(this) is used because this runs while the step is not shown, when isVisible() is
    // false. Example: an 800×600 area with a 40 px button row leaves 800×560 for the cards.
    const int buttons = m_buttons->isVisibleTo(this) ? m_buttons->sizeHint().height() : 0;
    m_cards->prepareCards(QSize(size.width(), size.height() - buttons));
}

void ContentStep::refresh() {
    const bool editing = m_state.isEditing();
    m_buttons->setVisible(!editing);
    for (QPushButton *button : {m_addFolder, m_addFiles, m_clear})
        button->setEnabled(!m_state.isLoading());
    // Clear also needs files, so this overrides the enabled state the loop just gave it.
    m_clear->setEnabled(!m_state.isLoading() && !m_state.files().isEmpty());
    FileCardOptions options;
    options.readOnly = false;
    options.showOwnerOptions = true;
    options.allowDelete = !editing;
    options.hideActions = true;
    // Options are set only when they differ, which avoids a setOptions call on every refresh.
    if (!(m_cards->options() == options))
        m_cards->setOptions(options);
    m_cards->setNolt(m_state.noltId(), m_state.outputPath());
    m_cards->refresh();
}

void ContentStep::changeEvent(QEvent *event) {
    if (event->type() == QEvent::LanguageChange)
        retranslate();
    QWidget::changeEvent(event);
}

void ContentStep::retranslate() {
    m_addFolder->setText(S::labelAddFolder());
    m_addFiles->setText(S::labelAddFiles());
    m_clear->setText(S::labelClearFiles());
}
