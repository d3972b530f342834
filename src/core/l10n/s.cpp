#include "l10n/s.h"

#include <QCoreApplication>
#include <QLatin1String>

namespace {

struct Message {
    const char *id;
    const char *english;
};

constexpr Message kMessages[] = {
    {"allTime", "All Time"},
    {"appNameTM", "Halvora Vantrel+™"},
    {"noltCreationDateLabel", "Creation date"},
    {"noltDescriptionLabel", "Description"},
    {"noltInfoTitle", "NOLT information"},
    {"labelAccessibility", "Accessibility"},
    {"labelAccessOutcome", "Access Outcome"},
    {"labelAccessSuccessful", "Access Successful"},
    {"labelActions", "Actions"},
    {"labelAddFiles", "Add Files"},
    {"labelAddFolder", "Add Folder"},
    {"labelAddPeople", "Add People"},
    {"labelAddUser", "Add User"},
    {"labelAgreeTo", "I agree to the"},
    {"labelAll", "All"},
    {"labelAllowExtraction", "Permit download"},
    {"labelAnd", "and"},
    {"labelAsyncJobs", "Tasks in progress"},
    {"labelAuthor", "Author"},
    {"labelCancel", "Cancel"},
    {"labelClearFiles", "Remove all files"},
    {"labelClick", "click"},
    {"labelClose", "Close"},
    {"labelComingSoon", "(Coming Soon)"},
    {"labelCompletedSucessfully", "completed successfully!"},
    {"labelConditionsOfUse", "Conditions of Use"},
    {"labelconfirmDeleteNoltMessage",
     "Your access to this NOLT™, along with all shared users' access and information related to "
     "this NOLT™ will be permanently deleted. This action cannot be undone. Are you sure you want "
     "to proceed?"},
    {"labelconfirmDeleteTitle", "Confirmation"},
    {"labelContent", "Content"},
    {"labelControl", "Control"},
    {"labelCreateNolt", "Create"},
    {"labelCreateNoltFeedbackDescription", "Congratulations! Your NOLT™ is being created. You will "
                                           "receive a notification when it finishes."},
    {"labelCustom", "Custom"},
    {"labelCustomDescription", "Selected Halvora Vantrel members only"},
    {"labelNoltAccess", "NOLT Access"},
    {"labelNoltCreated", "NOLT Created"},
    {"labelNoltDownload", "NOLT Download"},
    {"labelNoltInfo", "NOLT™ Info"},
    {"labelNoltOpened", "NOLT Opened"},
    {"labelNOLTRegistered", "NOLT Registered"},
    {"labelNoltRegistered", "NOLT™ Registered"},
    {"labelNoltReports", "NOLT Insights"},
    {"labelNoltUpdateSuccess", "NOLT updated successfully"},
    {"labelDefault", "Default"},
    {"labelDenialSuccessful", "Denial Successful"},
    {"labelDescription", "Description"},
    {"labelDescriptionRequired", "Description required"},
    {"labelDeuteranopia", "Deuteranopia"},
    {"labelDismiss", "Dismiss"},
    {"labelDismissAll", "Dismiss all"},
    {"labelDownload", "Download"},
    {"labelDownloadProcessStarted",
     "Download process started. We will notify you when it's downloaded"},
    {"labelEditNolt", "Edit NOLT"},
    {"labelEditUser", "Edit User"},
    {"labelEmail", "Email"},
    {"labelEnterEmail", "Enter email"},
    {"labelError", "Error"},
    {"labelErrorNoltNotFound", "NOLT not found or you don't have permissions to view it"},
    {"labelErrorNoltServerMismatch",
     "The server for the selected NOLT does not match the current server"},
    {"labelErrorGeneric", "We are very sorry. There was a problem"},
    {"labelErrorLoginFailed", "Login error. Please confirm your username/password"},
    {"labelErrorNoViewer", "No viewer registered for this file"},
    {"labelEventDetails", "Event Details"},
    {"labelEventsForType", "Events for %1"},
    {"labelEventsInCluster", "Events in this Cluster"},
    {"labelEventTypes", "Event Types"},
    {"labelEveryone", "Everyone"},
    {"labelEveryoneDescription", "Anyone on Halvora Vantrel"},
    {"labelExploreFurther", "to explore further."},
    {"labelFeedbackRateYourExperience", "How did we do? Rate your experience"},
    {"labelFeedbackYourThoughts", "We would love to hear your thoughts"},
    {"labelFileCorrupted", "NOLT File is incorrect file or corrupt"},
    {"labelFilePath", "Path"},
    {"labelFilePickerOpened", "There is a file picker open. Make sure to close it."},
    {"labelFilesIncluded", "Files included in NOLT"},
    {"labelFileType", "File Types"},
    {"labelFileUnlocked", "Content File Unlocked"},
    {"labelFilters", "Filters"},
    {"labelFiltersReset", "Filters and map view reset to default."},
    {"labelFiltersResetSuccess", "Filters have been reset successfully."},
    {"labelGeneratePreview", "Generate thumbnail"},
    {"labelGiveUsYourOpinion", "Let us know how we're doing. Your opinion makes a difference"},
    {"labelHello", "Hello"},
    {"labelImageNotGenerated", "Error generating image for thumbnail"},
    {"labelInvited", "Invited"},
    {"labelJobCompleted", "Done!"},
    {"labelJobFailed", "Something went wrong!"},
    {"labelJobInProgress", "Processing..."},
    {"labelJobScheduled", "Waiting to start..."},
    {"labelKeyAccess", "Key Access"},
    {"labelLastAccessed", "Last Accessed"},
    {"labelLearnMore", "Learn more about what Halvora Vantrel+™ can do for you"},
    {"labelLegendTitle", "Legend"},
    {"labelLicenseEdited", "Applicable NOLT License Edited/Modified"},
    {"labelLicenses", "NOLT Exchange Licenses"},
    {"labelLicenseSigned", "License Signed"},
    {"labelLicenseUpdated", "License Updated"},
    {"labelLoadMore", "Load more"},
    {"labelLogin", "Login"},
    {"labelLoginDescription", "Login"},
    {"labelLogout", "Logout"},
    {"labelManageUsers", "Users"},
    {"labelMapTitle", "NOLT Activity Map"},
    {"labelMessage", "Message"},
    {"labelName", "Name"},
    {"labelNameRequired", "Name required"},
    {"labelNext", "Next"},
    {"labelNo", "No"},
    {"labelNoActiveJobs", "No tasks are currently in progress"},
    {"labelNoDataAvailable", "No data available"},
    {"labelNoEventsAvailable", "No events available"},
    {"labelNoFilesAdded", "No files added yet"},
    {"labelNoMessage", "No Message Available"},
    {"labelNoPeopleAdded", "No people added yet"},
    {"labelNoUsersFound", "No users found"},
    {"labelNumberOfObjects", "# of objects"},
    {"labelOk", "Ok"},
    {"labelOptionalLicenses", "Optional Licenses"},
    {"labelOrganizationUsers", "Organization Users"},
    {"labelOwnershipChanged", "Ownership Changed"},
    {"labelOwnershipEstablished", "Ownership Established"},
    {"labelPassword", "Password"},
    {"labelPeople", "People"},
    {"labelPeopleAddModify", "People Add/Modify"},
    {"labelPermissions", "Permissions"},
    {"labelPrevious", "Previous"},
    {"labelPrivacyNotice", "Privacy Policy"},
    {"labelProtanopia", "Protanopia"},
    {"labelRecentlyOpened", "Recently Opened"},
    {"labelRecommended", "Recommended"},
    {"labelRegisterAccount", "Register Account"},
    {"labelRegistered", "Registered"},
    {"labelRememberUsername", "Remember username"},
    {"labelRequiredLicenses", "Required Licenses"},
    {"labelResetFilters", "Reset Filters"},
    {"labelResetPassword", "Reset Password"},
    {"labelRevision", "Revision"},
    {"labelSave", "Save"},
    {"labelSayMore", "Say more..."},
    {"labelSeal", "Create"},
    {"labelSealAndUpload", "Create & Upload"},
    {"labelSelectLanguage", "Select language"},
    {"labelSendInvite", "Send Invite"},
    {"labelSetServer", "Server"},
    {"labelSetServerUrl", "Server URL"},
    {"labelSeverity", "Severity"},
    {"labelSharedUserChanged", "Shared User Changed"},
    {"labelSignAll", "Sign All"},
    {"labelSigned", "Signed"},
    {"labelSignLicense", "Sign"},
    {"labelSize", "Size"},
    {"labelSkip", "Skip"},
    {"labelStatus", "Status"},
    {"labelSubmit", "Submit"},
    {"labelSuccess", "Success"},
    {"labelSummary", "Summary"},
    {"labelSystemTime", "System Time"},
    {"labelTask", "Task"},
    {"labelThankYouForFeedback", "Thank you for your feedback."},
    {"labelTitle", "Title"},
    {"labelTitleRequired", "Title required"},
    {"labelToolTipReset", "Reset to Default"},
    {"labelTritanopia", "Tritanopia"},
    {"labelTwinComingSoon", "Your personal AI representative for clear ownership and enforcement "
                            "of your terms and conditions.  Coming soon!"},
    {"labelType", "Type"},
    {"labelUnclassified", "Unclassified Event"},
    {"labelUnknown", "Status unknown"},
    {"labelUnknownEvent", "Unknown Event"},
    {"labelUnknownUser", "Unknown User"},
    {"labelUpload", "Upload NOLT"},
    {"labelUploadProcessStarted", "Upload process started. We will notify you when it's uploaded"},
    {"labelUserEmailRequired", "User email is required"},
    {"labelUserMasterLicense", "User Master License"},
    {"labelUsers", "Users"},
    {"labelValidationError", "Please fill the required fields"},
    {"labelVersion", "Version:"},
    {"labelView", "View"},
    {"labelViewInApp", "View in app"},
    {"labelWantToOpenNolt", "Would you like to to open"},
    {"labelWarning", "Warning"},
    {"labelWelcome", "Welcome"},
    {"labelWhoCanSee", "Who can see"},
    {"labelYes", "Yes"},
    {"listItemBugFeatureReport", "Feedback"},
    {"listItemCreateNOLT", "Create NOLT"},
    {"listItemNoltsSharedWithMe", "NOLTs Shared with Me"},
    {"listItemHome", "Home"},
    {"listItemMyNolts", "My NOLT Vault"},
    {"listItemOpenNolt", "Open NOLT"},
    {"listItemHalvoraTwinAiAssistant", "Halvora Vave™"},
    {"showingEventsUpTo", "Showing events up to: %1"},
    {"startTimelapse", "Start Timelapse"},
    {"stopTimelapse", "Stop Timelapse"},
    {"unknownDate", "Unknown Date"},
    {"zoomIn", "Zoom In"},
    {"zoomOut", "Zoom Out"},
    {"labelPageOnItsWay", "This page is on its way."},
    {"labelNoRecentActivity", "No recent activity available"},
    {"labelNoItemsAvailable", "No items available"},
    {"labelErrorFetchingVersion", "Error fetching version"},
    {"labelPageNotFound", "Page not found"},
    {"labelNoPageAt", "There is no page at this address:"},
    {"labelLinkNotOpened", "This link could not be opened in a web browser:"},
    {"labelToggleTheme", "Switch between light and dark mode"},
    {"labelUserEmailInvalid", "Enter a valid email address"},
    {"labelUserAlreadyMember", "%1 is already a member of the organization. Replace their "
                               "permissions with the ones you selected?"},
    {"labelUserSavedListNotReloaded",
     "The change was saved, but the list of users could not be reloaded."},
    {"labelRemoveOwnManageUsers", "You are removing your own permission to manage users. You will "
                                  "no longer be able to open this page. Continue?"},
    {"labelStarRating", "%1 of 5 stars"},
    {"labelFileNameEmpty", "Enter a file name"},
    {"labelFileNameForbidden", "This name cannot be used as a file name"},
    {"labelFileNameDuplicate", "Another file already has this name"},
    {"labelSaveNoltFile", "Save NOLT File"},
    {"labelReplaceFileTitle", "Replace file?"},
    {"labelReplaceFileQuestion", "%1 already exists. Do you want to replace it?"},
    {"labelAddingFiles", "Adding files: %1"},
    {"labelSaveFileAs", "Save file as..."},
    {"labelCannotSaveOverOpenNolt",
     "A file cannot be saved over the NOLT it comes from. Choose another name."},
    {"labelFileTooLargeToView", "This file is larger than %1 and cannot be viewed in the app."},
    {"labelDelete", "Delete"},
    {"labelBack", "Back"},
    {"labelCertificate", "Certificate"},
    {"labelDeleteNolt", "Delete NOLT"},
    {"labelCopyId", "Copy ID"},
    {"labelCopyDigest", "Copy SHA-256"},
    {"labelFilterNolts", "Filter by name, description, author or ID"},
    {"labelSortBy", "Sort by"},
    {"labelSortServerOrder", "Server order"},
    {"labelRefresh", "Refresh"},
    {"labelShowingOf", "Showing %1 of %2"},
    {"labelRetry", "Retry"},
    {"labelEventsLoaded", "%1 events loaded"},
    {"labelEventsNotOnMap", "%1 events are not on the map"},
    {"labelOfflineMap", "Offline map"},
    {"labelExport", "Export"},
    {"labelExportCsv", "Export as CSV"},
    {"labelExportGeoJson", "Export as GeoJSON"},
    {"labelEventsExported", "Events exported."},
    {"labelNoltFileLocation", "File location"},
    {"labelDigestVerified", "SHA-256 verified"},
    {"labelCheckingNolt", "Checking the NOLT: %1 %"},
    {"labelNoltServerOf", "Server of this NOLT: %1"},
    {"labelClearFilesQuestion", "Remove all files from this NOLT?"},
    {"labelFilesTotal", "%1 files, %2 in total"},
    {"labelLeaveWizardTitle", "Leave the wizard?"},
    {"labelLeaveWizardQuestion", "The title and files you have added to this NOLT will be lost."},
    {"labelLeave", "Leave"},
    {"labelStay", "Stay"},
    {"labelNoCreatePermission", "You do not have permission to create NOLTs. Nothing was created."},
    {"labelNoOrganization", "Your session has no organization, so the NOLT could not be "
                            "registered. Nothing was created. Sign in again and retry."},
    {"labelOutputBeingWritten", "Another job is already writing %1. Choose another output file."},
    {"labelOutputIsInput", "%1 is one of the files being sealed. Choose another output file."},
    {"labelStepHeader", "Step %1: %2"},
};

} // namespace

