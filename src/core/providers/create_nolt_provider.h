#pragma once

#include "documents/file_thumbnails.h"
#include "models/feedback_model.h"
#include "models/file_model.h"
#include "models/license_dto.h"
#include "models/people_model.h"
#include "models/user_dto.h"

#include <QCoroTask>
#include <QList>
#include <QObject>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QTimer>

#include <functional>
#include <memory>
#include <optional>

class ApiService;
class FeedbackFactory;
class ThumbnailService;
struct AddProgress;

// Everything the creation wizard gathers for one Nolt, new or edited: title and description
// with their visibility, the files with their options, the people, the licence choice, the
// output file and the current step. One instance lives for the whole run; every changing
// operation ends with changed() unless its comment says otherwise.
//
// Runs: resetForm() ends a run. A load, lookup or picker that ends after it (or, for pickers,
// after clearFiles() or cancelLoading()) drops its result instead of writing it into the next
// run. Thumbnails find their file again by FileModel::entryId and are dropped when it is gone.
//
// The file list is owned here and handed to the file cards, which change its records in place
// and then call notifyUpdates().
class CreateNoltDataProvider : public QObject {
    Q_OBJECT
public:
    // Why a file's name cannot be used (see nameProblem()).
    enum class NameProblem { none, empty, forbidden, duplicate };

    // The services must outlive the provider.
    CreateNoltDataProvider(ApiService &api, FeedbackFactory &feedbackFactory,
                           ThumbnailService &thumbnails, QObject *parent = nullptr);
    ~CreateNoltDataProvider() override;

    // The signed-in user's id, shown in the summary; never sent to the server.
    QString author() const { return m_author; }
    void setAuthor(const QString &author);

    // True while a picker runs and while the wizard's last step works (setLoading).
    bool isLoading() const { return m_isLoading; }
    void setLoading(bool loading);
    // Files made into records so far by the running picker; loadingCountChanged() tells.
    qint64 loadingCount() const { return m_loadingCount; }

    bool isEditing() const { return m_isEditing; }
    // The Nolt to edit; the card list's edit action sets it before the wizard opens.
    std::optional<QString> noltId() const { return m_noltId; }
    void setNoltId(std::optional<QString> noltId);

    bool namePublic() const { return m_namePublic; }
    void setNamePublic(bool isPublic);
    bool descriptionPublic() const { return m_descriptionPublic; }
    void setDescriptionPublic(bool isPublic);
    bool sendInvite() const { return m_sendInvite; }
    void setSendInvite(bool send);

    // The title and description texts as typed (without an announcement: the fields own the
    // typing; the steps read them when they need them).
    QString title() const { return m_title; }
    void setTitle(const QString &title) { m_title = title; }
    QString description() const { return m_description; }
    void setDescription(const QString &description) { m_description = description; }

    // The information step installs the validator of its form: it checks the title,
    // description and author fields and shows their error texts. Without one, step 0 is
    // invalid. Pass an empty function when the form goes away.
    void setFormValidator(std::function<bool()> validator) {
        m_formValidator = std::move(validator);
    }

    QList<PeopleModel> &people() { return m_people; }
    const QList<PeopleModel> &people() const { return m_people; }
    QList<FileModel> &files() { return m_files; }
    const QList<FileModel> &files() const { return m_files; }
    const QList<LicenseDto> &requiredLicenses() const { return m_requiredLicenses; }
    const QList<LicenseDto> &optionalLicenses() const { return m_optionalLicenses; }

    std::optional<QString> outputPath() const { return m_outputPath; }
    int currentStep() const { return m_currentStep; }

    // Licences, and when noltId is set the Nolt to edit (isEditing becomes true). Failures go
    // to the caller; what was loaded before stays.
    QCoro::Task<> initialize();
    QCoro::Task<> fetchLicenses();
    QCoro::Task<> fetchNoltDetails(QString noltId);
    QCoro::Task<> fetchNoltFiles(QString noltId);
    // Sets an optional licence's selection. While editing, a licence the Nolt already carries
    // cannot be un-ticked (the server only adds licences): it stays selected.
    void toggleLicenseSelection(const LicenseDto &license, bool selected);
    // Whether the optional licence is one the edited Nolt already carries (shown locked).
    bool isLicenseLocked(const LicenseDto &license) const;

