#include "l10n/s.h"

// Each accessor carries its English text once, as the "//%" line above its id; lupdate copies
// it into translations/*.ts (./dev texts) and the Spanish and Hungarian files translate it.
// A text with a count takes the count and names it with QT_TRID_N_NOOP and "%n".

QString S::allTime() {
    //% "All Time"
    return lookup(QT_TRID_NOOP("allTime"));
}

QString S::appNameTM() {
    //% "Halvora Vantrel+™"
    return lookup(QT_TRID_NOOP("appNameTM"));
}

QString S::noltCreationDateLabel() {
    //% "Creation date"
    return lookup(QT_TRID_NOOP("noltCreationDateLabel"));
}

QString S::noltDescriptionLabel() {
    //% "Description"
    return lookup(QT_TRID_NOOP("noltDescriptionLabel"));
}

QString S::noltInfoTitle() {
    //% "NOLT information"
    return lookup(QT_TRID_NOOP("noltInfoTitle"));
}

QString S::labelAccessibility() {
    //% "Accessibility"
    return lookup(QT_TRID_NOOP("labelAccessibility"));
}

QString S::labelAccessOutcome() {
    //% "Access Outcome"
    return lookup(QT_TRID_NOOP("labelAccessOutcome"));
}

QString S::labelAccessSuccessful() {
    //% "Access Successful"
    return lookup(QT_TRID_NOOP("labelAccessSuccessful"));
}

QString S::labelActions() {
    //% "Actions"
    return lookup(QT_TRID_NOOP("labelActions"));
}

QString S::labelAddFiles() {
    //% "Add Files"
    return lookup(QT_TRID_NOOP("labelAddFiles"));
}

QString S::labelAddFolder() {
    //% "Add Folder"
    return lookup(QT_TRID_NOOP("labelAddFolder"));
}

QString S::labelAddPeople() {
    //% "Add People"
    return lookup(QT_TRID_NOOP("labelAddPeople"));
}

QString S::labelAddUser() {
    //% "Add User"
    return lookup(QT_TRID_NOOP("labelAddUser"));
}

QString S::labelAgreeTo() {
    //% "I agree to the"
    return lookup(QT_TRID_NOOP("labelAgreeTo"));
}

QString S::labelAll() {
    //% "All"
    return lookup(QT_TRID_NOOP("labelAll"));
}

QString S::labelAllowExtraction() {
    //% "Permit download"
    return lookup(QT_TRID_NOOP("labelAllowExtraction"));
}

QString S::labelAnd() {
    //% "and"
    return lookup(QT_TRID_NOOP("labelAnd"));
}

QString S::labelAsyncJobs() {
    //% "Tasks in progress"
    return lookup(QT_TRID_NOOP("labelAsyncJobs"));
}

QString S::labelAuthor() {
    //% "Author"
    return lookup(QT_TRID_NOOP("labelAuthor"));
}

QString S::labelCancel() {
    //% "Cancel"
    return lookup(QT_TRID_NOOP("labelCancel"));
}

QString S::labelClearFiles() {
    //% "Remove all files"
    return lookup(QT_TRID_NOOP("labelClearFiles"));
}

QString S::labelClick() {
    //% "click"
    return lookup(QT_TRID_NOOP("labelClick"));
}

QString S::labelClose() {
    //% "Close"
    return lookup(QT_TRID_NOOP("labelClose"));
}

QString S::labelComingSoon() {
    //% "(Coming Soon)"
    return lookup(QT_TRID_NOOP("labelComingSoon"));
}

QString S::labelCompletedSucessfully() {
    //% "completed successfully!"
    return lookup(QT_TRID_NOOP("labelCompletedSucessfully"));
}

QString S::labelConditionsOfUse() {
    //% "Conditions of Use"
    return lookup(QT_TRID_NOOP("labelConditionsOfUse"));
}

QString S::labelconfirmDeleteNoltMessage() {
    //% "Your access to this NOLT™, along with all shared users' access and information related to "
    //% "this NOLT™ will be permanently deleted. This action cannot be undone. Are you sure you "
    //% "want to proceed?"
    return lookup(QT_TRID_NOOP("labelconfirmDeleteNoltMessage"));
}

QString S::labelconfirmDeleteTitle() {
    //% "Confirmation"
    return lookup(QT_TRID_NOOP("labelconfirmDeleteTitle"));
}

QString S::labelContent() {
    //% "Content"
    return lookup(QT_TRID_NOOP("labelContent"));
}

QString S::labelControl() {
    //% "Control"
    return lookup(QT_TRID_NOOP("labelControl"));
}

QString S::labelCreateNolt() {
    //% "Create"
    return lookup(QT_TRID_NOOP("labelCreateNolt"));
}

QString S::labelCreateNoltFeedbackDescription() {
    //% "Congratulations! Your NOLT™ is being created. You will receive a notification when it "
    //% "finishes."
    return lookup(QT_TRID_NOOP("labelCreateNoltFeedbackDescription"));
}

QString S::labelCustom() {
    //% "Custom"
    return lookup(QT_TRID_NOOP("labelCustom"));
}

QString S::labelCustomDescription() {
    //% "Selected Halvora Vantrel members only"
    return lookup(QT_TRID_NOOP("labelCustomDescription"));
}

QString S::labelNoltAccess() {
    //% "NOLT Access"
    return lookup(QT_TRID_NOOP("labelNoltAccess"));
}