QString S::lookup(const char *id, const char *englishDefault) {
    const QString translated = qtTrId(id);
    if (translated.isEmpty() || translated == QLatin1String(id)) {
        return QString::fromUtf8(englishDefault);
    }
    return translated;
}

QStringList S::keys() {
    QStringList result;
    for (const auto &message : kMessages) {
        result.append(QString::fromLatin1(message.id));
    }
    return result;
}

QString S::englishText(const QString &key) {
    for (const auto &message : kMessages) {
        if (key == QLatin1String(message.id)) {
            return QString::fromUtf8(message.english);
        }
    }
    return {};
}

QString S::allTime() {
    //% "All Time"
    return lookup("allTime", "All Time");
}

QString S::appNameTM() {
    //% "Halvora Vantrel+™"
    return lookup("appNameTM", "Halvora Vantrel+™");
}

QString S::noltCreationDateLabel() {
    //% "Creation date"
    return lookup("noltCreationDateLabel", "Creation date");
}

QString S::noltDescriptionLabel() {
    //% "Description"
    return lookup("noltDescriptionLabel", "Description");
}

QString S::noltInfoTitle() {
    //% "NOLT information"
    return lookup("noltInfoTitle", "NOLT information");
}

QString S::labelAccessibility() {
    //% "Accessibility"
    return lookup("labelAccessibility", "Accessibility");
}