    QCoro::Task<UserDto> getUserDetails(QString email);

    // Add files through the platform's dialogs, or the paths dropped on the window (files and
    // folders). Listing, sizes and naming run on a pool thread; the new records join the list
    // at once when they are all made, so a cancel (cancelLoading) or failure leaves the list as
    // it was. isLoading is false again on every way out. Failures (an unreadable file) go to the
    // caller.
    QCoro::Task<> pickFiles();
    QCoro::Task<> pickFolder();
    QCoro::Task<> addPaths(QStringList paths);
    // Stops the running picker; the list stays as it was.
    void cancelLoading();
    void clearFiles();
    // A name that no file has yet: `name`, else its text before the first "." + "(n)." +
    // `extensionPiece`.
    QString getFinalName(const QString &name, const QString &extensionPiece) const;

    // Makes the thumbnail of the file with this record's entryId, when it is still listed.
    // The announcements come after the current event has been handled (the cards ask while
    // they are being built).
    void setFileThumbnail(const FileModel &file);
    void notifyUpdates();

    // Why files()[index]'s name cannot be used: empty or blank, "." or "..", a "/" or "\\" or a
    // control character, or the name of another file (exactly, as getFinalName compares).
    NameProblem nameProblem(qsizetype index) const;
    static NameProblem checkName(const QString &name);
    // The catalogue text for a problem (empty for none).
    static QString nameProblemText(NameProblem problem);

    // Asks where the Nolt goes and sets outputPath. A path without ".nolt" (any case) gets it;
    // when the file so named exists, the user is asked whether to replace it first (no
    // cancels). Cancelling sets outputPath to none without an announcement.
    QCoro::Task<> pickOutputFile();
    // The proposed output file name for a title: the title as a safe file name, its unsafe
    // characters removed (SafeFileName), + ".nolt"; "NOLT.nolt" when that would be empty or
    // hidden.
    static QString proposedOutputName(const QString &title);
    // The program's folder in the documents folder (AppPaths::documentsFolderName()), created
    // when missing; empty on failure.
    static QString _getInitialDirectory();

    bool isStepValid(int step) const;
    bool arePreviousStepsValid(int step) const;
    void setCurrentStep(int step);

    // Writes the edited Nolt back: details, each file, the people, the added licences, one
    // call after another. The first failure ends it and goes to the caller.
    QCoro::Task<> updateNolt();

    void resetForm(bool notify = true);
    // Changes with every resetForm: an answer that arrives under another run belongs to a
    // wizard run that has ended.
    quint64 runId() const { return m_loadRun; }
    QCoro::Task<FeedbackModel> createFeedbackModel(QString noltId);
    void dispose();

signals:
    void changed();
    void loadingCountChanged();

private:
    QCoro::Task<> _pick(bool folder);
    QCoro::Task<> _addInBackground(QStringList paths);
    void finishLoading(quint64 pickerRun);

    ApiService &m_api;
    FeedbackFactory &m_feedbackFactory;
    FileThumbnails m_thumbnails; // of m_files

    QString m_author;
    bool m_isLoading = false;
    bool m_isEditing = false;
    std::optional<QString> m_noltId;
    bool m_namePublic = false;
    bool m_descriptionPublic = false;
    bool m_sendInvite = false;
    std::function<bool()> m_formValidator;
    QString m_title;
    QString m_description;
    QList<PeopleModel> m_people;
    std::optional<QString> m_outputPath;
    QList<LicenseDto> m_requiredLicenses;
    QList<LicenseDto> m_optionalLicenses;
    QSet<QString> m_lockedLicenseIds; // optional licences the edited Nolt already carries
    QList<FileModel> m_files;
    int m_currentStep = 0;

    quint64 m_loadRun = 0;   // bumped by resetForm
    quint64 m_pickerRun = 0; // bumped by every picker, cancelLoading, clearFiles and resetForm
    std::shared_ptr<AddProgress> m_progress; // of the running picker
    qint64 m_loadingCount = 0;
    QTimer m_countTimer;
};