QString S::labelNoltCreated() {
    //% "NOLT Created"
    return lookup(QT_TRID_NOOP("labelNoltCreated"));
}

QString S::labelNoltDownload() {
    //% "NOLT Download"
    return lookup(QT_TRID_NOOP("labelNoltDownload"));
}

QString S::labelNoltInfo() {
    //% "NOLT™ Info"
    return lookup(QT_TRID_NOOP("labelNoltInfo"));
}

QString S::labelNoltOpened() {
    //% "NOLT Opened"
    return lookup(QT_TRID_NOOP("labelNoltOpened"));
}

QString S::labelNOLTRegistered() {
    //% "NOLT Registered"
    return lookup(QT_TRID_NOOP("labelNOLTRegistered"));
}

QString S::labelNoltRegistered() {
    //% "NOLT™ Registered"
    return lookup(QT_TRID_NOOP("labelNoltRegistered"));
}

QString S::labelNoltReports() {
    //% "NOLT Insights"
    return lookup(QT_TRID_NOOP("labelNoltReports"));
}

QString S::labelNoltUpdateSuccess() {
    //% "NOLT updated successfully"
    return lookup(QT_TRID_NOOP("labelNoltUpdateSuccess"));
}

QString S::labelDefault() {
    //% "Default"
    return lookup(QT_TRID_NOOP("labelDefault"));
}

QString S::labelDenialSuccessful() {
    //% "Denial Successful"
    return lookup(QT_TRID_NOOP("labelDenialSuccessful"));
}

QString S::labelDescription() {
    //% "Description"
    return lookup(QT_TRID_NOOP("labelDescription"));
}

QString S::labelDescriptionRequired() {
    //% "Description required"
    return lookup(QT_TRID_NOOP("labelDescriptionRequired"));
}

QString S::labelDeuteranopia() {
    //% "Deuteranopia"
    return lookup(QT_TRID_NOOP("labelDeuteranopia"));
}

QString S::labelDismiss() {
    //% "Dismiss"
    return lookup(QT_TRID_NOOP("labelDismiss"));
}

QString S::labelDismissAll() {
    //% "Dismiss all"
    return lookup(QT_TRID_NOOP("labelDismissAll"));
}

QString S::labelDownload() {
    //% "Download"
    return lookup(QT_TRID_NOOP("labelDownload"));
}

QString S::labelDownloadProcessStarted() {
    //% "Download process started. We will notify you when it's downloaded"
    return lookup(QT_TRID_NOOP("labelDownloadProcessStarted"));
}

QString S::labelEditNolt() {
    //% "Edit NOLT"
    return lookup(QT_TRID_NOOP("labelEditNolt"));
}

QString S::labelEditUser() {
    //% "Edit User"
    return lookup(QT_TRID_NOOP("labelEditUser"));
}

QString S::labelEmail() {
    //% "Email"
    return lookup(QT_TRID_NOOP("labelEmail"));
}

QString S::labelEnterEmail() {
    //% "Enter email"
    return lookup(QT_TRID_NOOP("labelEnterEmail"));
}

QString S::labelError() {
    //% "Error"
    return lookup(QT_TRID_NOOP("labelError"));
}

QString S::labelErrorNoltNotFound() {
    //% "NOLT not found or you don't have permissions to view it"
    return lookup(QT_TRID_NOOP("labelErrorNoltNotFound"));
}

QString S::labelErrorNoltServerMismatch() {
    //% "The server for the selected NOLT does not match the current server"
    return lookup(QT_TRID_NOOP("labelErrorNoltServerMismatch"));
}

QString S::labelErrorGeneric() {
    //% "We are very sorry. There was a problem"
    return lookup(QT_TRID_NOOP("labelErrorGeneric"));
}

QString S::labelErrorLoginFailed() {
    //% "Login error. Please confirm your username/password"
    return lookup(QT_TRID_NOOP("labelErrorLoginFailed"));
}

QString S::labelErrorNoViewer() {
    //% "No viewer registered for this file"
    return lookup(QT_TRID_NOOP("labelErrorNoViewer"));
}

QString S::labelEventDetails() {
    //% "Event Details"
    return lookup(QT_TRID_NOOP("labelEventDetails"));
}

QString S::labelEventsForType(const QString &argument) {
    //% "Events for %1"
    return lookup(QT_TRID_NOOP("labelEventsForType")).arg(argument);
}

QString S::labelEventsInCluster() {
    //% "Events in this Cluster"
    return lookup(QT_TRID_NOOP("labelEventsInCluster"));
}

QString S::labelEventTypes() {
    //% "Event Types"
    return lookup(QT_TRID_NOOP("labelEventTypes"));
}

QString S::labelEveryone() {
    //% "Everyone"
    return lookup(QT_TRID_NOOP("labelEveryone"));
}

QString S::labelEveryoneDescription() {
    //% "Anyone on Halvora Vantrel"
    return lookup(QT_TRID_NOOP("labelEveryoneDescription"));
}

QString S::labelExploreFurther() {
    //% "to explore further."
    return lookup(QT_TRID_NOOP("labelExploreFurther"));
}

QString S::labelFeedbackRateYourExperience() {
    //% "How did we do? Rate your experience"
    return lookup(QT_TRID_NOOP("labelFeedbackRateYourExperience"));
}