QString S::labelAccessOutcome() {
    //% "Access Outcome"
    return lookup("labelAccessOutcome", "Access Outcome");
}

QString S::labelAccessSuccessful() {
    //% "Access Successful"
    return lookup("labelAccessSuccessful", "Access Successful");
}

QString S::labelActions() {
    //% "Actions"
    return lookup("labelActions", "Actions");
}

QString S::labelAddFiles() {
    //% "Add Files"
    return lookup("labelAddFiles", "Add Files");
}

QString S::labelAddFolder() {
    //% "Add Folder"
    return lookup("labelAddFolder", "Add Folder");
}

QString S::labelAddPeople() {
    //% "Add People"
    return lookup("labelAddPeople", "Add People");
}

QString S::labelAddUser() {
    //% "Add User"
    return lookup("labelAddUser", "Add User");
}

QString S::labelAgreeTo() {
    //% "I agree to the"
    return lookup("labelAgreeTo", "I agree to the");
}

QString S::labelAll() {
    //% "All"
    return lookup("labelAll", "All");
}

QString S::labelAllowExtraction() {
    //% "Permit download"
    return lookup("labelAllowExtraction", "Permit download");
}

QString S::labelAnd() {
    //% "and"
    return lookup("labelAnd", "and");
}

QString S::labelAsyncJobs() {
    //% "Tasks in progress"
    return lookup("labelAsyncJobs", "Tasks in progress");
}

QString S::labelAuthor() {
    //% "Author"
    return lookup("labelAuthor", "Author");
}

QString S::labelCancel() {
    //% "Cancel"
    return lookup("labelCancel", "Cancel");
}

QString S::labelClearFiles() {
    //% "Remove all files"
    return lookup("labelClearFiles", "Remove all files");
}

QString S::labelClick() {
    //% "click"
    return lookup("labelClick", "click");
}

QString S::labelClose() {
    //% "Close"
    return lookup("labelClose", "Close");
}

QString S::labelComingSoon() {
    //% "(Coming Soon)"
    return lookup("labelComingSoon", "(Coming Soon)");
}

QString S::labelCompletedSucessfully() {
    //% "completed successfully!"
    return lookup("labelCompletedSucessfully", "completed successfully!");
}

QString S::labelConditionsOfUse() {
    //% "Conditions of Use"
    return lookup("labelConditionsOfUse", "Conditions of Use");
}

QString S::labelconfirmDeleteNoltMessage() {
    //% "Your access to this NOLT™, along with all shared users' access and information related to
    // this NOLT™ will be permanently deleted. This action cannot be undone. Are you sure you want
    // to proceed?"
    return lookup("labelconfirmDeleteNoltMessage",
                  "Your access to this NOLT™, along with all shared users' access and information "
                  "related to this NOLT™ will be permanently deleted. This action cannot be "
                  "undone. Are you sure you want to proceed?");
}

