/*
 * Holds the state of the NOLT create/edit form, covering details, licenses, people and files. It
 * provides the coroutines that load that state from the API, add local files in the background,
 * pick the output file and write changes back. Two counters guard those coroutines. m_loadRun is
 * bumped only by resetForm and ends the loading chain. m_pickerRun is bumped by picks, addPaths,
 * cancels, clears and resets, and ends file additions. Each coroutine keeps its counter value and
 * a QPointer across awaits and returns quietly once either no longer holds. A shared AddProgress
 * record carries the running count and the cancel flag between the background builder and the
 * event loop.
 */
#include "providers/create_nolt_provider.h"

#include "api/api_service.h"
#include "diagnostics/feedback_factory.h"
#include "documents/file_entry_builder.h"
#include "documents/file_thumbnails.h"
#include "jobs/background_task.h"
#include "l10n/s.h"
#include "platform/app_paths.h"
#include "platform/dialogs.h"
#include "platform/safe_file_name.h"
#include "platform/timer_wait.h"

#include <QDir>
#include <QFileInfo>
#include <QHash>
#include <QPointer>

#include <chrono>

namespace {

// Steps run from 0 to kLastStep, and steps 2 to 4 have no checks of their own.
constexpr int kLastStep = 4;
constexpr auto kOverlayDelay = std::chrono::milliseconds(100);
// The timer polls the shared count instead of the worker reporting each file, so the count on
// screen changes at most ten times a second.
constexpr int kCountInterval = 100; // ms between running-count reports

// Started from ordinary code, so that the work and its captures live outside any coroutine
// frame.
QCoro::Task<QList<FileModel>> buildInBackground(QStringList paths, UniqueNames names,
                                                std::shared_ptr<AddProgress> progress) {
    // Captures by value so the work owns its paths and names and keeps the progress record alive
    // while it runs, even after the provider is gone.
    std::function<QList<FileModel>()> work = [paths, names, progress]() mutable {
        return FileEntryBuilder::buildEntries(paths, names, progress.get());
    };
    return runInBackground<QList<FileModel>>(std::move(work));
}

} // namespace

CreateNoltDataProvider::CreateNoltDataProvider(ApiService &api, FeedbackFactory &feedbackFactory,
                                               ThumbnailService &thumbnails, QObject *parent)
    : QObject(parent)
    , m_api(api)
    , m_feedbackFactory(feedbackFactory)
    , m_thumbnails(thumbnails, m_files, this, [this] { emit changed(); }) {
    m_countTimer.setInterval(kCountInterval);
    // Each tick compares the worker's count with the last one reported and signals only on a
    // change. With no progress record it reports zero.
    connect(&m_countTimer, &QTimer::timeout, this, [this] {
        const qint64 count = m_progress ? m_progress->count.load() : 0;
        if (count != m_loadingCount) {
            m_loadingCount = count;
            emit loadingCountChanged();
        }
    });
}

CreateNoltDataProvider::~CreateNoltDataProvider() {
    // Flags a running addition to stop. The work holds its own reference to the record, so the
    // flag stays readable after the provider is destroyed.
    if (m_progress)
        m_progress->cancelled = true;
}

void CreateNoltDataProvider::setAuthor(const QString &author) {
    m_author = author;
    emit changed();
}

void CreateNoltDataProvider::setLoading(bool loading) {
    m_isLoading = loading;
    emit changed();
}

void CreateNoltDataProvider::setNoltId(std::optional<QString> noltId) {
    m_noltId = std::move(noltId);
    emit changed();
}

void CreateNoltDataProvider::setNamePublic(bool isPublic) {
    m_namePublic = isPublic;
    emit changed();
}

void CreateNoltDataProvider::setDescriptionPublic(bool isPublic) {
    m_descriptionPublic = isPublic;
    emit changed();
}

void CreateNoltDataProvider::setSendInvite(bool send) {
    m_sendInvite = send;
    emit changed();
}