QString S::labelFeedbackYourThoughts() {
    //% "We would love to hear your thoughts"
    return lookup(QT_TRID_NOOP("labelFeedbackYourThoughts"));
}

QString S::labelFileCorrupted() {
    //% "NOLT File is incorrect file or corrupt"
    return lookup(QT_TRID_NOOP("labelFileCorrupted"));
}

QString S::labelFilePath() {
    //% "Path"
    return lookup(QT_TRID_NOOP("labelFilePath"));
}

QString S::labelFilePickerOpened() {
    //% "There is a file picker open. Make sure to close it."
    return lookup(QT_TRID_NOOP("labelFilePickerOpened"));
}

QString S::labelFilesIncluded() {
    //% "Files included in NOLT"
    return lookup(QT_TRID_NOOP("labelFilesIncluded"));
}

QString S::labelFileType() {
    //% "File Types"
    return lookup(QT_TRID_NOOP("labelFileType"));
}

QString S::labelFileUnlocked() {
    //% "Content File Unlocked"
    return lookup(QT_TRID_NOOP("labelFileUnlocked"));
}

QString S::labelFilters() {
    //% "Filters"
    return lookup(QT_TRID_NOOP("labelFilters"));
}

QString S::labelFiltersReset() {
    //% "Filters and map view reset to default."
    return lookup(QT_TRID_NOOP("labelFiltersReset"));
}

QString S::labelFiltersResetSuccess() {
    //% "Filters have been reset successfully."
    return lookup(QT_TRID_NOOP("labelFiltersResetSuccess"));
}

QString S::labelGeneratePreview() {
    //% "Generate thumbnail"
    return lookup(QT_TRID_NOOP("labelGeneratePreview"));
}

QString S::labelGiveUsYourOpinion() {
    //% "Let us know how we're doing. Your opinion makes a difference"
    return lookup(QT_TRID_NOOP("labelGiveUsYourOpinion"));
}

QString S::labelHello() {
    //% "Hello"
    return lookup(QT_TRID_NOOP("labelHello"));
}

QString S::labelImageNotGenerated() {
    //% "Error generating image for thumbnail"
    return lookup(QT_TRID_NOOP("labelImageNotGenerated"));
}

QString S::labelInvited() {
    //% "Invited"
    return lookup(QT_TRID_NOOP("labelInvited"));
}

QString S::labelJobCompleted() {
    //% "Done!"
    return lookup(QT_TRID_NOOP("labelJobCompleted"));
}

QString S::labelJobFailed() {
    //% "Something went wrong!"
    return lookup(QT_TRID_NOOP("labelJobFailed"));
}

QString S::labelJobInProgress() {
    //% "Processing..."
    return lookup(QT_TRID_NOOP("labelJobInProgress"));
}

QString S::labelJobScheduled() {
    //% "Waiting to start..."
    return lookup(QT_TRID_NOOP("labelJobScheduled"));
}

QString S::labelKeyAccess() {
    //% "Key Access"
    return lookup(QT_TRID_NOOP("labelKeyAccess"));
}

QString S::labelLastAccessed() {
    //% "Last Accessed"
    return lookup(QT_TRID_NOOP("labelLastAccessed"));
}

QString S::labelLearnMore() {
    //% "Learn more about what Halvora Vantrel+™ can do for you"
    return lookup(QT_TRID_NOOP("labelLearnMore"));
}

QString S::labelLegendTitle() {
    //% "Legend"
    return lookup(QT_TRID_NOOP("labelLegendTitle"));
}

QString S::labelLicenseEdited() {
    //% "Applicable NOLT License Edited/Modified"
    return lookup(QT_TRID_NOOP("labelLicenseEdited"));
}

QString S::labelLicenses() {
    //% "NOLT Exchange Licenses"
    return lookup(QT_TRID_NOOP("labelLicenses"));
}

QString S::labelLicenseSigned() {
    //% "License Signed"
    return lookup(QT_TRID_NOOP("labelLicenseSigned"));
}

QString S::labelLicenseUpdated() {
    //% "License Updated"
    return lookup(QT_TRID_NOOP("labelLicenseUpdated"));
}

QString S::labelLoadMore() {
    //% "Load more"
    return lookup(QT_TRID_NOOP("labelLoadMore"));
}

QString S::labelLogin() {
    //% "Login"
    return lookup(QT_TRID_NOOP("labelLogin"));
}

QString S::labelLoginDescription() {
    //% "Login"
    return lookup(QT_TRID_NOOP("labelLoginDescription"));
}

QString S::labelLogout() {
    //% "Logout"
    return lookup(QT_TRID_NOOP("labelLogout"));
}

QString S::labelManageUsers() {
    //% "Users"
    return lookup(QT_TRID_NOOP("labelManageUsers"));
}

QString S::labelMapTitle() {
    //% "NOLT Activity Map"
    return lookup(QT_TRID_NOOP("labelMapTitle"));
}

QString S::labelMessage() {
    //% "Message"
    return lookup(QT_TRID_NOOP("labelMessage"));
}

QString S::labelName() {
    //% "Name"
    return lookup(QT_TRID_NOOP("labelName"));
}

QString S::labelNameRequired() {
    //% "Name required"
    return lookup(QT_TRID_NOOP("labelNameRequired"));
}

QString S::labelNext() {
    //% "Next"
    return lookup(QT_TRID_NOOP("labelNext"));
}

QString S::labelNo() {
    //% "No"
    return lookup(QT_TRID_NOOP("labelNo"));
}