QString S::labelconfirmDeleteTitle() {
    //% "Confirmation"
    return lookup("labelconfirmDeleteTitle", "Confirmation");
}

QString S::labelContent() {
    //% "Content"
    return lookup("labelContent", "Content");
}

QString S::labelControl() {
    //% "Control"
    return lookup("labelControl", "Control");
}

QString S::labelCreateNolt() {
    //% "Create"
    return lookup("labelCreateNolt", "Create");
}

QString S::labelCreateNoltFeedbackDescription() {
    //% "Congratulations! Your NOLT™ is being created. You will receive a notification when it
    // finishes."
    return lookup("labelCreateNoltFeedbackDescription",
                  "Congratulations! Your NOLT™ is being created. You will receive a notification "
                  "when it finishes.");
}

QString S::labelCustom() {
    //% "Custom"
    return lookup("labelCustom", "Custom");
}

QString S::labelCustomDescription() {
    //% "Selected Halvora Vantrel members only"
    return lookup("labelCustomDescription", "Selected Halvora Vantrel members only");
}

QString S::labelNoltAccess() {
    //% "NOLT Access"
    return lookup("labelNoltAccess", "NOLT Access");
}

QString S::labelNoltCreated() {
    //% "NOLT Created"
    return lookup("labelNoltCreated", "NOLT Created");
}

QString S::labelNoltDownload() {
    //% "NOLT Download"
    return lookup("labelNoltDownload", "NOLT Download");
}

QString S::labelNoltInfo() {
    //% "NOLT™ Info"
    return lookup("labelNoltInfo", "NOLT™ Info");
}

QString S::labelNoltOpened() {
    //% "NOLT Opened"
    return lookup("labelNoltOpened", "NOLT Opened");
}

QString S::labelNOLTRegistered() {
    //% "NOLT Registered"
    return lookup("labelNOLTRegistered", "NOLT Registered");
}

QString S::labelNoltRegistered() {
    //% "NOLT™ Registered"
    return lookup("labelNoltRegistered", "NOLT™ Registered");
}

QString S::labelNoltReports() {
    //% "NOLT Insights"
    return lookup("labelNoltReports", "NOLT Insights");
}

QString S::labelNoltUpdateSuccess() {
    //% "NOLT updated successfully"
    return lookup("labelNoltUpdateSuccess", "NOLT updated successfully");
}

QString S::labelDefault() {
    //% "Default"
    return lookup("labelDefault", "Default");
}

QString S::labelDenialSuccessful() {
    //% "Denial Successful"
    return lookup("labelDenialSuccessful", "Denial Successful");
}

QString S::labelDescription() {
    //% "Description"
    return lookup("labelDescription", "Description");
}

QString S::labelDescriptionRequired() {
    //% "Description required"
    return lookup("labelDescriptionRequired", "Description required");
}

QString S::labelDeuteranopia() {
    //% "Deuteranopia"
    return lookup("labelDeuteranopia", "Deuteranopia");
}

QString S::labelDismiss() {
    //% "Dismiss"
    return lookup("labelDismiss", "Dismiss");
}

QString S::labelDismissAll() {
    //% "Dismiss all"
    return lookup("labelDismissAll", "Dismiss all");
}

QString S::labelDownload() {
    //% "Download"
    return lookup("labelDownload", "Download");
}

QString S::labelDownloadProcessStarted() {
    //% "Download process started. We will notify you when it's downloaded"
    return lookup("labelDownloadProcessStarted",
                  "Download process started. We will notify you when it's downloaded");
}

QString S::labelEditNolt() {
    //% "Edit NOLT"
    return lookup("labelEditNolt", "Edit NOLT");
}

QString S::labelEditUser() {
    //% "Edit User"
    return lookup("labelEditUser", "Edit User");
}

QString S::labelEmail() {
    //% "Email"
    return lookup("labelEmail", "Email");
}

QString S::labelEnterEmail() {
    //% "Enter email"
    return lookup("labelEnterEmail", "Enter email");
}

QString S::labelError() {
    //% "Error"
    return lookup("labelError", "Error");
}

QString S::labelErrorNoltNotFound() {
    //% "NOLT not found or you don't have permissions to view it"
    return lookup("labelErrorNoltNotFound",
                  "NOLT not found or you don't have permissions to view it");
}

QString S::labelErrorNoltServerMismatch() {
    //% "The server for the selected NOLT does not match the current server"
    return lookup("labelErrorNoltServerMismatch",
                  "The server for the selected NOLT does not match the current server");
}

QString S::labelErrorGeneric() {
    //% "We are very sorry. There was a problem"
    return lookup("labelErrorGeneric", "We are very sorry. There was a problem");
}

QString S::labelErrorLoginFailed() {
    //% "Login error. Please confirm your username/password"
    return lookup("labelErrorLoginFailed", "Login error. Please confirm your username/password");
}

QString S::labelErrorNoViewer() {
    //% "No viewer registered for this file"
    return lookup("labelErrorNoViewer", "No viewer registered for this file");
}

QString S::labelEventDetails() {
    //% "Event Details"
    return lookup("labelEventDetails", "Event Details");
}

QString S::labelEventsForType(const QString &argument) {
    //% "Events for %1"
    return lookup("labelEventsForType", "Events for %1").arg(argument);
}

QString S::labelEventsInCluster() {
    //% "Events in this Cluster"
    return lookup("labelEventsInCluster", "Events in this Cluster");
}

QString S::labelEventTypes() {
    //% "Event Types"
    return lookup("labelEventTypes", "Event Types");
}

QString S::labelEveryone() {
    //% "Everyone"
    return lookup("labelEveryone", "Everyone");
}

QString S::labelEveryoneDescription() {
    //% "Anyone on Halvora Vantrel"
    return lookup("labelEveryoneDescription", "Anyone on Halvora Vantrel");
}

QString S::labelExploreFurther() {
    //% "to explore further."
    return lookup("labelExploreFurther", "to explore further.");
}

QString S::labelFeedbackRateYourExperience() {
    //% "How did we do? Rate your experience"
    return lookup("labelFeedbackRateYourExperience", "How did we do? Rate your experience");
}

QString S::labelFeedbackYourThoughts() {
    //% "We would love to hear your thoughts"
    return lookup("labelFeedbackYourThoughts", "We would love to hear your thoughts");
}

QString S::labelFileCorrupted() {
    //% "NOLT File is incorrect file or corrupt"
    return lookup("labelFileCorrupted", "NOLT File is incorrect file or corrupt");
}

