/*
 * Declares the catalogue as a class of static functions with no instance state. Each label
 * accessor returns a finished QString in the language in force at the moment of the call, and keys
 * and englishText list the English catalogue by id. UserText keeps only an id, its arguments and a
 * count. Each time it is turned into words it calls S::lookup with them and fills "%1", "%2"…
 * itself. A QString kept from an accessor therefore keeps the words of the language it was made
 * in, while a kept UserText follows a switch. A count of -1, the default in lookup and in
 * UserText::message, marks an uncounted message.
 */
#pragma once

#include <QString>
#include <QStringList>

// The message catalogue: one accessor per user text. Each accessor looks its id up in the
// translators installed for the current language and falls back to English, so a language that
// lacks a message shows English. A text with a count takes the count and has plural forms.
class S {
public:
    // Every accessor computes its text at the call, so a screen that must follow a language switch
    // calls it again instead of keeping the result.
    static QString allTime();
    static QString appNameTM();
    static QString noltCreationDateLabel();
    static QString noltDescriptionLabel();
    static QString noltInfoTitle();
    static QString labelAccessibility();
    static QString labelAccessOutcome();
    static QString labelAccessSuccessful();
    static QString labelActions();
    static QString labelAddFiles();
    static QString labelAddFolder();
    static QString labelAddPeople();
    static QString labelAddUser();
    static QString labelAgreeTo();
    static QString labelAll();
    static QString labelAllowExtraction();
    static QString labelAnd();
    static QString labelAsyncJobs();
    static QString labelAuthor();
    static QString labelCancel();
    static QString labelClearFiles();
    static QString labelClick();
    static QString labelClose();
    static QString labelComingSoon();
    static QString labelCompletedSucessfully();
    static QString labelConditionsOfUse();
    static QString labelconfirmDeleteNoltMessage();
    // InstanceCommunicationHelper also uses this as the title of the question it asks when another
    // launch hands over a path to open, not only for deletions.
    static QString labelconfirmDeleteTitle();
    static QString labelContent();
    static QString labelControl();
    static QString labelCreateNolt();
    static QString labelCreateNoltFeedbackDescription();
    static QString labelCustom();
    static QString labelCustomDescription();
    static QString labelNoltAccess();
    static QString labelNoltCreated();
    static QString labelNoltDownload();
    static QString labelNoltInfo();
    static QString labelNoltOpened();
    // labelNOLTRegistered and labelNoltRegistered are two separate accessors whose names differ
    // only in letter case, so a caller picks the one whose text it means.
    static QString labelNOLTRegistered();
    static QString labelNoltRegistered();
    static QString labelNoltReports();
    static QString labelNoltUpdateSuccess();
    static QString labelDefault();
    static QString labelDenialSuccessful();
    static QString labelDescription();
    static QString labelDescriptionRequired();
    static QString labelDeuteranopia();
    static QString labelDismiss();
    static QString labelDismissAll();
    static QString labelDownload();
    static QString labelDownloadProcessStarted();
    static QString labelEditNolt();
    static QString labelEditUser();
    static QString labelEmail();
    static QString labelEnterEmail();
    static QString labelError();
    static QString labelErrorNoltNotFound();
    static QString labelErrorNoltServerMismatch();
    static QString labelErrorGeneric();
    static QString labelErrorLoginFailed();
    static QString labelErrorNoViewer();
    static QString labelEventDetails();
    // The argument goes where the message's English text has "%1" (see englishText), and the
    // caller passes it already in words.
    static QString labelEventsForType(const QString &argument);
    static QString labelEventsInCluster();
    static QString labelEventTypes();
    static QString labelEveryone();
    static QString labelEveryoneDescription();
    static QString labelExploreFurther();
    static QString labelFeedbackRateYourExperience();
    static QString labelFeedbackYourThoughts();
    static QString labelFileCorrupted();
    static QString labelFilePath();
    // InstanceCommunicationHelper shows this as a warning when a handed-over path arrives while
    // the open state's file picker is open, and loading still goes ahead.
    static QString labelFilePickerOpened();
    static QString labelFilesIncluded();
    static QString labelFileType();
    static QString labelFileUnlocked();
    static QString labelFilters();
    static QString labelFiltersReset();
    static QString labelFiltersResetSuccess();
    static QString labelGeneratePreview();
    static QString labelGiveUsYourOpinion();
    static QString labelHello();
    static QString labelImageNotGenerated();
    static QString labelInvited();
    static QString labelJobCompleted();
    static QString labelJobFailed();
    static QString labelJobInProgress();
    static QString labelJobScheduled();
    static QString labelKeyAccess();
    static QString labelLastAccessed();
    static QString labelLearnMore();
    static QString labelLegendTitle();
    static QString labelLicenseEdited();
    static QString labelLicenses();
    static QString labelLicenseSigned();
    static QString labelLicenseUpdated();
    static QString labelLoadMore();
    static QString labelLogin();
    static QString labelLoginDescription();
    static QString labelLogout();
    static QString labelManageUsers();
    static QString labelMapTitle();
    static QString labelMessage();
    static QString labelName();
    static QString labelNameRequired();
    static QString labelNext();
    static QString labelNo();
    static QString labelNoActiveJobs();
    static QString labelNoDataAvailable();
    static QString labelNoEventsAvailable();
    static QString labelNoFilesAdded();
    static QString labelNoMessage();
    static QString labelNoPeopleAdded();
    static QString labelNoUsersFound();
    static QString labelNumberOfObjects();
    // Also the button of the file-picker warning shown during a hand-over.
    static QString labelOk();
    static QString labelOptionalLicenses();
    static QString labelOrganizationUsers();
    static QString labelOwnershipChanged();
    static QString labelOwnershipEstablished();
    static QString labelPassword();
    static QString labelPeople();
    static QString labelPeopleAddModify();
    static QString labelPermissions();
    static QString labelPrevious();
    static QString labelPrivacyNotice();
    static QString labelProtanopia();
    static QString labelRecentlyOpened();
    static QString labelRecommended();
    static QString labelRegisterAccount();
    static QString labelRegistered();
    static QString labelRememberUsername();
    static QString labelRequiredLicenses();
    static QString labelResetFilters();
    static QString labelResetPassword();
    static QString labelRevision();
    static QString labelSave();
    static QString labelSayMore();
    static QString labelSeal();
    static QString labelSealAndUpload();
    static QString labelSelectLanguage();
    static QString labelSendInvite();
    static QString labelSetServer();
    static QString labelSetServerUrl();
    static QString labelSeverity();
    static QString labelSharedUserChanged();
    static QString labelSignAll();
    static QString labelSigned();
    static QString labelSignLicense();
    static QString labelSize();
    static QString labelSkip();
    static QString labelStatus();
    static QString labelSubmit();
    static QString labelSuccess();
    static QString labelSummary();
    static QString labelSystemTime();
    static QString labelTask();
    static QString labelThankYouForFeedback();
    static QString labelTitle();
    static QString labelTitleRequired();
    static QString labelToolTipReset();
    static QString labelTritanopia();
    static QString labelTwinComingSoon();
    static QString labelType();
    static QString labelUnclassified();
    static QString labelUnknown();
    static QString labelUnknownEvent();
    static QString labelUnknownUser();
    static QString labelUpload();
    static QString labelUploadProcessStarted();
    static QString labelUserEmailRequired();
    static QString labelUserMasterLicense();
    static QString labelUsers();
    static QString labelValidationError();
    static QString labelVersion();
    static QString labelView();
    static QString labelViewInApp();
    static QString labelWantToOpenNolt();
    // Title of the file-picker warning shown during a hand-over.
    static QString labelWarning();
    static QString labelWelcome();
    static QString labelWhoCanSee();
    // labelYes and labelNo are the two buttons of the question asked before a handed-over path is
    // opened, and only the Yes answer opens it.
    static QString labelYes();
    static QString listItemBugFeatureReport();
    static QString listItemCreateNOLT();
    static QString listItemNoltsSharedWithMe();
    static QString listItemHome();
    static QString listItemMyNolts();
    static QString listItemOpenNolt();
    static QString listItemHalvoraTwinAiAssistant();
    // The argument is already text, so the caller formats the point in time before passing it.
    static QString showingEventsUpTo(const QString &argument);
    static QString startTimelapse();
    static QString stopTimelapse();
    static QString unknownDate();
    static QString zoomIn();
    static QString zoomOut();
    static QString labelUserEmailInvalid();
    // The argument fills the message's placeholder as given, so the caller chooses how the user is
    // named.
    static QString labelUserAlreadyMember(const QString &argument);
    static QString labelUserSavedListNotReloaded();
    static QString labelRemoveOwnManageUsers();
    // The feedback form.
    static QString labelStarRating(int stars);