// ---- loading -------------------------------------------------------------------------------

QCoro::Task<> CreateNoltDataProvider::initialize() {
    QPointer<CreateNoltDataProvider> self(this);
    // The run is read before the first await. A resetForm during a fetch bumps m_loadRun, so this
    // chain stops instead of writing into the fresh form.
    const quint64 run = m_loadRun;
    co_await fetchLicenses();
    if (!self || run != m_loadRun)
        co_return;
    emit changed();
    // With a NOLT id set beforehand, the form switches to editing and loads that NOLT after the
    // licenses. The details then select optional licenses by id among those already loaded.
    if (m_noltId) {
        m_isEditing = true;
        const QString id = *m_noltId;
        co_await fetchNoltDetails(id);
        if (!self || run != m_loadRun)
            co_return;
    }
    emit changed();
}

QCoro::Task<> CreateNoltDataProvider::fetchLicenses() {
    QPointer<CreateNoltDataProvider> self(this);
    const quint64 run = m_loadRun;
    const PaginatedDto<LicenseDto> page = co_await m_api.getOrgLicenses();
    if (!self || run != m_loadRun)
        co_return;
    m_requiredLicenses.clear();
    m_optionalLicenses.clear();
    // Taken by value so the stored copy of each required license is marked selected. Optional ones
    // keep whatever selection they arrived with.
    for (LicenseDto license : page.data) {
        if (license.isRequired) {
            license.isSelected = true;
            m_requiredLicenses.append(license);
        } else {
            m_optionalLicenses.append(license);
        }
    }
    emit changed();
}

QCoro::Task<> CreateNoltDataProvider::fetchNoltDetails(QString noltId) {
    QPointer<CreateNoltDataProvider> self(this);
    const quint64 run = m_loadRun;
    // Sets the id and editing mode itself, so a direct call, without initialize, also leaves the
    // form in edit mode.
    m_noltId = noltId;
    m_isEditing = true;

    const GetNoltDto details = co_await m_api.getNoltDetails(noltId);
    if (!self || run != m_loadRun)
        co_return;
    m_title = details.name;
    m_description = details.description;
    m_namePublic = details.nameIsPublic;
    m_descriptionPublic = details.descriptionIsPublic;

    const SharedWithDto shared = co_await m_api.getSharedWith(noltId);
    if (!self || run != m_loadRun)
        co_return;
    // Users are looked up one at a time in the order given. Each is appended only after its lookup
    // returns and the run checks still hold.
    for (const QString &address : shared.users) {
        const UserDto user = co_await getUserDetails(address);
        if (!self || run != m_loadRun)
            co_return;
        m_people.append(PeopleModel(address, user.isRegistered, user.isInvited));
    }

    co_await fetchNoltFiles(noltId);
    if (!self || run != m_loadRun)
        co_return;

    // Licenses the NOLT already requires become selected and locked among the optional ones. Ids
    // that match no optional license are ignored.
    for (const QString &id : details.requiredLicenses) {
        for (LicenseDto &license : m_optionalLicenses) {
            if (license.licenseId == id) {
                license.isSelected = true;
                m_lockedLicenseIds.insert(id);
                break;
            }
        }
    }
    emit changed();
}

QCoro::Task<> CreateNoltDataProvider::fetchNoltFiles(QString noltId) {
    QPointer<CreateNoltDataProvider> self(this);
    const quint64 run = m_loadRun;
    const QList<ObjectInfoDto> objects = co_await m_api.getNoltObjects(noltId);
    if (!self || run != m_loadRun)
        co_return;
    QList<FileModel> files;
    files.reserve(objects.size());
    // Files of an existing NOLT are built from its object records and replace the current list
    // rather than joining it.
    for (const ObjectInfoDto &object : objects)
        files.append(FileEntryBuilder::fileFromObject(object)); // without local content
    m_files = files;
    emit changed();
}