QString S::labelFilePath() {
    //% "Path"
    return lookup("labelFilePath", "Path");
}

QString S::labelFilePickerOpened() {
    //% "There is a file picker open. Make sure to close it."
    return lookup("labelFilePickerOpened", "There is a file picker open. Make sure to close it.");
}

QString S::labelFilesIncluded() {
    //% "Files included in NOLT"
    return lookup("labelFilesIncluded", "Files included in NOLT");
}

QString S::labelFileType() {
    //% "File Types"
    return lookup("labelFileType", "File Types");
}

QString S::labelFileUnlocked() {
    //% "Content File Unlocked"
    return lookup("labelFileUnlocked", "Content File Unlocked");
}

QString S::labelFilters() {
    //% "Filters"
    return lookup("labelFilters", "Filters");
}

QString S::labelFiltersReset() {
    //% "Filters and map view reset to default."
    return lookup("labelFiltersReset", "Filters and map view reset to default.");
}

QString S::labelFiltersResetSuccess() {
    //% "Filters have been reset successfully."
    return lookup("labelFiltersResetSuccess", "Filters have been reset successfully.");
}

QString S::labelGeneratePreview() {
    //% "Generate thumbnail"
    return lookup("labelGeneratePreview", "Generate thumbnail");
}

QString S::labelGiveUsYourOpinion() {
    //% "Let us know how we're doing. Your opinion makes a difference"
    return lookup("labelGiveUsYourOpinion",
                  "Let us know how we're doing. Your opinion makes a difference");
}

QString S::labelHello() {
    //% "Hello"
    return lookup("labelHello", "Hello");
}

QString S::labelImageNotGenerated() {
    //% "Error generating image for thumbnail"
    return lookup("labelImageNotGenerated", "Error generating image for thumbnail");
}

QString S::labelInvited() {
    //% "Invited"
    return lookup("labelInvited", "Invited");
}

QString S::labelJobCompleted() {
    //% "Done!"
    return lookup("labelJobCompleted", "Done!");
}

QString S::labelJobFailed() {
    //% "Something went wrong!"
    return lookup("labelJobFailed", "Something went wrong!");
}

QString S::labelJobInProgress() {
    //% "Processing..."
    return lookup("labelJobInProgress", "Processing...");
}

QString S::labelJobScheduled() {
    //% "Waiting to start..."
    return lookup("labelJobScheduled", "Waiting to start...");
}

QString S::labelKeyAccess() {
    //% "Key Access"
    return lookup("labelKeyAccess", "Key Access");
}

QString S::labelLastAccessed() {
    //% "Last Accessed"
    return lookup("labelLastAccessed", "Last Accessed");
}

QString S::labelLearnMore() {
    //% "Learn more about what Halvora Vantrel+™ can do for you"
    return lookup("labelLearnMore", "Learn more about what Halvora Vantrel+™ can do for you");
}

QString S::labelLegendTitle() {
    //% "Legend"
    return lookup("labelLegendTitle", "Legend");
}

QString S::labelLicenseEdited() {
    //% "Applicable NOLT License Edited/Modified"
    return lookup("labelLicenseEdited", "Applicable NOLT License Edited/Modified");
}

QString S::labelLicenses() {
    //% "NOLT Exchange Licenses"
    return lookup("labelLicenses", "NOLT Exchange Licenses");
}

QString S::labelLicenseSigned() {
    //% "License Signed"
    return lookup("labelLicenseSigned", "License Signed");
}

QString S::labelLicenseUpdated() {
    //% "License Updated"
    return lookup("labelLicenseUpdated", "License Updated");
}

QString S::labelLoadMore() {
    //% "Load more"
    return lookup("labelLoadMore", "Load more");
}

QString S::labelLogin() {
    //% "Login"
    return lookup("labelLogin", "Login");
}

QString S::labelLoginDescription() {
    //% "Login"
    return lookup("labelLoginDescription", "Login");
}

QString S::labelLogout() {
    //% "Logout"
    return lookup("labelLogout", "Logout");
}

QString S::labelManageUsers() {
    //% "Users"
    return lookup("labelManageUsers", "Users");
}

QString S::labelMapTitle() {
    //% "NOLT Activity Map"
    return lookup("labelMapTitle", "NOLT Activity Map");
}

QString S::labelMessage() {
    //% "Message"
    return lookup("labelMessage", "Message");
}

QString S::labelName() {
    //% "Name"
    return lookup("labelName", "Name");
}

QString S::labelNameRequired() {
    //% "Name required"
    return lookup("labelNameRequired", "Name required");
}

QString S::labelNext() {
    //% "Next"
    return lookup("labelNext", "Next");
}

QString S::labelNo() {
    //% "No"
    return lookup("labelNo", "No");
}

QString S::labelNoActiveJobs() {
    //% "No tasks are currently in progress"
    return lookup("labelNoActiveJobs", "No tasks are currently in progress");
}

QString S::labelNoDataAvailable() {
    //% "No data available"
    return lookup("labelNoDataAvailable", "No data available");
}

QString S::labelNoEventsAvailable() {
    //% "No events available"
    return lookup("labelNoEventsAvailable", "No events available");
}

QString S::labelNoFilesAdded() {
    //% "No files added yet"
    return lookup("labelNoFilesAdded", "No files added yet");
}

QString S::labelNoMessage() {
    //% "No Message Available"
    return lookup("labelNoMessage", "No Message Available");
}

QString S::labelNoPeopleAdded() {
    //% "No people added yet"
    return lookup("labelNoPeopleAdded", "No people added yet");
}

QString S::labelNoUsersFound() {
    //% "No users found"
    return lookup("labelNoUsersFound", "No users found");
}

QString S::labelNumberOfObjects() {
    //% "# of objects"
    return lookup("labelNumberOfObjects", "# of objects");
}

QString S::labelOk() {
    //% "Ok"
    return lookup("labelOk", "Ok");
}

QString S::labelOptionalLicenses() {
    //% "Optional Licenses"
    return lookup("labelOptionalLicenses", "Optional Licenses");
}

QString S::labelOrganizationUsers() {
    //% "Organization Users"
    return lookup("labelOrganizationUsers", "Organization Users");
}

QString S::labelOwnershipChanged() {
    //% "Ownership Changed"
    return lookup("labelOwnershipChanged", "Ownership Changed");
}