    // The shell's own texts.
    static QString labelPageOnItsWay();
    static QString labelNoRecentActivity();
    static QString labelNoItemsAvailable();
    static QString labelErrorFetchingVersion();
    static QString labelPageNotFound();
    static QString labelNoPageAt();
    static QString labelLinkNotOpened();
    static QString labelToggleTheme();

    // The creation state and file cards.
    static QString labelFileNameEmpty();
    static QString labelFileNameForbidden();
    static QString labelFileNameDuplicate();
    static QString labelSaveNoltFile();
    static QString labelReplaceFileTitle();
    // The argument is text put into the question as it is; the accessor only supplies the words
    // around it.
    static QString labelReplaceFileQuestion(const QString &argument);
    // The count is shown and also chooses the plural form, so 1 and 3 may use different wordings,
    // and other languages may have more forms.
    static QString labelAddingFiles(int count);
    static QString labelSaveFileAs();
    static QString labelCannotSaveOverOpenNolt();
    // The argument arrives as a QString, so any unit or number formatting it carries comes from
    // the caller.
    static QString labelFileTooLargeToView(const QString &argument);
    static QString labelDelete();

    // The libraries.
    static QString labelBack();
    static QString labelCertificate();
    static QString labelDeleteNolt();
    static QString labelCopyId();
    static QString labelCopyDigest();
    static QString labelFilterNolts();
    static QString labelSortBy();
    static QString labelSortServerOrder();
    static QString labelRefresh();
    // Both figures are plain ints, so the caller passes raw counts, for example 20 shown of 57.
    static QString labelShowingOf(int shown, int total);