QString S::labelNoActiveJobs() {
    //% "No tasks are currently in progress"
    return lookup(QT_TRID_NOOP("labelNoActiveJobs"));
}

QString S::labelNoDataAvailable() {
    //% "No data available"
    return lookup(QT_TRID_NOOP("labelNoDataAvailable"));
}

QString S::labelNoEventsAvailable() {
    //% "No events available"
    return lookup(QT_TRID_NOOP("labelNoEventsAvailable"));
}

QString S::labelNoFilesAdded() {
    //% "No files added yet"
    return lookup(QT_TRID_NOOP("labelNoFilesAdded"));
}

QString S::labelNoMessage() {
    //% "No Message Available"
    return lookup(QT_TRID_NOOP("labelNoMessage"));
}

QString S::labelNoPeopleAdded() {
    //% "No people added yet"
    return lookup(QT_TRID_NOOP("labelNoPeopleAdded"));
}

QString S::labelNoUsersFound() {
    //% "No users found"
    return lookup(QT_TRID_NOOP("labelNoUsersFound"));
}

QString S::labelNumberOfObjects() {
    //% "# of objects"
    return lookup(QT_TRID_NOOP("labelNumberOfObjects"));
}

QString S::labelOk() {
    //% "Ok"
    return lookup(QT_TRID_NOOP("labelOk"));
}

QString S::labelOptionalLicenses() {
    //% "Optional Licenses"
    return lookup(QT_TRID_NOOP("labelOptionalLicenses"));
}

QString S::labelOrganizationUsers() {
    //% "Organization Users"
    return lookup(QT_TRID_NOOP("labelOrganizationUsers"));
}

QString S::labelOwnershipChanged() {
    //% "Ownership Changed"
    return lookup(QT_TRID_NOOP("labelOwnershipChanged"));
}

QString S::labelOwnershipEstablished() {
    //% "Ownership Established"
    return lookup(QT_TRID_NOOP("labelOwnershipEstablished"));
}

QString S::labelPassword() {
    //% "Password"
    return lookup(QT_TRID_NOOP("labelPassword"));
}

QString S::labelPeople() {
    //% "People"
    return lookup(QT_TRID_NOOP("labelPeople"));
}

QString S::labelPeopleAddModify() {
    //% "People Add/Modify"
    return lookup(QT_TRID_NOOP("labelPeopleAddModify"));
}

QString S::labelPermissions() {
    //% "Permissions"
    return lookup(QT_TRID_NOOP("labelPermissions"));
}

QString S::labelPrevious() {
    //% "Previous"
    return lookup(QT_TRID_NOOP("labelPrevious"));
}

QString S::labelPrivacyNotice() {
    //% "Privacy Policy"
    return lookup(QT_TRID_NOOP("labelPrivacyNotice"));
}

QString S::labelProtanopia() {
    //% "Protanopia"
    return lookup(QT_TRID_NOOP("labelProtanopia"));
}

QString S::labelRecentlyOpened() {
    //% "Recently Opened"
    return lookup(QT_TRID_NOOP("labelRecentlyOpened"));
}

QString S::labelRecommended() {
    //% "Recommended"
    return lookup(QT_TRID_NOOP("labelRecommended"));
}

QString S::labelRegisterAccount() {
    //% "Register Account"
    return lookup(QT_TRID_NOOP("labelRegisterAccount"));
}

QString S::labelRegistered() {
    //% "Registered"
    return lookup(QT_TRID_NOOP("labelRegistered"));
}

QString S::labelRememberUsername() {
    //% "Remember username"
    return lookup(QT_TRID_NOOP("labelRememberUsername"));
}

QString S::labelRequiredLicenses() {
    //% "Required Licenses"
    return lookup(QT_TRID_NOOP("labelRequiredLicenses"));
}

QString S::labelResetFilters() {
    //% "Reset Filters"
    return lookup(QT_TRID_NOOP("labelResetFilters"));
}

QString S::labelResetPassword() {
    //% "Reset Password"
    return lookup(QT_TRID_NOOP("labelResetPassword"));
}

QString S::labelRevision() {
    //% "Revision"
    return lookup(QT_TRID_NOOP("labelRevision"));
}

QString S::labelSave() {
    //% "Save"
    return lookup(QT_TRID_NOOP("labelSave"));
}

QString S::labelSayMore() {
    //% "Say more..."
    return lookup(QT_TRID_NOOP("labelSayMore"));
}

QString S::labelSeal() {
    //% "Create"
    return lookup(QT_TRID_NOOP("labelSeal"));
}

QString S::labelSealAndUpload() {
    //% "Create & Upload"
    return lookup(QT_TRID_NOOP("labelSealAndUpload"));
}

QString S::labelSelectLanguage() {
    //% "Select language"
    return lookup(QT_TRID_NOOP("labelSelectLanguage"));
}

QString S::labelSendInvite() {
    //% "Send Invite"
    return lookup(QT_TRID_NOOP("labelSendInvite"));
}

QString S::labelSetServer() {
    //% "Server"
    return lookup(QT_TRID_NOOP("labelSetServer"));
}

QString S::labelSetServerUrl() {
    //% "Server URL"
    return lookup(QT_TRID_NOOP("labelSetServerUrl"));
}

QString S::labelSeverity() {
    //% "Severity"
    return lookup(QT_TRID_NOOP("labelSeverity"));
}