QString S::labelOwnershipEstablished() {
    //% "Ownership Established"
    return lookup("labelOwnershipEstablished", "Ownership Established");
}

QString S::labelPassword() {
    //% "Password"
    return lookup("labelPassword", "Password");
}

QString S::labelPeople() {
    //% "People"
    return lookup("labelPeople", "People");
}

QString S::labelPeopleAddModify() {
    //% "People Add/Modify"
    return lookup("labelPeopleAddModify", "People Add/Modify");
}

QString S::labelPermissions() {
    //% "Permissions"
    return lookup("labelPermissions", "Permissions");
}

QString S::labelPrevious() {
    //% "Previous"
    return lookup("labelPrevious", "Previous");
}

QString S::labelPrivacyNotice() {
    //% "Privacy Policy"
    return lookup("labelPrivacyNotice", "Privacy Policy");
}

QString S::labelProtanopia() {
    //% "Protanopia"
    return lookup("labelProtanopia", "Protanopia");
}

QString S::labelRecentlyOpened() {
    //% "Recently Opened"
    return lookup("labelRecentlyOpened", "Recently Opened");
}

QString S::labelRecommended() {
    //% "Recommended"
    return lookup("labelRecommended", "Recommended");
}

QString S::labelRegisterAccount() {
    //% "Register Account"
    return lookup("labelRegisterAccount", "Register Account");
}

QString S::labelRegistered() {
    //% "Registered"
    return lookup("labelRegistered", "Registered");
}

QString S::labelRememberUsername() {
    //% "Remember username"
    return lookup("labelRememberUsername", "Remember username");
}

QString S::labelRequiredLicenses() {
    //% "Required Licenses"
    return lookup("labelRequiredLicenses", "Required Licenses");
}

QString S::labelResetFilters() {
    //% "Reset Filters"
    return lookup("labelResetFilters", "Reset Filters");
}

QString S::labelResetPassword() {
    //% "Reset Password"
    return lookup("labelResetPassword", "Reset Password");
}

QString S::labelRevision() {
    //% "Revision"
    return lookup("labelRevision", "Revision");
}

QString S::labelSave() {
    //% "Save"
    return lookup("labelSave", "Save");
}

QString S::labelSayMore() {
    //% "Say more..."
    return lookup("labelSayMore", "Say more...");
}

QString S::labelSeal() {
    //% "Create"
    return lookup("labelSeal", "Create");
}

QString S::labelSealAndUpload() {
    //% "Create & Upload"
    return lookup("labelSealAndUpload", "Create & Upload");
}

QString S::labelSelectLanguage() {
    //% "Select language"
    return lookup("labelSelectLanguage", "Select language");
}

QString S::labelSendInvite() {
    //% "Send Invite"
    return lookup("labelSendInvite", "Send Invite");
}

QString S::labelSetServer() {
    //% "Server"
    return lookup("labelSetServer", "Server");
}

QString S::labelSetServerUrl() {
    //% "Server URL"
    return lookup("labelSetServerUrl", "Server URL");
}

QString S::labelSeverity() {
    //% "Severity"
    return lookup("labelSeverity", "Severity");
}

QString S::labelSharedUserChanged() {
    //% "Shared User Changed"
    return lookup("labelSharedUserChanged", "Shared User Changed");
}

QString S::labelSignAll() {
    //% "Sign All"
    return lookup("labelSignAll", "Sign All");
}

QString S::labelSigned() {
    //% "Signed"
    return lookup("labelSigned", "Signed");
}

QString S::labelSignLicense() {
    //% "Sign"
    return lookup("labelSignLicense", "Sign");
}

QString S::labelSize() {
    //% "Size"
    return lookup("labelSize", "Size");
}

QString S::labelSkip() {
    //% "Skip"
    return lookup("labelSkip", "Skip");
}

QString S::labelStatus() {
    //% "Status"
    return lookup("labelStatus", "Status");
}

QString S::labelSubmit() {
    //% "Submit"
    return lookup("labelSubmit", "Submit");
}

QString S::labelSuccess() {
    //% "Success"
    return lookup("labelSuccess", "Success");
}

QString S::labelSummary() {
    //% "Summary"
    return lookup("labelSummary", "Summary");
}

QString S::labelSystemTime() {
    //% "System Time"
    return lookup("labelSystemTime", "System Time");
}

QString S::labelTask() {
    //% "Task"
    return lookup("labelTask", "Task");
}

QString S::labelThankYouForFeedback() {
    //% "Thank you for your feedback."
    return lookup("labelThankYouForFeedback", "Thank you for your feedback.");
}

QString S::labelTitle() {
    //% "Title"
    return lookup("labelTitle", "Title");
}

QString S::labelTitleRequired() {
    //% "Title required"
    return lookup("labelTitleRequired", "Title required");
}

QString S::labelToolTipReset() {
    //% "Reset to Default"
    return lookup("labelToolTipReset", "Reset to Default");
}

QString S::labelTritanopia() {
    //% "Tritanopia"
    return lookup("labelTritanopia", "Tritanopia");
}

QString S::labelTwinComingSoon() {
    //% "Your personal AI representative for clear ownership and enforcement of your terms and
    // conditions.  Coming soon!"
    return lookup("labelTwinComingSoon", "Your personal AI representative for clear ownership and "
                                         "enforcement of your terms and conditions.  Coming soon!");
}

QString S::labelType() {
    //% "Type"
    return lookup("labelType", "Type");
}

QString S::labelUnclassified() {
    //% "Unclassified Event"
    return lookup("labelUnclassified", "Unclassified Event");
}

QString S::labelUnknown() {
    //% "Status unknown"
    return lookup("labelUnknown", "Status unknown");
}

QString S::labelUnknownEvent() {
    //% "Unknown Event"
    return lookup("labelUnknownEvent", "Unknown Event");
}

QString S::labelUnknownUser() {
    //% "Unknown User"
    return lookup("labelUnknownUser", "Unknown User");
}

QString S::labelUpload() {
    //% "Upload NOLT"
    return lookup("labelUpload", "Upload NOLT");
}

QString S::labelUploadProcessStarted() {
    //% "Upload process started. We will notify you when it's uploaded"
    return lookup("labelUploadProcessStarted",
                  "Upload process started. We will notify you when it's uploaded");
}