void CreateNoltDataProvider::toggleLicenseSelection(const LicenseDto &license, bool selected) {
    // A request to deselect a locked license keeps it selected. The choice is applied by id to the
    // form's own copies, so the argument need not be one of them.
    if (!selected && isLicenseLocked(license))
        selected = true;
    for (LicenseDto &own : m_optionalLicenses)
        if (own.licenseId == license.licenseId)
            own.isSelected = selected;
    emit changed();
}

bool CreateNoltDataProvider::isLicenseLocked(const LicenseDto &license) const {
    return m_isEditing && m_lockedLicenseIds.contains(license.licenseId);
}

QCoro::Task<UserDto> CreateNoltDataProvider::getUserDetails(QString email) {
    return m_api.getUserDetails(std::move(email));
}

// ---- files ---------------------------------------------------------------------------------

QCoro::Task<> CreateNoltDataProvider::pickFiles() {
    return _pick(false);
}

QCoro::Task<> CreateNoltDataProvider::pickFolder() {
    return _pick(true);
}

QCoro::Task<> CreateNoltDataProvider::_pick(bool folder) {
    QPointer<CreateNoltDataProvider> self(this);
    // The pre-increment makes this pick the current run and ends any earlier pick or addition that
    // is still waiting.
    const quint64 pickerRun = ++m_pickerRun;
    m_isLoading = true;
    emit changed();
    co_await Delay(kOverlayDelay); // the overlay appears before the dialog
    // A pick or cancel made during the delay changes m_pickerRun, and this pick then returns,
    // leaving the loading state to the newer run.
    if (!self || pickerRun != m_pickerRun)
        co_return;
    Dialogs *dialogs = Dialogs::instance();
    QStringList picked;
    // Without a dialogs instance nothing is picked, which ends loading just as a cancelled dialog
    // does.
    if (dialogs && folder) {
        const QString title = S::labelAddFolder();
        const std::optional<QString> chosen = co_await dialogs->pickFolder(title);
        if (chosen)
            picked << *chosen;
    } else if (dialogs) {
        const QString title = S::labelAddFiles();
        picked = co_await dialogs->pickFiles(title);
    }
    if (!self || pickerRun != m_pickerRun)
        co_return;
    if (picked.isEmpty()) {
        finishLoading(pickerRun);
        co_return;
    }
    // The addition reads m_pickerRun itself, which still equals pickerRun here, so it continues
    // this same run.
    co_await _addInBackground(picked);
}

QCoro::Task<> CreateNoltDataProvider::addPaths(QStringList paths) {
    // Adds the given paths without a dialog. The increment ends any pick in progress, and the
    // overlay shows at once with no delay.
    ++m_pickerRun;
    m_isLoading = true;
    emit changed();
    co_await _addInBackground(std::move(paths));
}