QString S::labelSharedUserChanged() {
    //% "Shared User Changed"
    return lookup(QT_TRID_NOOP("labelSharedUserChanged"));
}

QString S::labelSignAll() {
    //% "Sign All"
    return lookup(QT_TRID_NOOP("labelSignAll"));
}

QString S::labelSigned() {
    //% "Signed"
    return lookup(QT_TRID_NOOP("labelSigned"));
}

QString S::labelSignLicense() {
    //% "Sign"
    return lookup(QT_TRID_NOOP("labelSignLicense"));
}

QString S::labelSize() {
    //% "Size"
    return lookup(QT_TRID_NOOP("labelSize"));
}

QString S::labelSkip() {
    //% "Skip"
    return lookup(QT_TRID_NOOP("labelSkip"));
}

QString S::labelStatus() {
    //% "Status"
    return lookup(QT_TRID_NOOP("labelStatus"));
}

QString S::labelSubmit() {
    //% "Submit"
    return lookup(QT_TRID_NOOP("labelSubmit"));
}

QString S::labelSuccess() {
    //% "Success"
    return lookup(QT_TRID_NOOP("labelSuccess"));
}

QString S::labelSummary() {
    //% "Summary"
    return lookup(QT_TRID_NOOP("labelSummary"));
}

QString S::labelSystemTime() {
    //% "System Time"
    return lookup(QT_TRID_NOOP("labelSystemTime"));
}

QString S::labelTask() {
    //% "Task"
    return lookup(QT_TRID_NOOP("labelTask"));
}

QString S::labelThankYouForFeedback() {
    //% "Thank you for your feedback."
    return lookup(QT_TRID_NOOP("labelThankYouForFeedback"));
}

QString S::labelTitle() {
    //% "Title"
    return lookup(QT_TRID_NOOP("labelTitle"));
}

QString S::labelTitleRequired() {
    //% "Title required"
    return lookup(QT_TRID_NOOP("labelTitleRequired"));
}

QString S::labelToolTipReset() {
    //% "Reset to Default"
    return lookup(QT_TRID_NOOP("labelToolTipReset"));
}

QString S::labelTritanopia() {
    //% "Tritanopia"
    return lookup(QT_TRID_NOOP("labelTritanopia"));
}

QString S::labelTwinComingSoon() {
    //% "Your personal AI representative for clear ownership and enforcement of your terms and "
    //% "conditions.  Coming soon!"
    return lookup(QT_TRID_NOOP("labelTwinComingSoon"));
}

QString S::labelType() {
    //% "Type"
    return lookup(QT_TRID_NOOP("labelType"));
}

QString S::labelUnclassified() {
    //% "Unclassified Event"
    return lookup(QT_TRID_NOOP("labelUnclassified"));
}

QString S::labelUnknown() {
    //% "Status unknown"
    return lookup(QT_TRID_NOOP("labelUnknown"));
}

QString S::labelUnknownEvent() {
    //% "Unknown Event"
    return lookup(QT_TRID_NOOP("labelUnknownEvent"));
}

QString S::labelUnknownUser() {
    //% "Unknown User"
    return lookup(QT_TRID_NOOP("labelUnknownUser"));
}

QString S::labelUpload() {
    //% "Upload NOLT"
    return lookup(QT_TRID_NOOP("labelUpload"));
}

QString S::labelUploadProcessStarted() {
    //% "Upload process started. We will notify you when it's uploaded"
    return lookup(QT_TRID_NOOP("labelUploadProcessStarted"));
}

QString S::labelUserEmailRequired() {
    //% "User email is required"
    return lookup(QT_TRID_NOOP("labelUserEmailRequired"));
}

QString S::labelUserMasterLicense() {
    //% "User Master License"
    return lookup(QT_TRID_NOOP("labelUserMasterLicense"));
}

QString S::labelUsers() {
    //% "Users"
    return lookup(QT_TRID_NOOP("labelUsers"));
}

QString S::labelValidationError() {
    //% "Please fill the required fields"
    return lookup(QT_TRID_NOOP("labelValidationError"));
}

QString S::labelVersion() {
    //% "Version:"
    return lookup(QT_TRID_NOOP("labelVersion"));
}

QString S::labelView() {
    //% "View"
    return lookup(QT_TRID_NOOP("labelView"));
}

QString S::labelViewInApp() {
    //% "View in app"
    return lookup(QT_TRID_NOOP("labelViewInApp"));
}

QString S::labelWantToOpenNolt() {
    //% "Would you like to to open"
    return lookup(QT_TRID_NOOP("labelWantToOpenNolt"));
}

QString S::labelWarning() {
    //% "Warning"
    return lookup(QT_TRID_NOOP("labelWarning"));
}

QString S::labelWelcome() {
    //% "Welcome"
    return lookup(QT_TRID_NOOP("labelWelcome"));
}

QString S::labelWhoCanSee() {
    //% "Who can see"
    return lookup(QT_TRID_NOOP("labelWhoCanSee"));
}

QString S::labelYes() {
    //% "Yes"
    return lookup(QT_TRID_NOOP("labelYes"));
}

QString S::listItemBugFeatureReport() {
    //% "Feedback"
    return lookup(QT_TRID_NOOP("listItemBugFeatureReport"));
}

QString S::listItemCreateNOLT() {
    //% "Create NOLT"
    return lookup(QT_TRID_NOOP("listItemCreateNOLT"));
}