QString S::labelUserEmailRequired() {
    //% "User email is required"
    return lookup("labelUserEmailRequired", "User email is required");
}

QString S::labelUserMasterLicense() {
    //% "User Master License"
    return lookup("labelUserMasterLicense", "User Master License");
}

QString S::labelUsers() {
    //% "Users"
    return lookup("labelUsers", "Users");
}

QString S::labelValidationError() {
    //% "Please fill the required fields"
    return lookup("labelValidationError", "Please fill the required fields");
}

QString S::labelVersion() {
    //% "Version:"
    return lookup("labelVersion", "Version:");
}

QString S::labelView() {
    //% "View"
    return lookup("labelView", "View");
}

QString S::labelViewInApp() {
    //% "View in app"
    return lookup("labelViewInApp", "View in app");
}

QString S::labelWantToOpenNolt() {
    //% "Would you like to to open"
    return lookup("labelWantToOpenNolt", "Would you like to to open");
}

QString S::labelWarning() {
    //% "Warning"
    return lookup("labelWarning", "Warning");
}

QString S::labelWelcome() {
    //% "Welcome"
    return lookup("labelWelcome", "Welcome");
}

QString S::labelWhoCanSee() {
    //% "Who can see"
    return lookup("labelWhoCanSee", "Who can see");
}

QString S::labelYes() {
    //% "Yes"
    return lookup("labelYes", "Yes");
}

QString S::listItemBugFeatureReport() {
    //% "Feedback"
    return lookup("listItemBugFeatureReport", "Feedback");
}

QString S::listItemCreateNOLT() {
    //% "Create NOLT"
    return lookup("listItemCreateNOLT", "Create NOLT");
}

QString S::listItemNoltsSharedWithMe() {
    //% "NOLTs Shared with Me"
    return lookup("listItemNoltsSharedWithMe", "NOLTs Shared with Me");
}

QString S::listItemHome() {
    //% "Home"
    return lookup("listItemHome", "Home");
}

QString S::listItemMyNolts() {
    //% "My NOLT Vault"
    return lookup("listItemMyNolts", "My NOLT Vault");
}

QString S::listItemOpenNolt() {
    //% "Open NOLT"
    return lookup("listItemOpenNolt", "Open NOLT");
}

QString S::listItemHalvoraTwinAiAssistant() {
    //% "Halvora Vave™"
    return lookup("listItemHalvoraTwinAiAssistant", "Halvora Vave™");
}

QString S::showingEventsUpTo(const QString &argument) {
    //% "Showing events up to: %1"
    return lookup("showingEventsUpTo", "Showing events up to: %1").arg(argument);
}

QString S::startTimelapse() {
    //% "Start Timelapse"
    return lookup("startTimelapse", "Start Timelapse");
}

QString S::stopTimelapse() {
    //% "Stop Timelapse"
    return lookup("stopTimelapse", "Stop Timelapse");
}

QString S::unknownDate() {
    //% "Unknown Date"
    return lookup("unknownDate", "Unknown Date");
}

QString S::zoomIn() {
    //% "Zoom In"
    return lookup("zoomIn", "Zoom In");
}

QString S::zoomOut() {
    //% "Zoom Out"
    return lookup("zoomOut", "Zoom Out");
}

QString S::labelPageOnItsWay() {
    //% "This page is on its way."
    return lookup("labelPageOnItsWay", "This page is on its way.");
}

QString S::labelNoRecentActivity() {
    //% "No recent activity available"
    return lookup("labelNoRecentActivity", "No recent activity available");
}

QString S::labelNoItemsAvailable() {
    //% "No items available"
    return lookup("labelNoItemsAvailable", "No items available");
}

QString S::labelErrorFetchingVersion() {
    //% "Error fetching version"
    return lookup("labelErrorFetchingVersion", "Error fetching version");
}

QString S::labelPageNotFound() {
    //% "Page not found"
    return lookup("labelPageNotFound", "Page not found");
}

QString S::labelNoPageAt() {
    //% "There is no page at this address:"
    return lookup("labelNoPageAt", "There is no page at this address:");
}

QString S::labelLinkNotOpened() {
    //% "This link could not be opened in a web browser:"
    return lookup("labelLinkNotOpened", "This link could not be opened in a web browser:");
}

QString S::labelToggleTheme() {
    //% "Switch between light and dark mode"
    return lookup("labelToggleTheme", "Switch between light and dark mode");
}

QString S::labelUserEmailInvalid() {
    //% "Enter a valid email address"
    return lookup("labelUserEmailInvalid", "Enter a valid email address");
}

QString S::labelUserAlreadyMember(const QString &argument) {
    //% "%1 is already a member of the organization. Replace their permissions with the ones you
    // selected?"
    return lookup("labelUserAlreadyMember", "%1 is already a member of the organization. Replace "
                                            "their permissions with the ones you selected?")
        .arg(argument);
}

QString S::labelUserSavedListNotReloaded() {
    //% "The change was saved, but the list of users could not be reloaded."
    return lookup("labelUserSavedListNotReloaded",
                  "The change was saved, but the list of users could not be reloaded.");
}

QString S::labelRemoveOwnManageUsers() {
    //% "You are removing your own permission to manage users. You will no longer be able to open
    // this page. Continue?"
    return lookup("labelRemoveOwnManageUsers",
                  "You are removing your own permission to manage users. You will no longer be "
                  "able to open this page. Continue?");
}

QString S::labelStarRating(const QString &argument) {
    //% "%1 of 5 stars"
    return lookup("labelStarRating", "%1 of 5 stars").arg(argument);
}

QString S::labelFileNameEmpty() {
    //% "Enter a file name"
    return lookup("labelFileNameEmpty", "Enter a file name");
}

QString S::labelFileNameForbidden() {
    //% "This name cannot be used as a file name"
    return lookup("labelFileNameForbidden", "This name cannot be used as a file name");
}

QString S::labelFileNameDuplicate() {
    //% "Another file already has this name"
    return lookup("labelFileNameDuplicate", "Another file already has this name");
}

QString S::labelSaveNoltFile() {
    //% "Save NOLT File"
    return lookup("labelSaveNoltFile", "Save NOLT File");
}

QString S::labelReplaceFileTitle() {
    //% "Replace file?"
    return lookup("labelReplaceFileTitle", "Replace file?");
}

