/*
 * Switches a stacked widget between a card list and a file list for one Nolt's records, which the
 * caller owns and passes by pointer. The choice of view is read from the preference store at start
 * and written back on every switch. The list is refilled only when the set of entry ids changes.
 * The extract buttons are re-evaluated after each change of view, selection or records. Extraction
 * asks for a folder, then starts one AsyncProcessor job and announces it on the job notice board.
 */
#include "screens/open_nolt/nolt_files_panel.h"

#include "jobs/async_processor.h"
#include "l10n/s.h"
#include "platform/dialogs.h"
#include "platform/preference_store.h"
#include "screens/open_nolt/file_list_view.h"
#include "shell/guarded_zone.h"
#include "shell/service_registry.h"
#include "widgets/file_card_list.h"
#include "widgets/job_notice_board.h"

#include <QButtonGroup>
#include <QEvent>
#include <QHBoxLayout>
#include <QPointer>
#include <QPushButton>
#include <QStackedWidget>
#include <QStyle>
#include <QVBoxLayout>

NoltFilesPanel::NoltFilesPanel(QWidget *parent)
    : QWidget(parent) {
    setObjectName(QStringLiteral("noltFilesPanel"));
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(8);

    auto *bar = new QHBoxLayout;
    bar->setContentsMargins(0, 0, 0, 0);
    bar->setSpacing(4);
    // The group makes the two view buttons exclusive; showList also sets both check states, so
    // switches made in code match the buttons.
    auto *views = new QButtonGroup(this);
    m_cardsButton = new QPushButton(this);
    m_cardsButton->setObjectName(QStringLiteral("filesAsCards"));
    m_listButton = new QPushButton(this);
    m_listButton->setObjectName(QStringLiteral("filesAsList"));
    for (QPushButton *button : {m_cardsButton, m_listButton}) {
        button->setCheckable(true);
        views->addButton(button);
        bar->addWidget(button);
    }
    bar->addStretch();
    m_extractSelected = new QPushButton(this);
    m_extractSelected->setObjectName(QStringLiteral("extractSelected"));
    m_extractSelected->setProperty("variant", QStringLiteral("tonal"));
    m_extractAll = new QPushButton(this);
    m_extractAll->setObjectName(QStringLiteral("extractAll"));
    m_extractAll->setProperty("variant", QStringLiteral("tonal"));
    bar->addWidget(m_extractSelected);
    bar->addWidget(m_extractAll);
    column->addLayout(bar);

    m_stack = new QStackedWidget(this);
    m_cards = new FileCardList(m_stack);
    m_cards->setObjectName(QStringLiteral("openNoltFiles"));
    m_list = new FileListView(m_stack);
    m_stack->addWidget(m_cards);
    m_stack->addWidget(m_list);
    column->addWidget(m_stack, 1);

    const std::optional<QString> stored =
        ServiceRegistry::instance().get<PreferenceStore>().getString(
            QString::fromLatin1(kViewPreference));
    // A stored value other than "list", or none at all, opens the card view; the call also writes
    // the choice back.
    showList(stored == QStringLiteral("list"));

    connect(m_cardsButton, &QPushButton::clicked, this, [this] { showList(false); });
    connect(m_listButton, &QPushButton::clicked, this, [this] { showList(true); });
    connect(m_list, &FileListView::selectionChanged_, this, &NoltFilesPanel::updateActions);
    connect(m_list, &FileListView::viewRequested, this,
            [this](const FileModel &file) { runGuarded(m_cards->_viewInApp(file)); });
    connect(m_extractSelected, &QPushButton::clicked, this,
            [this] { runGuarded(extractFiles(m_list->selectedFiles())); });
    connect(m_extractAll, &QPushButton::clicked, this,
            [this] { runGuarded(extractFiles(m_files ? *m_files : QList<FileModel>())); });
    retranslate();
}

bool NoltFilesPanel::showsList() const {
    return m_stack->currentWidget() == m_list;
}