QCoro::Task<> CreateNoltDataProvider::_addInBackground(QStringList paths) {
    QPointer<CreateNoltDataProvider> self(this);
    const quint64 pickerRun = m_pickerRun;
    // An earlier addition's record is flagged before it is replaced, so its worker can stop and
    // its result is dropped by the check after the await.
    if (m_progress)
        m_progress->cancelled = true;
    auto progress = std::make_shared<AddProgress>();
    m_progress = progress;
    m_loadingCount = 0;
    m_countTimer.start();
    emit loadingCountChanged();
    // loadingCountChanged is emitted synchronously, and a slot reacting to it may already have
    // cancelled or replaced this run.
    if (pickerRun != m_pickerRun)
        co_return; // cancelled at once

    // A shallow copy of the list as it is now: any change made to m_files meanwhile detaches
    // it from this copy, which tells below whether the names still hold.
    const QList<FileModel> listAtStart = m_files;
    QList<FileModel> added;
    try {
        // Names are made unique against the list as it is now. The worker gets its own copy of the
        // taken names and sees no later edits.
        const UniqueNames taken(m_files);
        added = co_await buildInBackground(paths, taken, progress);
    } catch (...) {
        // Only the current run ends loading and passes the error on, so a superseded run's failure
        // cannot end a newer run's overlay.
        if (self && pickerRun == m_pickerRun) {
            finishLoading(pickerRun);
            throw;
        }
        co_return; // a failure of a run that was given up is nobody's business any more
    }
    // Any of these checks ends the run without touching the list. The cancel flag also covers the
    // case where a newer addition replaced this one's record.
    if (!self || pickerRun != m_pickerRun || progress->cancelled)
        co_return;

    // The names were made against the list as it was when the work started; when the list has
    // changed since (a name edited meanwhile), a name it gained is made unique again against the
    // list as it is now. For an unchanged list the pass is skipped, and an empty list takes the
    // new records whole: with 10,000 new files either step held the event loop for tens of
    // milliseconds.
    const bool listUnchanged =
        m_files.constData() == listAtStart.constData() && m_files.size() == listAtStart.size();
    // Each added name that now clashes is remade from its local file's name, keeping its
    // extension. Names that do not clash are recorded, so later added files are checked against
    // them too.
    if (!listUnchanged) {
        UniqueNames names(m_files);
        for (FileModel &file : added) {
            if (names.contains(file.name)) {
                const QString original = QFileInfo(file.localPath).fileName();
                file.name = names.take(original, FileEntryBuilder::extensionPiece(original));
            } else {
                names.insert(file.name);
            }
        }
    }
    const qsizetype addedCount = added.size();
    if (m_files.isEmpty())
        m_files = std::move(added);
    else
        m_files.append(std::move(added));
    // Once the addition completes, the count shows the number of files added rather than the
    // worker's last running total.
    m_loadingCount = addedCount;
    emit loadingCountChanged();
    finishLoading(pickerRun);
}

void CreateNoltDataProvider::finishLoading(quint64 pickerRun) {
    // A stale run must not stop the timer, drop the progress record or end the overlay of the run
    // that replaced it.
    if (pickerRun != m_pickerRun)
        return;
    m_countTimer.stop();
    m_progress.reset();
    m_isLoading = false;
    emit changed();
}

void CreateNoltDataProvider::cancelLoading() {
    if (m_progress)
        m_progress->cancelled = true;
    // Incrementing first makes this finish match the new value, so it always goes through.
    // Coroutines still holding the old value stop at their next check.
    finishLoading(++m_pickerRun);
}

void CreateNoltDataProvider::clearFiles() {
    if (m_progress) {
        m_progress->cancelled = true;
        finishLoading(++m_pickerRun); // announces too
    }
    m_files.clear();
    emit changed();
}

QString CreateNoltDataProvider::getFinalName(const QString &name,
                                             const QString &extensionPiece) const {
    return FileEntryBuilder::getFinalName(name, extensionPiece, m_files);
}

// ---- thumbnails ----------------------------------------------------------------------------

void CreateNoltDataProvider::setFileThumbnail(const FileModel &file) {
    m_thumbnails.request(file);
}

void CreateNoltDataProvider::notifyUpdates() {
    emit changed();
}

// ---- names and steps -----------------------------------------------------------------------

CreateNoltDataProvider::NameProblem CreateNoltDataProvider::checkName(const QString &name) {
    // A name of only whitespace counts as empty. ".", "..", slashes, backslashes and control
    // characters, including DEL, are forbidden. For example, "a/b.txt" is forbidden and "  " is
    // empty.
    if (name.trimmed().isEmpty())
        return NameProblem::empty;
    if (name == QLatin1String(".") || name == QLatin1String(".."))
        return NameProblem::forbidden;
    for (const QChar c : name)
        if (c == QLatin1Char('/') || c == QLatin1Char('\\') || c.unicode() < 0x20 ||
            c.unicode() == 0x7f)
            return NameProblem::forbidden;
    return NameProblem::none;
}