QString S::listItemNoltsSharedWithMe() {
    //% "NOLTs Shared with Me"
    return lookup(QT_TRID_NOOP("listItemNoltsSharedWithMe"));
}

QString S::listItemHome() {
    //% "Home"
    return lookup(QT_TRID_NOOP("listItemHome"));
}

QString S::listItemMyNolts() {
    //% "My NOLT Vault"
    return lookup(QT_TRID_NOOP("listItemMyNolts"));
}

QString S::listItemOpenNolt() {
    //% "Open NOLT"
    return lookup(QT_TRID_NOOP("listItemOpenNolt"));
}

QString S::listItemHalvoraTwinAiAssistant() {
    //% "Halvora Vave™"
    return lookup(QT_TRID_NOOP("listItemHalvoraTwinAiAssistant"));
}

QString S::showingEventsUpTo(const QString &argument) {
    //% "Showing events up to: %1"
    return lookup(QT_TRID_NOOP("showingEventsUpTo")).arg(argument);
}

QString S::startTimelapse() {
    //% "Start Timelapse"
    return lookup(QT_TRID_NOOP("startTimelapse"));
}

QString S::stopTimelapse() {
    //% "Stop Timelapse"
    return lookup(QT_TRID_NOOP("stopTimelapse"));
}

QString S::unknownDate() {
    //% "Unknown Date"
    return lookup(QT_TRID_NOOP("unknownDate"));
}

QString S::zoomIn() {
    //% "Zoom In"
    return lookup(QT_TRID_NOOP("zoomIn"));
}

QString S::zoomOut() {
    //% "Zoom Out"
    return lookup(QT_TRID_NOOP("zoomOut"));
}

QString S::labelPageOnItsWay() {
    //% "This page is on its way."
    return lookup(QT_TRID_NOOP("labelPageOnItsWay"));
}

QString S::labelNoRecentActivity() {
    //% "No recent activity available"
    return lookup(QT_TRID_NOOP("labelNoRecentActivity"));
}

QString S::labelNoItemsAvailable() {
    //% "No items available"
    return lookup(QT_TRID_NOOP("labelNoItemsAvailable"));
}

QString S::labelErrorFetchingVersion() {
    //% "Error fetching version"
    return lookup(QT_TRID_NOOP("labelErrorFetchingVersion"));
}

QString S::labelPageNotFound() {
    //% "Page not found"
    return lookup(QT_TRID_NOOP("labelPageNotFound"));
}

QString S::labelNoPageAt() {
    //% "There is no page at this address:"
    return lookup(QT_TRID_NOOP("labelNoPageAt"));
}

QString S::labelLinkNotOpened() {
    //% "This link could not be opened in a web browser:"
    return lookup(QT_TRID_NOOP("labelLinkNotOpened"));
}

QString S::labelToggleTheme() {
    //% "Switch between light and dark mode"
    return lookup(QT_TRID_NOOP("labelToggleTheme"));
}

QString S::labelUserEmailInvalid() {
    //% "Enter a valid email address"
    return lookup(QT_TRID_NOOP("labelUserEmailInvalid"));
}

QString S::labelUserAlreadyMember(const QString &argument) {
    //% "%1 is already a member of the organization. Replace their permissions with the ones you "
    //% "selected?"
    return lookup(QT_TRID_NOOP("labelUserAlreadyMember")).arg(argument);
}

QString S::labelUserSavedListNotReloaded() {
    //% "The change was saved, but the list of users could not be reloaded."
    return lookup(QT_TRID_NOOP("labelUserSavedListNotReloaded"));
}

QString S::labelRemoveOwnManageUsers() {
    //% "You are removing your own permission to manage users. You will no longer be able to open "
    //% "this page. Continue?"
    return lookup(QT_TRID_NOOP("labelRemoveOwnManageUsers"));
}

QString S::labelStarRating(int stars) {
    //% "%n of 5 star(s)"
    return lookup(QT_TRID_N_NOOP("labelStarRating"), stars);
}

QString S::labelFileNameEmpty() {
    //% "Enter a file name"
    return lookup(QT_TRID_NOOP("labelFileNameEmpty"));
}

QString S::labelFileNameForbidden() {
    //% "This name cannot be used as a file name"
    return lookup(QT_TRID_NOOP("labelFileNameForbidden"));
}

QString S::labelFileNameDuplicate() {
    //% "Another file already has this name"
    return lookup(QT_TRID_NOOP("labelFileNameDuplicate"));
}

QString S::labelSaveNoltFile() {
    //% "Save NOLT File"
    return lookup(QT_TRID_NOOP("labelSaveNoltFile"));
}

QString S::labelReplaceFileTitle() {
    //% "Replace file?"
    return lookup(QT_TRID_NOOP("labelReplaceFileTitle"));
}

QString S::labelReplaceFileQuestion(const QString &argument) {
    //% "%1 already exists. Do you want to replace it?"
    return lookup(QT_TRID_NOOP("labelReplaceFileQuestion")).arg(argument);
}

QString S::labelAddingFiles(int count) {
    //% "Adding files: %Ln"
    return lookup(QT_TRID_N_NOOP("labelAddingFiles"), count);
}

QString S::labelSaveFileAs() {
    //% "Save file as..."
    return lookup(QT_TRID_NOOP("labelSaveFileAs"));
}