void NoltFilesPanel::showList(bool list) {
    // The cast gives both branches of the conditional the same pointer type.
    m_stack->setCurrentWidget(list ? static_cast<QWidget *>(m_list) : m_cards);
    m_listButton->setChecked(list);
    m_cardsButton->setChecked(!list);
    // The view shown stands out as a tonal button, the other reads as text.
    for (QPushButton *button : {m_cardsButton, m_listButton}) {
        button->setProperty("variant",
                            button->isChecked() ? QStringLiteral("tonal") : QStringLiteral("text"));
        // Unpolishing and polishing make the style sheet read the changed "variant" property;
        // setting the property alone does not restyle the button.
        button->style()->unpolish(button);
        button->style()->polish(button);
    }
    ServiceRegistry::instance().get<PreferenceStore>().setString(
        QString::fromLatin1(kViewPreference),
        list ? QStringLiteral("list") : QStringLiteral("cards"));
    // Changes made while the cards were shown may have left the list behind, so it is synced when
    // it appears.
    if (list)
        syncList();
    updateActions();
}

void NoltFilesPanel::setNolt(const QString &noltId, const std::optional<QString> &noltPath,
                             const QString &noltName, bool mayExtractAll) {
    m_noltId = noltId;
    m_noltPath = noltPath;
    m_noltName = noltName;
    m_mayExtractAll = mayExtractAll;
    m_cards->setNolt(noltId, noltPath);
}

void NoltFilesPanel::setFiles(QList<FileModel> *files) {
    m_files = files;
    m_cards->setFiles(files);
    // Clearing the remembered ids forces syncList to refill, even when the new records carry the
    // same ids.
    m_listed.clear();
    syncList();
    updateActions();
}

void NoltFilesPanel::refresh() {
    m_cards->refresh();
    syncList();
    updateActions();
}

void NoltFilesPanel::syncList() {
    // The list reads the records again only when they are other records (thumbnails, which
    // the list does not show, change often).
    QList<quint64> ids;
    if (m_files) {
        ids.reserve(m_files->size());
        for (const FileModel &file : *m_files)
            ids.append(file.entryId);
    }
    // Equal ids skip the refill only when there are some. For example, ids {4, 7} twice in a row
    // skip the second refill, while an empty id list refills every time.
    if (ids == m_listed && !ids.isEmpty())
        return;
    m_listed = ids;
    m_list->setFiles(m_files ? *m_files : QList<FileModel>());
}

void NoltFilesPanel::updateActions() {
    m_extractSelected->setVisible(showsList());
    // Extract selected is shown only with the list, but its enabled state follows the list's
    // selection even while it is hidden.
    m_extractSelected->setEnabled(!m_list->selectedFiles().isEmpty());
    m_extractAll->setEnabled(m_files && !m_files->isEmpty());
}

QCoro::Task<> NoltFilesPanel::extractFiles(QList<FileModel> files) {
    // The QPointer tells whether the panel was destroyed across each co_await; members are read
    // only after checking it.
    QPointer<NoltFilesPanel> self(this);
    Dialogs *dialogs = Dialogs::instance();
    // With no dialog service, or nothing to extract, the task ends without asking for a folder.
    if (!dialogs || files.isEmpty())
        co_return;
    const QString title = S::labelChooseExtractFolder();
    const std::optional<QString> folder = co_await dialogs->pickFolder(title);
    // Cancelling the folder dialog yields no value and ends the task here.
    if (!folder || !self)
        co_return;
    const QString label = QStringLiteral("NOLT - ") + S::labelDownload();
    // A Nolt with no known path passes an empty path to the job.
    const QString noltPath = m_noltPath.value_or(QString());
    const QString target = *folder;
    const quint64 jobId =
        co_await ServiceRegistry::instance().get<AsyncProcessor>().extractFilesFromNolt(
            label, m_noltName, m_noltId, noltPath, files, target, m_mayExtractAll);
    // The job id arrives only after an await, and the panel may be gone by then.
    if (!self)
        co_return;
    // The notice board is looked up from the root navigator when there is one, otherwise from this
    // panel.
    if (JobNoticeBoard *board =
            JobNoticeBoard::of(NavigatorKey::root() ? NavigatorKey::root() : this))
        board->showStarted(jobId, S::labelExtractionStarted());
}

void NoltFilesPanel::changeEvent(QEvent *event) {
    if (event->type() == QEvent::LanguageChange)
        retranslate();
    QWidget::changeEvent(event);
}

void NoltFilesPanel::retranslate() {
    m_cardsButton->setText(S::labelViewAsCards());
    m_listButton->setText(S::labelViewAsList());
    m_extractSelected->setText(S::labelExtractSelected());
    m_extractAll->setText(S::labelExtractAll());
}