CreateNoltDataProvider::NameProblem CreateNoltDataProvider::nameProblem(qsizetype index) const {
    // An index outside the list reports no problem.
    if (index < 0 || index >= m_files.size())
        return NameProblem::none;
    const QString &name = m_files[index].name;
    const NameProblem problem = checkName(name);
    if (problem != NameProblem::none)
        return problem;
    // The search is a linear scan on each call, and comparison is case-sensitive, so "A.txt" and
    // "a.txt" are not duplicates.
    for (qsizetype i = 0; i < m_files.size(); ++i)
        if (i != index && m_files[i].name == name)
            return NameProblem::duplicate;
    return NameProblem::none;
}

QString CreateNoltDataProvider::nameProblemText(NameProblem problem) {
    switch (problem) {
    case NameProblem::empty:
        return S::labelFileNameEmpty();
    case NameProblem::forbidden:
        return S::labelFileNameForbidden();
    case NameProblem::duplicate:
        return S::labelFileNameDuplicate();
    case NameProblem::none:
        break;
    }
    return {};
}

bool CreateNoltDataProvider::isStepValid(int step) const {
    switch (step) {
    case 0:
        // Step 0 depends on a validator set from outside; without one, the step is invalid.
        return m_formValidator && m_formValidator();
    case 1: {
        if (m_files.isEmpty())
            return false;
        // One pass with a set finds the first empty, forbidden or repeated name. An empty file
        // list also fails this step.
        QSet<QString> seen;
        seen.reserve(m_files.size());
        for (const FileModel &file : m_files) {
            if (checkName(file.name) != NameProblem::none || seen.contains(file.name))
                return false;
            seen.insert(file.name);
        }
        return true;
    }
    default:
        // Steps 2 to kLastStep always pass. Negative steps and steps above kLastStep never do.
        return step >= 2 && step <= kLastStep;
    }
}

bool CreateNoltDataProvider::arePreviousStepsValid(int step) const {
    // A step is reachable only when every step before it passes, so arePreviousStepsValid(0) is
    // always true.
    for (int k = 0; k < step; ++k)
        if (!isStepValid(k))
            return false;
    return true;
}

void CreateNoltDataProvider::setCurrentStep(int step) {
    m_currentStep = step;
    emit changed();
}

// ---- output file ---------------------------------------------------------------------------

QString CreateNoltDataProvider::proposedOutputName(const QString &title) {
    const QString extension = QStringLiteral(".nolt");
    // The base is cut to leave room for the five-character extension within the byte limit.
    const QString base = SafeFileName::make(title, SafeFileName::Unsafe::removed,
                                            SafeFileName::kMaxBytes - extension.size());
    // A title that reduces to nothing, or to a name with a leading dot, falls back to the fixed
    // name "NOLT.nolt".
    if (base.isEmpty() || base.startsWith(QLatin1Char('.')))
        return QStringLiteral("NOLT") + extension;
    return base + extension;
}

QString CreateNoltDataProvider::_getInitialDirectory() {
    const QString documents = AppPaths::documentsDir();
    if (documents.isEmpty())
        return {};
    const QString folder = QDir(documents).filePath(AppPaths::documentsFolderName());
    // mkpath also succeeds when the folder already exists. If it fails, no initial folder is
    // proposed.
    if (!QDir().mkpath(folder))
        return {};
    return folder;
}