QString S::labelCannotSaveOverOpenNolt() {
    //% "A file cannot be saved over the NOLT it comes from. Choose another name."
    return lookup(QT_TRID_NOOP("labelCannotSaveOverOpenNolt"));
}

QString S::labelFileTooLargeToView(const QString &argument) {
    //% "This file is larger than %1 and cannot be viewed in the app."
    return lookup(QT_TRID_NOOP("labelFileTooLargeToView")).arg(argument);
}

QString S::labelDelete() {
    //% "Delete"
    return lookup(QT_TRID_NOOP("labelDelete"));
}

QString S::labelBack() {
    //% "Back"
    return lookup(QT_TRID_NOOP("labelBack"));
}

QString S::labelCertificate() {
    //% "Certificate"
    return lookup(QT_TRID_NOOP("labelCertificate"));
}

QString S::labelDeleteNolt() {
    //% "Delete NOLT"
    return lookup(QT_TRID_NOOP("labelDeleteNolt"));
}

QString S::labelCopyId() {
    //% "Copy ID"
    return lookup(QT_TRID_NOOP("labelCopyId"));
}

QString S::labelCopyDigest() {
    //% "Copy SHA-256"
    return lookup(QT_TRID_NOOP("labelCopyDigest"));
}

QString S::labelFilterNolts() {
    //% "Filter by name, description, author or ID"
    return lookup(QT_TRID_NOOP("labelFilterNolts"));
}

QString S::labelSortBy() {
    //% "Sort by"
    return lookup(QT_TRID_NOOP("labelSortBy"));
}

QString S::labelSortServerOrder() {
    //% "Server order"
    return lookup(QT_TRID_NOOP("labelSortServerOrder"));
}

QString S::labelRefresh() {
    //% "Refresh"
    return lookup(QT_TRID_NOOP("labelRefresh"));
}

QString S::labelShowingOf(int shown, int total) {
    //% "Showing %1 of %n"
    return lookup(QT_TRID_N_NOOP("labelShowingOf"), total).arg(shown);
}

QString S::labelRetry() {
    //% "Retry"
    return lookup(QT_TRID_NOOP("labelRetry"));
}

QString S::labelEventsLoaded(int count) {
    //% "%n event(s) loaded"
    return lookup(QT_TRID_N_NOOP("labelEventsLoaded"), count);
}

QString S::labelEventsNotOnMap(int count) {
    //% "%n event(s) not on the map"
    return lookup(QT_TRID_N_NOOP("labelEventsNotOnMap"), count);
}

QString S::labelOfflineMap() {
    //% "Offline map"
    return lookup(QT_TRID_NOOP("labelOfflineMap"));
}

QString S::labelExport() {
    //% "Export"
    return lookup(QT_TRID_NOOP("labelExport"));
}

QString S::labelExportCsv() {
    //% "Export as CSV"
    return lookup(QT_TRID_NOOP("labelExportCsv"));
}

QString S::labelExportGeoJson() {
    //% "Export as GeoJSON"
    return lookup(QT_TRID_NOOP("labelExportGeoJson"));
}

QString S::labelEventsExported() {
    //% "Events exported."
    return lookup(QT_TRID_NOOP("labelEventsExported"));
}

QString S::labelNoltFileLocation() {
    //% "File location"
    return lookup(QT_TRID_NOOP("labelNoltFileLocation"));
}

QString S::labelDigestVerified() {
    //% "SHA-256 verified"
    return lookup(QT_TRID_NOOP("labelDigestVerified"));
}

QString S::labelCheckingNolt(const QString &argument) {
    //% "Checking the NOLT: %1 %"
    return lookup(QT_TRID_NOOP("labelCheckingNolt")).arg(argument);
}

QString S::labelNoltServerOf(const QString &argument) {
    //% "Server of this NOLT: %1"
    return lookup(QT_TRID_NOOP("labelNoltServerOf")).arg(argument);
}

QString S::labelClearFilesQuestion() {
    //% "Remove all files from this NOLT?"
    return lookup(QT_TRID_NOOP("labelClearFilesQuestion"));
}

QString S::labelFilesTotal(int count, const QString &size) {
    //% "%n file(s), %1 in total"
    return lookup(QT_TRID_N_NOOP("labelFilesTotal"), count).arg(size);
}

QString S::labelLeaveWizardTitle() {
    //% "Leave the wizard?"
    return lookup(QT_TRID_NOOP("labelLeaveWizardTitle"));
}

QString S::labelLeaveWizardQuestion() {
    //% "The title and files you have added to this NOLT will be lost."
    return lookup(QT_TRID_NOOP("labelLeaveWizardQuestion"));
}

QString S::labelLeave() {
    //% "Leave"
    return lookup(QT_TRID_NOOP("labelLeave"));
}

QString S::labelStay() {
    //% "Stay"
    return lookup(QT_TRID_NOOP("labelStay"));
}

QString S::labelNoCreatePermission() {
    //% "You do not have permission to create NOLTs. Nothing was created."
    return lookup(QT_TRID_NOOP("labelNoCreatePermission"));
}

QString S::labelNoOrganization() {
    //% "Your session has no organization, so the NOLT could not be registered. Nothing was "
    //% "created. Sign in again and retry."
    return lookup(QT_TRID_NOOP("labelNoOrganization"));
}

QString S::labelOutputBeingWritten(const QString &path) {
    //% "Another job is already writing %1. Choose another output file."
    return lookup(QT_TRID_NOOP("labelOutputBeingWritten")).arg(path);
}