    // The creation wizard.
    static QString labelClearFilesQuestion();
    // The count of files chooses the plural form, while size is text the caller has already
    // formatted, so no plural rule applies to it.
    static QString labelFilesTotal(int count, const QString &size);
    static QString labelLeaveWizardTitle();
    static QString labelLeaveWizardQuestion();
    static QString labelLeave();
    static QString labelStay();
    static QString labelNoCreatePermission();
    static QString labelNoOrganization();
    // The path is placed in the message as given, whether relative or absolute.
    static QString labelOutputBeingWritten(const QString &path);
    static QString labelOutputIsInput(const QString &path);
    // number is text, not an int, so the caller formats the step number and no plural form is
    // chosen from it.
    static QString labelStepHeader(const QString &number, const QString &name);

    // Activity map.
    static QString labelRetry();
    // The count is shown and chooses the plural form, as for labelAddingFiles.
    static QString labelEventsLoaded(int count);
    // Counted in the same way: the number chooses the plural form and is shown in the text.
    static QString labelEventsNotOnMap(int count);
    static QString labelOfflineMap();
    static QString labelExport();
    static QString labelExportCsv();
    static QString labelExportGeoJson();
    static QString labelEventsExported();
    // Opening a Nolt.
    static QString labelNoltFileLocation();
    static QString labelDigestVerified();
    // The argument fills the message's placeholder as it is; the accessor does not change it.
    static QString labelCheckingNolt(const QString &argument);
    // Takes one text argument like labelCheckingNolt and returns the finished sentence.
    static QString labelNoltServerOf(const QString &argument);
    // Jobs: phases, figures, actions.
    static QString labelJobShowInFolder();
    static QString labelJobPhaseChecking();
    static QString labelJobPhaseSealing();
    static QString labelJobPhaseRegistering();
    static QString labelJobPhaseUploading();
    static QString labelJobPhaseDownloading();
    static QString labelJobPhaseExtracting();
    // done and total are strings, so the caller formats both figures before the call and no plural
    // form is chosen from them.
    static QString labelJobFiles(const QString &done, const QString &total);
    // Like labelJobFiles, both figures arrive as text, so a byte count is already in a readable
    // unit when it gets here.
    static QString labelJobBytesOf(const QString &done, const QString &total);
    // The duration is preformatted text, so units and rounding belong to the caller.
    static QString labelJobTimeLeft(const QString &duration);
    // names is a single string, so a caller with several file names joins them itself before the
    // call.
    static QString labelJobSkipped(const QString &names);
    // The dashboard's first run and recent cards.
    static QString labelFirstRunTitle();
    // sharedPage is text inserted into the sentence, not a route the accessor resolves.
    static QString labelFirstRunOpen(const QString &sharedPage);
    static QString labelFirstRunCreate();
    static QString labelDropNoltHere();
    static QString labelRecentMissing();
    static QString labelRemoveFromList();
    // What is wrong with a file that does not open, and the screen left empty.
    static QString labelNoNoltOpen();
    static QString labelOpenErrorEmpty();
    static QString labelOpenErrorNotNolt();
    // have and expected are strings, so the caller formats both numbers and no plural form is
    // chosen from them.
    static QString labelOpenErrorIncomplete(const QString &have, const QString &expected);
    // An opened Nolt's files as a list, extracted together.
    static QString labelViewAsList();
    static QString labelViewAsCards();
    static QString labelFolder();
    // Pairs with labelExtractAll: one is for the chosen files of the list view, the other for
    // every file.
    static QString labelExtractSelected();
    static QString labelExtractAll();
    static QString labelChooseExtractFolder();
    static QString labelExtractionStarted();
    // "Error: " before an error's text.
    static QString labelErrorWithText(const QString &text);

    // Every message id, in catalogue order (error texts included).
    static QStringList keys();
    // The English text of a message id, with "%1" where an argument goes; a counted message gives
    // its plural form, with "%n" where the count goes. Empty when the id is unknown.
    static QString englishText(const QString &key);

    // The text of an id in the language in force, "%n" replaced by the count when there is one;
    // English when no translator has the id.
    static QString lookup(const char *id, int count = -1);
};