QCoro::Task<> CreateNoltDataProvider::pickOutputFile() {
    QPointer<CreateNoltDataProvider> self(this);
    Dialogs *dialogs = Dialogs::instance();
    std::optional<QString> path;
    if (dialogs) {
        const QString title = S::labelSaveNoltFile();
        const QString proposed = proposedOutputName(m_title);
        const QString filter = QStringLiteral("nolt");
        const QString folder = _getInitialDirectory();
        path = co_await dialogs->askSavePath(title, proposed, filter, folder);
    }
    // The provider may have been destroyed while the dialog was open.
    if (!self)
        co_return;
    if (path && !path->endsWith(QLatin1String(".nolt"), Qt::CaseInsensitive)) {
        *path += QStringLiteral(".nolt");
        // The dialog asked about the name without the extension: ask about the real file.
        if (QFileInfo::exists(*path)) {
            const QString title = S::labelReplaceFileTitle();
            const QString question = S::labelReplaceFileQuestion(QFileInfo(*path).fileName());
            const QString yes = S::labelYes();
            const QString no = S::labelNo();
            const bool replace = co_await dialogs->confirm(title, question, yes, no);
            if (!self)
                co_return;
            if (!replace)
                path.reset();
        }
    }
    // A cancelled dialog, or a refused replacement, clears any earlier choice without signalling.
    if (!path) {
        m_outputPath.reset();
        co_return;
    }
    m_outputPath = path;
    emit changed();
}

// ---- writing back --------------------------------------------------------------------------

QCoro::Task<> CreateNoltDataProvider::updateNolt() {
    // Without an id there is nothing to update, and the task ends at once.
    if (!m_noltId)
        co_return;
    const QString noltId = *m_noltId;
    // Everything is read before the first call: the sequence writes one consistent state.
    UpdateNoltDto details;
    details.name = m_title;
    details.description = m_description;
    details.nameIsPublic = m_namePublic;
    details.descriptionIsPublic = m_descriptionPublic;
    // The list is copied, so edits to m_files during the awaits below do not change what is sent.
    const QList<FileModel> files = m_files;
    UpdateSharedWithDto shared;
    for (const PeopleModel &person : m_people)
        shared.users << person.email.toLower();
    shared.sendInvite = m_sendInvite;
    QStringList licenses;
    for (const LicenseDto &license : m_optionalLicenses)
        if (license.isSelected)
            licenses << license.licenseId;

    // Each call is awaited before the next, in this order: details, each file, sharing, then
    // licenses. If one throws, the calls after it are not made.
    co_await m_api.updateNolt(details, noltId);
    for (const FileModel &file : files) {
        UpdateObjectDto update;
        update.name = file.name;
        update.description = file.description;
        update.path = file.folderPath;
        update.mimeType = file.mimeType;
        update.isPublic = file.isPublic;
        update.allowExtraction = file.allowExtraction;
        co_await m_api.updateNoltObject(update, noltId, file.objectId);
    }
    co_await m_api.updateSharedWith(shared, noltId);
    co_await m_api.addLicenses(noltId, licenses);
}

// ---- run -----------------------------------------------------------------------------------

void CreateNoltDataProvider::resetForm(bool notify) {
    // Both counters are bumped before anything is cleared, so every loading chain and file
    // addition in flight stops at its next check.
    ++m_loadRun;
    if (m_progress)
        m_progress->cancelled = true;
    m_progress.reset();
    ++m_pickerRun;
    m_countTimer.stop();
    m_loadingCount = 0;
    m_currentStep = 0;
    m_sendInvite = false;
    m_noltId.reset();
    m_isEditing = false;
    m_namePublic = false;
    m_descriptionPublic = false;
    m_isLoading = false;
    m_title.clear();
    m_description.clear();
    m_files.clear();
    m_people.clear();
    m_requiredLicenses.clear();
    m_optionalLicenses.clear();
    m_lockedLicenseIds.clear();
    // dispose passes false, so its reset emits no changed.
    if (notify)
        emit changed();
}

QCoro::Task<FeedbackModel> CreateNoltDataProvider::createFeedbackModel(QString noltId) {
    // Feedback from this form is created under the fixed context name "CreateNolt".
    return m_feedbackFactory.createFeedbackModel(std::move(noltId), QStringLiteral("CreateNolt"));
}

void CreateNoltDataProvider::dispose() {
    resetForm(false);
    // The validator is dropped too, so step 0 stays invalid until a new one is set.
    m_formValidator = {};
}