QString S::labelOutputIsInput(const QString &path) {
    //% "%1 is one of the files being sealed. Choose another output file."
    return lookup(QT_TRID_NOOP("labelOutputIsInput")).arg(path);
}

QString S::labelStepHeader(const QString &number, const QString &name) {
    //% "Step %1: %2"
    return lookup(QT_TRID_NOOP("labelStepHeader")).arg(number, name);
}

QString S::labelErrorWithText(const QString &text) {
    //% "Error: %1"
    return lookup(QT_TRID_NOOP("labelErrorWithText")).arg(text);
}

QString S::labelJobShowInFolder() {
    //% "Show in folder"
    return lookup(QT_TRID_NOOP("labelJobShowInFolder"));
}

QString S::labelJobPhaseChecking() {
    //% "Checking the file"
    return lookup(QT_TRID_NOOP("labelJobPhaseChecking"));
}

QString S::labelJobPhaseSealing() {
    //% "Sealing"
    return lookup(QT_TRID_NOOP("labelJobPhaseSealing"));
}

QString S::labelJobPhaseRegistering() {
    //% "Registering"
    return lookup(QT_TRID_NOOP("labelJobPhaseRegistering"));
}

QString S::labelJobPhaseUploading() {
    //% "Uploading"
    return lookup(QT_TRID_NOOP("labelJobPhaseUploading"));
}

QString S::labelJobPhaseDownloading() {
    //% "Downloading"
    return lookup(QT_TRID_NOOP("labelJobPhaseDownloading"));
}

QString S::labelJobPhaseExtracting() {
    //% "Extracting"
    return lookup(QT_TRID_NOOP("labelJobPhaseExtracting"));
}

QString S::labelJobFiles(const QString &done, const QString &total) {
    //% "Files: %1 of %2"
    return lookup(QT_TRID_NOOP("labelJobFiles")).arg(done, total);
}

QString S::labelJobBytesOf(const QString &done, const QString &total) {
    //% "%1 of %2"
    return lookup(QT_TRID_NOOP("labelJobBytesOf")).arg(done, total);
}

QString S::labelJobTimeLeft(const QString &duration) {
    //% "%1 left"
    return lookup(QT_TRID_NOOP("labelJobTimeLeft")).arg(duration);
}

QString S::labelJobSkipped(const QString &names) {
    //% "Skipped, extraction not permitted: %1"
    return lookup(QT_TRID_NOOP("labelJobSkipped")).arg(names);
}

QString S::labelFirstRunTitle() {
    //% "Start here"
    return lookup(QT_TRID_NOOP("labelFirstRunTitle"));
}

QString S::labelFirstRunOpen(const QString &sharedPage) {
    //% "Open a NOLT that someone shared with you. The NOLTs shared with you are listed under %1, where you can download them."
    return lookup(QT_TRID_NOOP("labelFirstRunOpen")).arg(sharedPage);
}

QString S::labelFirstRunCreate() {
    //% "Seal your own files into a NOLT, share it under licences and follow on a map where it is opened."
    return lookup(QT_TRID_NOOP("labelFirstRunCreate"));
}

QString S::labelDropNoltHere() {
    //% "Drop a NOLT file here to open it"
    return lookup(QT_TRID_NOOP("labelDropNoltHere"));
}

QString S::labelRecentMissing() {
    //% "Not found on this computer"
    return lookup(QT_TRID_NOOP("labelRecentMissing"));
}

QString S::labelRemoveFromList() {
    //% "Remove from list"
    return lookup(QT_TRID_NOOP("labelRemoveFromList"));
}

QString S::labelNoNoltOpen() {
    //% "No NOLT is open."
    return lookup(QT_TRID_NOOP("labelNoNoltOpen"));
}

QString S::labelOpenErrorEmpty() {
    //% "The file is empty."
    return lookup(QT_TRID_NOOP("labelOpenErrorEmpty"));
}

QString S::labelOpenErrorNotNolt() {
    //% "This file is not a NOLT: its header cannot be read."
    return lookup(QT_TRID_NOOP("labelOpenErrorNotNolt"));
}

QString S::labelOpenErrorIncomplete(const QString &have, const QString &expected) {
    //% "The NOLT file is incomplete: %1 of %2 bytes."
    return lookup(QT_TRID_NOOP("labelOpenErrorIncomplete")).arg(have, expected);
}

QString S::labelViewAsList() {
    //% "List"
    return lookup(QT_TRID_NOOP("labelViewAsList"));
}

QString S::labelViewAsCards() {
    //% "Cards"
    return lookup(QT_TRID_NOOP("labelViewAsCards"));
}

QString S::labelFolder() {
    //% "Folder"
    return lookup(QT_TRID_NOOP("labelFolder"));
}

QString S::labelExtractSelected() {
    //% "Extract selected"
    return lookup(QT_TRID_NOOP("labelExtractSelected"));
}

QString S::labelExtractAll() {
    //% "Extract all"
    return lookup(QT_TRID_NOOP("labelExtractAll"));
}

QString S::labelChooseExtractFolder() {
    //% "Choose a folder to extract into"
    return lookup(QT_TRID_NOOP("labelChooseExtractFolder"));
}

QString S::labelExtractionStarted() {
    //% "Extraction started. We will notify you when it is done"
    return lookup(QT_TRID_NOOP("labelExtractionStarted"));
}