QString S::labelReplaceFileQuestion(const QString &argument) {
    //% "%1 already exists. Do you want to replace it?"
    return lookup("labelReplaceFileQuestion", "%1 already exists. Do you want to replace it?")
        .arg(argument);
}

QString S::labelAddingFiles(const QString &argument) {
    //% "Adding files: %1"
    return lookup("labelAddingFiles", "Adding files: %1").arg(argument);
}

QString S::labelSaveFileAs() {
    //% "Save file as..."
    return lookup("labelSaveFileAs", "Save file as...");
}

QString S::labelCannotSaveOverOpenNolt() {
    //% "A file cannot be saved over the NOLT it comes from. Choose another name."
    return lookup("labelCannotSaveOverOpenNolt",
                  "A file cannot be saved over the NOLT it comes from. Choose another name.");
}

QString S::labelFileTooLargeToView(const QString &argument) {
    //% "This file is larger than %1 and cannot be viewed in the app."
    return lookup("labelFileTooLargeToView",
                  "This file is larger than %1 and cannot be viewed in the app.")
        .arg(argument);
}

QString S::labelDelete() {
    //% "Delete"
    return lookup("labelDelete", "Delete");
}

QString S::labelBack() {
    //% "Back"
    return lookup("labelBack", "Back");
}

QString S::labelCertificate() {
    //% "Certificate"
    return lookup("labelCertificate", "Certificate");
}

QString S::labelDeleteNolt() {
    //% "Delete NOLT"
    return lookup("labelDeleteNolt", "Delete NOLT");
}

QString S::labelCopyId() {
    //% "Copy ID"
    return lookup("labelCopyId", "Copy ID");
}

QString S::labelCopyDigest() {
    //% "Copy SHA-256"
    return lookup("labelCopyDigest", "Copy SHA-256");
}

QString S::labelFilterNolts() {
    //% "Filter by name, description, author or ID"
    return lookup("labelFilterNolts", "Filter by name, description, author or ID");
}

QString S::labelSortBy() {
    //% "Sort by"
    return lookup("labelSortBy", "Sort by");
}

QString S::labelSortServerOrder() {
    //% "Server order"
    return lookup("labelSortServerOrder", "Server order");
}

QString S::labelRefresh() {
    //% "Refresh"
    return lookup("labelRefresh", "Refresh");
}

QString S::labelShowingOf(const QString &count, const QString &total) {
    //% "Showing %1 of %2"
    return lookup("labelShowingOf", "Showing %1 of %2").arg(count, total);
}

QString S::labelRetry() {
    //% "Retry"
    return lookup("labelRetry", "Retry");
}

QString S::labelEventsLoaded(const QString &argument) {
    //% "%1 events loaded"
    return lookup("labelEventsLoaded", "%1 events loaded").arg(argument);
}

QString S::labelEventsNotOnMap(const QString &argument) {
    //% "%1 events are not on the map"
    return lookup("labelEventsNotOnMap", "%1 events are not on the map").arg(argument);
}

QString S::labelOfflineMap() {
    //% "Offline map"
    return lookup("labelOfflineMap", "Offline map");
}

QString S::labelExport() {
    //% "Export"
    return lookup("labelExport", "Export");
}

QString S::labelExportCsv() {
    //% "Export as CSV"
    return lookup("labelExportCsv", "Export as CSV");
}

QString S::labelExportGeoJson() {
    //% "Export as GeoJSON"
    return lookup("labelExportGeoJson", "Export as GeoJSON");
}

QString S::labelEventsExported() {
    //% "Events exported."
    return lookup("labelEventsExported", "Events exported.");
}

QString S::labelNoltFileLocation() {
    //% "File location"
    return lookup("labelNoltFileLocation", "File location");
}

QString S::labelDigestVerified() {
    //% "SHA-256 verified"
    return lookup("labelDigestVerified", "SHA-256 verified");
}

QString S::labelCheckingNolt(const QString &argument) {
    //% "Checking the NOLT: %1 %"
    return lookup("labelCheckingNolt", "Checking the NOLT: %1 %").arg(argument);
}

QString S::labelNoltServerOf(const QString &argument) {
    //% "Server of this NOLT: %1"
    return lookup("labelNoltServerOf", "Server of this NOLT: %1").arg(argument);
}

QString S::labelClearFilesQuestion() {
    //% "Remove all files from this NOLT?"
    return lookup("labelClearFilesQuestion", "Remove all files from this NOLT?");
}

QString S::labelFilesTotal(const QString &count, const QString &size) {
    //% "%1 files, %2 in total"
    return lookup("labelFilesTotal", "%1 files, %2 in total").arg(count, size);
}

QString S::labelLeaveWizardTitle() {
    //% "Leave the wizard?"
    return lookup("labelLeaveWizardTitle", "Leave the wizard?");
}

QString S::labelLeaveWizardQuestion() {
    //% "The title and files you have added to this NOLT will be lost."
    return lookup("labelLeaveWizardQuestion",
                  "The title and files you have added to this NOLT will be lost.");
}

QString S::labelLeave() {
    //% "Leave"
    return lookup("labelLeave", "Leave");
}

QString S::labelStay() {
    //% "Stay"
    return lookup("labelStay", "Stay");
}

QString S::labelNoCreatePermission() {
    //% "You do not have permission to create NOLTs. Nothing was created."
    return lookup("labelNoCreatePermission",
                  "You do not have permission to create NOLTs. Nothing was created.");
}

QString S::labelNoOrganization() {
    //% "Your session has no organization, so the NOLT could not be registered. Nothing was created.
    // Sign in again and retry."
    return lookup("labelNoOrganization",
                  "Your session has no organization, so the NOLT could not be registered. Nothing "
                  "was created. Sign in again and retry.");
}

QString S::labelOutputBeingWritten(const QString &path) {
    //% "Another job is already writing %1. Choose another output file."
    return lookup("labelOutputBeingWritten",
                  "Another job is already writing %1. Choose another output file.")
        .arg(path);
}

QString S::labelOutputIsInput(const QString &path) {
    //% "%1 is one of the files being sealed. Choose another output file."
    return lookup("labelOutputIsInput",
                  "%1 is one of the files being sealed. Choose another output file.")
        .arg(path);
}

QString S::labelStepHeader(const QString &number, const QString &name) {
    //% "Step %1: %2"
    return lookup("labelStepHeader", "Step %1: %2").arg(number, name);
}
