<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en" sourcelanguage="en">
<context>
    <name></name>
    <message id="errorCannotOpenFile">
        <source>Cannot open the file %1: %2</source>
        <translation type="unfinished"></translation>
    </message>
    <message id="errorCannotReadFile">
        <source>Cannot read the file %1: %2</source>
        <translation type="unfinished"></translation>
    </message>
    <message id="errorCannotWriteFile">
        <source>Cannot write the file %1: %2</source>
        <translation type="unfinished"></translation>
    </message>
    <message id="errorCannotCreateFolder">
        <source>Cannot create the folder %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message id="errorNoSuchFile">
        <source>The file %1 does not exist</source>
        <translation type="unfinished"></translation>
    </message>
    <message id="errorNotReadableFile">
        <source>%1 is not a file that can be read</source>
        <translation type="unfinished"></translation>
    </message>
    <message id="errorNotReadableFolder">
        <source>%1 is not a folder that can be read</source>
        <translation type="unfinished"></translation>
    </message>
    <message id="errorNoDataFolder">
        <source>There is no folder where the program can keep its data</source>
        <translation type="unfinished"></translation>
    </message>
    <message id="errorRecentListDamaged">
        <source>The list of recently opened NOLTs could not be read</source>
        <translation type="unfinished"></translation>
    </message>
    <message id="errorNoltHeaderDamaged">
        <source>This file is not a NOLT, or its header is damaged</source>
        <translation type="unfinished"></translation>
    </message>
    <message id="errorNoltHeaderTooLong">
        <source>The title and details of this NOLT are too long to fit in its header</source>
        <translation type="unfinished"></translation>
    </message>
    <message id="errorNoltTruncated">
        <source>The NOLT file is incomplete: it ends before its content does</source>
        <translation type="unfinished"></translation>
    </message>
    <message id="errorNoltContentDamaged">
        <source>The NOLT file is damaged: a file inside it cannot be decrypted</source>
        <translation type="unfinished"></translation>
    </message>
    <message id="errorContentDigestMismatch">
        <source>A file inside the NOLT does not match its registered SHA-256: the NOLT is damaged or was changed</source>
        <translation type="unfinished"></translation>
    </message>
    <message id="errorNoltDoesNotMatchRegistered">
        <source>This NOLT file does not match the one previously registered</source>
        <translation type="unfinished"></translation>
    </message>
    <message id="labelFileCorrupted">
        <source>NOLT File is incorrect file or corrupt</source>
        <translation type="unfinished"></translation>
    </message>
    <message id="labelOutputIsInput">
        <source>%1 is one of the files being sealed. Choose another output file.</source>
        <translation type="unfinished"></translation>
    </message>
    <message id="errorUnusableKey">
        <source>The server sent a key for this file that cannot be used</source>
        <translation type="unfinished"></translation>
    </message>
    <message id="errorEncryptionFailed">
        <source>The encryption or decryption failed</source>
        <translation type="unfinished"></translation>
    </message>
    <message id="errorDigestFailed">
        <source>The SHA-256 checksum could not be computed</source>
        <translation type="unfinished"></translation>
    </message>
    <message id="errorCompressionFailed">
        <source>The data could not be compressed</source>
        <translation type="unfinished"></translation>
    </message>
    <message id="errorRandomFailed">
        <source>The system&apos;s secure random source failed</source>
        <translation type="unfinished"></translation>
    </message>
    <message id="errorCertificateFailed">
        <source>The certificate could not be made</source>
        <translation type="unfinished"></translation>
    </message>
    <message id="errorThumbnailFailed">
        <source>No thumbnail could be made of %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message id="errorCancelled">
        <source>Cancelled</source>
        <translation type="unfinished"></translation>
    </message>
    <message id="errorUnexpected">
        <source>An unexpected error occurred: %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message id="labelErrorGeneric">
        <source>We are very sorry. There was a problem</source>
        <translation type="unfinished"></translation>
    </message>
    <message id="errorRequestFailed">
        <source>The server could not be reached: %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message id="errorServerAnswered">
        <source>%1. The server answered with status %2.</source>
        <translation type="unfinished"></translation>
    </message>
    <message id="errorServerStatus">
        <source>The server answered with status %1.</source>
        <translation type="unfinished"></translation>
    </message>
    <message id="errorUnreadableAnswer">
        <source>The server&apos;s answer could not be read</source>
        <translation type="unfinished"></translation>
    </message>
    <message id="errorUnreadableToken">
        <source>The sign-in token from the server could not be read</source>
        <translation type="unfinished"></translation>
    </message>
    <message id="errorDownloadIncomplete">
        <source>The download stopped after %1 of %2</source>
        <translation type="unfinished"></translation>
    </message>
    <message id="errorDownloadFailed">
        <source>The NOLT could not be downloaded: %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message id="labelErrorNoltServerMismatch">
        <source>The server for the selected NOLT does not match the current server</source>
        <translation type="unfinished"></translation>
    </message>
    <message id="labelUserSavedListNotReloaded">
        <source>The change was saved, but the list of users could not be reloaded.</source>
        <translation type="unfinished"></translation>
    </message>
    <message id="errorActionSignIn">
        <source>Could not sign in</source>
        <translation type="unfinished"></translation>
    </message>
    <message id="errorActionPasswordReset">
        <source>Could not start the password reset</source>
        <translation type="unfinished"></translation>
    </message>
    <message id="errorActionLoadUser">
        <source>Could not load the user</source>
        <translation type="unfinished"></translation>
    </message>
    <message id="errorActionLoadOrganizations">
        <source>Could not load your organizations</source>
        <translation type="unfinished"></translation>
    </message>
    <message id="errorActionLoadPermissions">
        <source>Could not load your permissions</source>
        <translation type="unfinished"></translation>
    </message>
    <message id="errorActionLoadUsers">
        <source>Could not load the organization&apos;s users</source>
        <translation type="unfinished"></translation>
    </message>
    <message id="errorActionSaveUser">
        <source>Could not save the user</source>
        <translation type="unfinished"></translation>
    </message>
    <message id="errorActionLoadOrganizationLicenses">
        <source>Could not load the organization&apos;s licenses</source>
        <translation type="unfinished"></translation>
    </message>
    <message id="errorActionRegisterNolt">
        <source>Could not register the NOLT</source>
        <translation type="unfinished"></translation>
    </message>
    <message id="errorActionLoadNolt">
        <source>Could not load the NOLT&apos;s details</source>
        <translation type="unfinished"></translation>
    </message>
    <message id="errorActionUpdateNolt">
        <source>Could not update the NOLT</source>
        <translation type="unfinished"></translation>
    </message>
    <message id="errorActionDeleteNolt">
        <source>Could not delete the NOLT</source>
        <translation type="unfinished"></translation>
    </message>
    <message id="errorActionLoadNolts">
        <source>Could not load the NOLTs</source>
        <translation type="unfinished"></translation>
    </message>
    <message id="errorActionLoadFiles">
        <source>Could not load the files of the NOLT</source>
        <translation type="unfinished"></translation>
    </message>
    <message id="errorActionUpdateFile">
        <source>Could not update a file of the NOLT</source>
        <translation type="unfinished"></translation>
    </message>
    <message id="errorActionLoadKey">
        <source>Could not get the key of the file</source>
        <translation type="unfinished"></translation>
    </message>
    <message id="errorActionLoadLicenses">
        <source>Could not load the NOLT&apos;s licenses</source>
        <translation type="unfinished"></translation>
    </message>
    <message id="errorActionSetLicenses">
        <source>Could not set the NOLT&apos;s licenses</source>
        <translation type="unfinished"></translation>
    </message>
    <message id="errorActionSignLicense">
        <source>Could not sign the license</source>
        <translation type="unfinished"></translation>
    </message>
    <message id="errorActionLoadSharing">
        <source>Could not load whom the NOLT is shared with</source>
        <translation type="unfinished"></translation>
    </message>
    <message id="errorActionUpdateSharing">
        <source>Could not change whom the NOLT is shared with</source>
        <translation type="unfinished"></translation>
    </message>
    <message id="errorActionLoadEvents">
        <source>Could not load the events</source>
        <translation type="unfinished"></translation>
    </message>
    <message id="errorActionSendFeedback">
        <source>Could not send the feedback</source>
        <translation type="unfinished"></translation>
    </message>
    <message id="errorActionStartUpload">
        <source>Could not start the upload</source>
        <translation type="unfinished"></translation>
    </message>
    <message id="errorActionUpload">
        <source>Could not upload the NOLT file</source>
        <translation type="unfinished"></translation>
    </message>
    <message id="errorActionRegisterUpload">
        <source>Could not register the uploaded NOLT file</source>
        <translation type="unfinished"></translation>
    </message>
    <message id="errorActionStartDownload">
        <source>Could not start the download</source>
        <translation type="unfinished"></translation>
    </message>
    <message id="errorActionDownload">
        <source>Could not download the NOLT</source>
        <translation type="unfinished"></translation>
    </message>
    <message id="allTime">
        <source>All Time</source>
        <translation type="unfinished"></translation>
    </message>
    <message id="appNameTM">
        <source>Halvora Vantrel+™</source>
        <translation type="unfinished"></translation>
    </message>
    <message id="noltCreationDateLabel">
        <source>Creation date</source>
        <translation type="unfinished"></translation>
    </message>
    <message id="noltDescriptionLabel">
        <source>Description</source>
        <translation type="unfinished"></translation>
    </message>
    <message id="noltInfoTitle">
        <source>NOLT information</source>
        <translation type="unfinished"></translation>
    </message>
    <message id="labelAccessibility">
        <source>Accessibility</source>
        <translation type="unfinished"></translation>
    </message>
    <message id="labelAccessOutcome">
        <source>Access Outcome</source>
        <translation type="unfinished"></translation>
    </message>
    <message id="labelAccessSuccessful">
        <source>Access Successful</source>
        <translation type="unfinished"></translation>
    </message>
    <message id="labelActions">
        <source>Actions</source>
        <translation type="unfinished"></translation>
    </message>
    <message id="labelAddFiles">
        <source>Add Files</source>
        <translation type="unfinished"></translation>
    </message>
    <message id="labelAddFolder">
        <source>Add Folder</source>
        <translation type="unfinished"></translation>
    </message>
    <message id="labelAddPeople">
        <source>Add People</source>
        <translation type="unfinished"></translation>
    </message>
    <message id="labelAddUser">
        <source>Add User</source>
        <translation type="unfinished"></translation>
    </message>
    <message id="labelAgreeTo">
        <source>I agree to the</source>
        <translation type="unfinished"></translation>
    </message>
    <message id="labelAll">
        <source>All</source>
        <translation type="unfinished"></translation>
    </message>
    <message id="labelAllowExtraction">
        <source>Permit download</source>
        <translation type="unfinished"></translation>
    </message>
    <message id="labelAnd">
        <source>and</source>
        <translation type="unfinished"></translation>
    </message>
    <message id="labelAsyncJobs">
        <source>Tasks in progress</source>
        <translation type="unfinished"></translation>
    </message>
    <message id="labelAuthor">
        <source>Author</source>
        <translation type="unfinished"></translation>
    </message>
    <message id="labelCancel">
        <source>Cancel</source>
        <translation type="unfinished"></translation>
    </message>
    <message id="labelClearFiles">
        <source>Remove all files</source>
        <translation type="unfinished"></translation>
    </message>
    <message id="labelClick">
        <source>click</source>
        <translation type="unfinished"></translation>
    </message>
    <message id="labelClose">
        <source>Close</source>
        <translation type="unfinished"></translation>
    </message>
    <message id="labelComingSoon">
        <source>(Coming Soon)</source>
        <translation type="unfinished"></translation>
    </message>
    <message id="labelCompletedSucessfully">
        <source>completed successfully!</source>
        <translation type="unfinished"></translation>
    </message>
    <message id="labelConditionsOfUse">
        <source>Conditions of Use</source>
        <translation type="unfinished"></translation>
    </message>
    <message id="labelconfirmDeleteNoltMessage">
        <source>Your access to this NOLT™, along with all shared users&apos; access and information related to this NOLT™ will be permanently deleted. This action cannot be undone. Are you sure you want to proceed?</source>
        <translation type="unfinished"></translation>
    </message>
    <message id="labelconfirmDeleteTitle">
        <source>Confirmation</source>
        <translation type="unfinished"></translation>
    </message>
    <message id="labelContent">
        <source>Content</source>
        <translation type="unfinished"></translation>
    </message>
    <message id="labelControl">
        <source>Control</source>
        <translation type="unfinished"></translation>
    </message>
    <message id="labelCreateNolt">
        <source>Create</source>
        <translation type="unfinished"></translation>
    </message>
    <message id="labelCreateNoltFeedbackDescription">
        <source>Congratulations! Your NOLT™ is being created. You will receive a notification when it finishes.</source>
        <translation type="unfinished"></translation>
    </message>
    <message id="labelCustom">
        <source>Custom</source>
        <translation type="unfinished"></translation>
    </message>
    <message id="labelCustomDescription">
        <source>Selected Halvora Vantrel members only</source>
        <translation type="unfinished"></translation>
    </message>
    <message id="labelNoltAccess">
        <source>NOLT Access</source>
        <translation type="unfinished"></translation>
    </message>
    <message id="labelNoltCreated">
        <source>NOLT Created</source>
        <translation type="unfinished"></translation>
    </message>
    <message id="labelNoltDownload">
        <source>NOLT Download</source>
        <translation type="unfinished"></translation>
    </message>
    <message id="labelNoltInfo">
        <source>NOLT™ Info</source>
        <translation type="unfinished"></translation>
    </message>
    <message id="labelNoltOpened">
        <source>NOLT Opened</source>
        <translation type="unfinished"></translation>
    </message>
    <message id="labelNOLTRegistered">
        <source>NOLT Registered</source>
        <translation type="unfinished"></translation>
    </message>
    <message id="labelNoltRegistered">
        <source>NOLT™ Registered</source>
        <translation type="unfinished"></translation>
    </message>
    <message id="labelNoltReports">
        <source>NOLT Insights</source>
        <translation type="unfinished"></translation>
    </message>
    <message id="labelNoltUpdateSuccess">
        <source>NOLT updated successfully</source>
        <translation type="unfinished"></translation>
    </message>
    <message id="labelDefault">
        <source>Default</source>
        <translation type="unfinished"></translation>
    </message>
    <message id="labelDenialSuccessful">
        <source>Denial Successful</source>
        <translation type="unfinished"></translation>
    </message>
    <message id="labelDescription">
        <source>Description</source>
        <translation type="unfinished"></translation>
    </message>
    <message id="labelDescriptionRequired">
        <source>Description required</source>
        <translation type="unfinished"></translation>
    </message>
    <message id="labelDeuteranopia">
        <source>Deuteranopia</source>
        <translation type="unfinished"></translation>
    </message>
    <message id="labelDismiss">
        <source>Dismiss</source>
        <translation type="unfinished"></translation>
    </message>
    <message id="labelDismissAll">
        <source>Dismiss all</source>
        <translation type="unfinished"></translation>
    </message>
    <message id="labelDownload">
        <source>Download</source>
        <translation type="unfinished"></translation>
    </message>
    <message id="labelDownloadProcessStarted">
        <source>Download process started. We will notify you when it&apos;s downloaded</source>
        <translation type="unfinished"></translation>
    </message>
    <message id="labelEditNolt">
        <source>Edit NOLT</source>
        <translation type="unfinished"></translation>
    </message>
    <message id="labelEditUser">
        <source>Edit User</source>
        <translation type="unfinished"></translation>
    </message>
    <message id="labelEmail">
        <source>Email</source>
        <translation type="unfinished"></translation>
    </message>
    <message id="labelEnterEmail">
        <source>Enter email</source>
        <translation type="unfinished"></translation>
    </message>
    <message id="labelError">
        <source>Error</source>
        <translation type="unfinished"></translation>
    </message>
    <message id="labelErrorNoltNotFound">
        <source>NOLT not found or you don&apos;t have permissions to view it</source>
        <translation type="unfinished"></translation>
    </message>
    <message id="labelErrorLoginFailed">
        <source>Login error. Please confirm your username/password</source>
        <translation type="unfinished"></translation>
    </message>
    <message id="labelErrorNoViewer">
        <source>No viewer registered for this file</source>
        <translation type="unfinished"></translation>
    </message>
    <message id="labelEventDetails">
        <source>Event Details</source>
        <translation type="unfinished"></translation>
    </message>
    <message id="labelEventsForType">
        <source>Events for %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message id="labelEventsInCluster">
        <source>Events in this Cluster</source>
        <translation type="unfinished"></translation>
    </message>
    <message id="labelEventTypes">
        <source>Event Types</source>
        <translation type="unfinished"></translation>
    </message>
    <message id="labelEveryone">
        <source>Everyone</source>
        <translation type="unfinished"></translation>
    </message>
    <message id="labelEveryoneDescription">
        <source>Anyone on Halvora Vantrel</source>
        <translation type="unfinished"></translation>
    </message>
    <message id="labelExploreFurther">
        <source>to explore further.</source>
        <translation type="unfinished"></translation>
    </message>
    <message id="labelFeedbackRateYourExperience">
        <source>How did we do? Rate your experience</source>
        <translation type="unfinished"></translation>
    </message>
    <message id="labelFeedbackYourThoughts">
        <source>We would love to hear your thoughts</source>
        <translation type="unfinished"></translation>
    </message>
    <message id="labelFilePath">
        <source>Path</source>
        <translation type="unfinished"></translation>
    </message>
    <message id="labelFilePickerOpened">
        <source>There is a file picker open. Make sure to close it.</source>
        <translation type="unfinished"></translation>
    </message>
    <message id="labelFilesIncluded">
        <source>Files included in NOLT</source>
        <translation type="unfinished"></translation>
    </message>
    <message id="labelFileType">
        <source>File Types</source>
        <translation type="unfinished"></translation>
    </message>
    <message id="labelFileUnlocked">
        <source>Content File Unlocked</source>
        <translation type="unfinished"></translation>
    </message>
    <message id="labelFilters">
        <source>Filters</source>
        <translation type="unfinished"></translation>
    </message>
    <message id="labelFiltersReset">
        <source>Filters and map view reset to default.</source>
        <translation type="unfinished"></translation>
    </message>
    <message id="labelFiltersResetSuccess">
        <source>Filters have been reset successfully.</source>
        <translation type="unfinished"></translation>
    </message>
    <message id="labelGeneratePreview">
        <source>Generate thumbnail</source>
        <translation type="unfinished"></translation>
    </message>
    <message id="labelGiveUsYourOpinion">
        <source>Let us know how we&apos;re doing. Your opinion makes a difference</source>
        <translation type="unfinished"></translation>
    </message>
    <message id="labelHello">
        <source>Hello</source>
        <translation type="unfinished"></translation>
    </message>
    <message id="labelImageNotGenerated">
        <source>Error generating image for thumbnail</source>
        <translation type="unfinished"></translation>
    </message>
    <message id="labelInvited">
        <source>Invited</source>
        <translation type="unfinished"></translation>
    </message>
    <message id="labelJobCompleted">
        <source>Done!</source>
        <translation type="unfinished"></translation>
    </message>
    <message id="labelJobFailed">
        <source>Something went wrong!</source>
        <translation type="unfinished"></translation>
    </message>
    <message id="labelJobInProgress">
        <source>Processing...</source>
        <translation type="unfinished"></translation>
    </message>
    <message id="labelJobScheduled">
        <source>Waiting to start...</source>
        <translation type="unfinished"></translation>
    </message>
    <message id="labelKeyAccess">
        <source>Key Access</source>
        <translation type="unfinished"></translation>
    </message>
    <message id="labelLastAccessed">
        <source>Last Accessed</source>
        <translation type="unfinished"></translation>
    </message>
    <message id="labelLearnMore">
        <source>Learn more about what Halvora Vantrel+™ can do for you</source>
        <translation type="unfinished"></translation>
    </message>
    <message id="labelLegendTitle">
        <source>Legend</source>
        <translation type="unfinished"></translation>
    </message>
    <message id="labelLicenseEdited">
        <source>Applicable NOLT License Edited/Modified</source>
        <translation type="unfinished"></translation>
    </message>
    <message id="labelLicenses">
        <source>NOLT Exchange Licenses</source>
        <translation type="unfinished"></translation>
    </message>
    <message id="labelLicenseSigned">
        <source>License Signed</source>
        <translation type="unfinished"></translation>
    </message>
    <message id="labelLicenseUpdated">
        <source>License Updated</source>
        <translation type="unfinished"></translation>
    </message>
    <message id="labelLoadMore">
        <source>Load more</source>
        <translation type="unfinished"></translation>
    </message>
    <message id="labelLogin">
        <source>Login</source>
        <translation type="unfinished"></translation>
    </message>
    <message id="labelLoginDescription">
        <source>Login</source>
        <translation type="unfinished"></translation>
    </message>
    <message id="labelLogout">
        <source>Logout</source>
        <translation type="unfinished"></translation>
    </message>
    <message id="labelManageUsers">
        <source>Users</source>
        <translation type="unfinished"></translation>
    </message>
    <message id="labelMapTitle">
        <source>NOLT Activity Map</source>
        <translation type="unfinished"></translation>
    </message>
    <message id="labelMessage">
        <source>Message</source>
        <translation type="unfinished"></translation>
    </message>
    <message id="labelName">
        <source>Name</source>
        <translation type="unfinished"></translation>
    </message>
    <message id="labelNameRequired">
        <source>Name required</source>
        <translation type="unfinished"></translation>
    </message>
    <message id="labelNext">
        <source>Next</source>
        <translation type="unfinished"></translation>
    </message>
    <message id="labelNo">
        <source>No</source>
        <translation type="unfinished"></translation>
    </message>
    <message id="labelNoActiveJobs">
        <source>No tasks are currently in progress</source>
        <translation type="unfinished"></translation>
    </message>
    <message id="labelNoDataAvailable">
        <source>No data available</source>
        <translation type="unfinished"></translation>
    </message>
    <message id="labelNoEventsAvailable">
        <source>No events available</source>
        <translation type="unfinished"></translation>
    </message>
    <message id="labelNoFilesAdded">
        <source>No files added yet</source>
        <translation type="unfinished"></translation>
    </message>
    <message id="labelNoMessage">
        <source>No Message Available</source>
        <translation type="unfinished"></translation>
    </message>
    <message id="labelNoPeopleAdded">
        <source>No people added yet</source>
        <translation type="unfinished"></translation>
    </message>
    <message id="labelNoUsersFound">
        <source>No users found</source>
        <translation type="unfinished"></translation>
    </message>
    <message id="labelNumberOfObjects">
        <source># of objects</source>
        <translation type="unfinished"></translation>
    </message>
    <message id="labelOk">
        <source>Ok</source>
        <translation type="unfinished"></translation>
    </message>
    <message id="labelOptionalLicenses">
        <source>Optional Licenses</source>
        <translation type="unfinished"></translation>
    </message>
    <message id="labelOrganizationUsers">
        <source>Organization Users</source>
        <translation type="unfinished"></translation>
    </message>
    <message id="labelOwnershipChanged">
        <source>Ownership Changed</source>
        <translation type="unfinished"></translation>
    </message>
    <message id="labelOwnershipEstablished">
        <source>Ownership Established</source>
        <translation type="unfinished"></translation>
    </message>
    <message id="labelPassword">
        <source>Password</source>
        <translation type="unfinished"></translation>
    </message>
    <message id="labelPeople">
        <source>People</source>
        <translation type="unfinished"></translation>
    </message>
    <message id="labelPeopleAddModify">
        <source>People Add/Modify</source>
        <translation type="unfinished"></translation>
    </message>
    <message id="labelPermissions">
        <source>Permissions</source>
        <translation type="unfinished"></translation>
    </message>
    <message id="labelPrevious">
        <source>Previous</source>
        <translation type="unfinished"></translation>
    </message>
    <message id="labelPrivacyNotice">
        <source>Privacy Policy</source>
        <translation type="unfinished"></translation>
    </message>
    <message id="labelProtanopia">
        <source>Protanopia</source>
        <translation type="unfinished"></translation>
    </message>
    <message id="labelRecentlyOpened">
        <source>Recently Opened</source>
        <translation type="unfinished"></translation>
    </message>
    <message id="labelRecommended">
        <source>Recommended</source>
        <translation type="unfinished"></translation>
    </message>
    <message id="labelRegisterAccount">
        <source>Register Account</source>
        <translation type="unfinished"></translation>
    </message>
    <message id="labelRegistered">
        <source>Registered</source>
        <translation type="unfinished"></translation>
    </message>
    <message id="labelRememberUsername">
        <source>Remember username</source>
        <translation type="unfinished"></translation>
    </message>
    <message id="labelRequiredLicenses">
        <source>Required Licenses</source>
        <translation type="unfinished"></translation>
    </message>
    <message id="labelResetFilters">
        <source>Reset Filters</source>
        <translation type="unfinished"></translation>
    </message>
    <message id="labelResetPassword">
        <source>Reset Password</source>
        <translation type="unfinished"></translation>
    </message>
    <message id="labelRevision">
        <source>Revision</source>
        <translation type="unfinished"></translation>
    </message>
    <message id="labelSave">
        <source>Save</source>
        <translation type="unfinished"></translation>
    </message>
    <message id="labelSayMore">
        <source>Say more...</source>
        <translation type="unfinished"></translation>
    </message>
    <message id="labelSeal">
        <source>Create</source>
        <translation type="unfinished"></translation>
    </message>
    <message id="labelSealAndUpload">
        <source>Create &amp; Upload</source>
        <translation type="unfinished"></translation>
    </message>
    <message id="labelSelectLanguage">
        <source>Select language</source>
        <translation type="unfinished"></translation>
    </message>
    <message id="labelSendInvite">
        <source>Send Invite</source>
        <translation type="unfinished"></translation>
    </message>
    <message id="labelSetServer">
        <source>Server</source>
        <translation type="unfinished"></translation>
    </message>
    <message id="labelSetServerUrl">
        <source>Server URL</source>
        <translation type="unfinished"></translation>
    </message>
    <message id="labelSeverity">
        <source>Severity</source>
        <translation type="unfinished"></translation>
    </message>
    <message id="labelSharedUserChanged">
        <source>Shared User Changed</source>
        <translation type="unfinished"></translation>
    </message>
    <message id="labelSignAll">
        <source>Sign All</source>
        <translation type="unfinished"></translation>
    </message>
    <message id="labelSigned">
        <source>Signed</source>
        <translation type="unfinished"></translation>
    </message>
    <message id="labelSignLicense">
        <source>Sign</source>
        <translation type="unfinished"></translation>
    </message>
    <message id="labelSize">
        <source>Size</source>
        <translation type="unfinished"></translation>
    </message>
    <message id="labelSkip">
        <source>Skip</source>
        <translation type="unfinished"></translation>
    </message>
    <message id="labelStatus">
        <source>Status</source>
        <translation type="unfinished"></translation>
    </message>
    <message id="labelSubmit">
        <source>Submit</source>
        <translation type="unfinished"></translation>
    </message>
    <message id="labelSuccess">
        <source>Success</source>
        <translation type="unfinished"></translation>
    </message>
    <message id="labelSummary">
        <source>Summary</source>
        <translation type="unfinished"></translation>
    </message>
    <message id="labelSystemTime">
        <source>System Time</source>
        <translation type="unfinished"></translation>
    </message>
    <message id="labelTask">
        <source>Task</source>
        <translation type="unfinished"></translation>
    </message>
    <message id="labelThankYouForFeedback">
        <source>Thank you for your feedback.</source>
        <translation type="unfinished"></translation>
    </message>
    <message id="labelTitle">
        <source>Title</source>
        <translation type="unfinished"></translation>
    </message>
    <message id="labelTitleRequired">
        <source>Title required</source>
        <translation type="unfinished"></translation>
    </message>
    <message id="labelToolTipReset">
        <source>Reset to Default</source>
        <translation type="unfinished"></translation>
    </message>
    <message id="labelTritanopia">
        <source>Tritanopia</source>
        <translation type="unfinished"></translation>
    </message>
    <message id="labelTwinComingSoon">
        <source>Your personal AI representative for clear ownership and enforcement of your terms and conditions.  Coming soon!</source>
        <translation type="unfinished"></translation>
    </message>
    <message id="labelType">
        <source>Type</source>
        <translation type="unfinished"></translation>
    </message>
    <message id="labelUnclassified">
        <source>Unclassified Event</source>
        <translation type="unfinished"></translation>
    </message>
    <message id="labelUnknown">
        <source>Status unknown</source>
        <translation type="unfinished"></translation>
    </message>
    <message id="labelUnknownEvent">
        <source>Unknown Event</source>
        <translation type="unfinished"></translation>
    </message>
    <message id="labelUnknownUser">
        <source>Unknown User</source>
        <translation type="unfinished"></translation>
    </message>
    <message id="labelUpload">
        <source>Upload NOLT</source>
        <translation type="unfinished"></translation>
    </message>
    <message id="labelUploadProcessStarted">
        <source>Upload process started. We will notify you when it&apos;s uploaded</source>
        <translation type="unfinished"></translation>
    </message>
    <message id="labelUserEmailRequired">
        <source>User email is required</source>
        <translation type="unfinished"></translation>
    </message>
    <message id="labelUserMasterLicense">
        <source>User Master License</source>
        <translation type="unfinished"></translation>
    </message>
    <message id="labelUsers">
        <source>Users</source>
        <translation type="unfinished"></translation>
    </message>
    <message id="labelValidationError">
        <source>Please fill the required fields</source>
        <translation type="unfinished"></translation>
    </message>
    <message id="labelVersion">
        <source>Version:</source>
        <translation type="unfinished"></translation>
    </message>
    <message id="labelView">
        <source>View</source>
        <translation type="unfinished"></translation>
    </message>
    <message id="labelViewInApp">
        <source>View in app</source>
        <translation type="unfinished"></translation>
    </message>
    <message id="labelWantToOpenNolt">
        <source>Would you like to to open</source>
        <translation type="unfinished"></translation>
    </message>
    <message id="labelWarning">
        <source>Warning</source>
        <translation type="unfinished"></translation>
    </message>
    <message id="labelWelcome">
        <source>Welcome</source>
        <translation type="unfinished"></translation>
    </message>
    <message id="labelWhoCanSee">
        <source>Who can see</source>
        <translation type="unfinished"></translation>
    </message>
    <message id="labelYes">
        <source>Yes</source>
        <translation type="unfinished"></translation>
    </message>
    <message id="listItemBugFeatureReport">
        <source>Feedback</source>
        <translation type="unfinished"></translation>
    </message>
    <message id="listItemCreateNOLT">
        <source>Create NOLT</source>
        <translation type="unfinished"></translation>
    </message>
    <message id="listItemNoltsSharedWithMe">
        <source>NOLTs Shared with Me</source>
        <translation type="unfinished"></translation>
    </message>
    <message id="listItemHome">
        <source>Home</source>
        <translation type="unfinished"></translation>
    </message>
    <message id="listItemMyNolts">
        <source>My NOLT Vault</source>
        <translation type="unfinished"></translation>
    </message>
    <message id="listItemOpenNolt">
        <source>Open NOLT</source>
        <translation type="unfinished"></translation>
    </message>
    <message id="listItemHalvoraTwinAiAssistant">
        <source>Halvora Vave™</source>
        <translation type="unfinished"></translation>
    </message>
    <message id="showingEventsUpTo">
        <source>Showing events up to: %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message id="startTimelapse">
        <source>Start Timelapse</source>
        <translation type="unfinished"></translation>
    </message>
    <message id="stopTimelapse">
        <source>Stop Timelapse</source>
        <translation type="unfinished"></translation>
    </message>
    <message id="unknownDate">
        <source>Unknown Date</source>
        <translation type="unfinished"></translation>
    </message>
    <message id="zoomIn">
        <source>Zoom In</source>
        <translation type="unfinished"></translation>
    </message>
    <message id="zoomOut">
        <source>Zoom Out</source>
        <translation type="unfinished"></translation>
    </message>
    <message id="labelPageOnItsWay">
        <source>This page is on its way.</source>
        <translation type="unfinished"></translation>
    </message>
    <message id="labelNoRecentActivity">
        <source>No recent activity available</source>
        <translation type="unfinished"></translation>
    </message>
    <message id="labelNoItemsAvailable">
        <source>No items available</source>
        <translation type="unfinished"></translation>
    </message>
    <message id="labelErrorFetchingVersion">
        <source>Error fetching version</source>
        <translation type="unfinished"></translation>
    </message>
    <message id="labelPageNotFound">
        <source>Page not found</source>
        <translation type="unfinished"></translation>
    </message>
    <message id="labelNoPageAt">
        <source>There is no page at this address:</source>
        <translation type="unfinished"></translation>
    </message>
    <message id="labelLinkNotOpened">
        <source>This link could not be opened in a web browser:</source>
        <translation type="unfinished"></translation>
    </message>
    <message id="labelToggleTheme">
        <source>Switch between light and dark mode</source>
        <translation type="unfinished"></translation>
    </message>
    <message id="labelUserEmailInvalid">
        <source>Enter a valid email address</source>
        <translation type="unfinished"></translation>
    </message>
    <message id="labelUserAlreadyMember">
        <source>%1 is already a member of the organization. Replace their permissions with the ones you selected?</source>
        <translation type="unfinished"></translation>
    </message>
    <message id="labelRemoveOwnManageUsers">
        <source>You are removing your own permission to manage users. You will no longer be able to open this page. Continue?</source>
        <translation type="unfinished"></translation>
    </message>
    <message id="labelStarRating" numerus="yes">
        <source>%n of 5 star(s)</source>
        <translation>
            <numerusform>%n of 5 stars</numerusform>
            <numerusform>%n of 5 stars</numerusform>
        </translation>
    </message>
    <message id="labelFileNameEmpty">
        <source>Enter a file name</source>
        <translation type="unfinished"></translation>
    </message>
    <message id="labelFileNameForbidden">
        <source>This name cannot be used as a file name</source>
        <translation type="unfinished"></translation>
    </message>
    <message id="labelFileNameDuplicate">
        <source>Another file already has this name</source>
        <translation type="unfinished"></translation>
    </message>
    <message id="labelSaveNoltFile">
        <source>Save NOLT File</source>
        <translation type="unfinished"></translation>
    </message>
    <message id="labelReplaceFileTitle">
        <source>Replace file?</source>
        <translation type="unfinished"></translation>
    </message>
    <message id="labelReplaceFileQuestion">
        <source>%1 already exists. Do you want to replace it?</source>
        <translation type="unfinished"></translation>
    </message>
    <message id="labelAddingFiles" numerus="yes">
        <source>Adding files: %Ln</source>
        <translation>
            <numerusform>Adding files: %Ln</numerusform>
            <numerusform>Adding files: %Ln</numerusform>
        </translation>
    </message>
    <message id="labelSaveFileAs">
        <source>Save file as...</source>
        <translation type="unfinished"></translation>
    </message>
    <message id="labelCannotSaveOverOpenNolt">
        <source>A file cannot be saved over the NOLT it comes from. Choose another name.</source>
        <translation type="unfinished"></translation>
    </message>
    <message id="labelFileTooLargeToView">
        <source>This file is larger than %1 and cannot be viewed in the app.</source>
        <translation type="unfinished"></translation>
    </message>
    <message id="labelDelete">
        <source>Delete</source>
        <translation type="unfinished"></translation>
    </message>
    <message id="labelBack">
        <source>Back</source>
        <translation type="unfinished"></translation>
    </message>
    <message id="labelCertificate">
        <source>Certificate</source>
        <translation type="unfinished"></translation>
    </message>
    <message id="labelDeleteNolt">
        <source>Delete NOLT</source>
        <translation type="unfinished"></translation>
    </message>
    <message id="labelCopyId">
        <source>Copy ID</source>
        <translation type="unfinished"></translation>
    </message>
    <message id="labelCopyDigest">
        <source>Copy SHA-256</source>
        <translation type="unfinished"></translation>
    </message>
    <message id="labelFilterNolts">
        <source>Filter by name, description, author or ID</source>
        <translation type="unfinished"></translation>
    </message>
    <message id="labelSortBy">
        <source>Sort by</source>
        <translation type="unfinished"></translation>
    </message>
    <message id="labelSortServerOrder">
        <source>Server order</source>
        <translation type="unfinished"></translation>
    </message>
    <message id="labelRefresh">
        <source>Refresh</source>
        <translation type="unfinished"></translation>
    </message>
    <message id="labelShowingOf" numerus="yes">
        <source>Showing %1 of %n</source>
        <translation>
            <numerusform>Showing %1 of %n</numerusform>
            <numerusform>Showing %1 of %n</numerusform>
        </translation>
    </message>
    <message id="labelRetry">
        <source>Retry</source>
        <translation type="unfinished"></translation>
    </message>
    <message id="labelEventsLoaded" numerus="yes">
        <source>%n event(s) loaded</source>
        <translation>
            <numerusform>%n event loaded</numerusform>
            <numerusform>%n events loaded</numerusform>
        </translation>
    </message>
    <message id="labelEventsNotOnMap" numerus="yes">
        <source>%n event(s) not on the map</source>
        <translation>
            <numerusform>%n event is not on the map</numerusform>
            <numerusform>%n events are not on the map</numerusform>
        </translation>
    </message>
    <message id="labelOfflineMap">
        <source>Offline map</source>
        <translation type="unfinished"></translation>
    </message>
    <message id="labelExport">
        <source>Export</source>
        <translation type="unfinished"></translation>
    </message>
    <message id="labelExportCsv">
        <source>Export as CSV</source>
        <translation type="unfinished"></translation>
    </message>
    <message id="labelExportGeoJson">
        <source>Export as GeoJSON</source>
        <translation type="unfinished"></translation>
    </message>
    <message id="labelEventsExported">
        <source>Events exported.</source>
        <translation type="unfinished"></translation>
    </message>
    <message id="labelNoltFileLocation">
        <source>File location</source>
        <translation type="unfinished"></translation>
    </message>
    <message id="labelDigestVerified">
        <source>SHA-256 verified</source>
        <translation type="unfinished"></translation>
    </message>
    <message id="labelCheckingNolt">
        <source>Checking the NOLT: %1 %</source>
        <translation type="unfinished"></translation>
    </message>
    <message id="labelNoltServerOf">
        <source>Server of this NOLT: %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message id="labelClearFilesQuestion">
        <source>Remove all files from this NOLT?</source>
        <translation type="unfinished"></translation>
    </message>
    <message id="labelFilesTotal" numerus="yes">
        <source>%n file(s), %1 in total</source>
        <translation>
            <numerusform>%n file, %1 in total</numerusform>
            <numerusform>%n files, %1 in total</numerusform>
        </translation>
    </message>
    <message id="labelLeaveWizardTitle">
        <source>Leave the wizard?</source>
        <translation type="unfinished"></translation>
    </message>
    <message id="labelLeaveWizardQuestion">
        <source>The title and files you have added to this NOLT will be lost.</source>
        <translation type="unfinished"></translation>
    </message>
    <message id="labelLeave">
        <source>Leave</source>
        <translation type="unfinished"></translation>
    </message>
    <message id="labelStay">
        <source>Stay</source>
        <translation type="unfinished"></translation>
    </message>
    <message id="labelNoCreatePermission">
        <source>You do not have permission to create NOLTs. Nothing was created.</source>
        <translation type="unfinished"></translation>
    </message>
    <message id="labelNoOrganization">
        <source>Your session has no organization, so the NOLT could not be registered. Nothing was created. Sign in again and retry.</source>
        <translation type="unfinished"></translation>
    </message>
    <message id="labelOutputBeingWritten">
        <source>Another job is already writing %1. Choose another output file.</source>
        <translation type="unfinished"></translation>
    </message>
    <message id="labelStepHeader">
        <source>Step %1: %2</source>
        <translation type="unfinished"></translation>
    </message>
    <message id="labelErrorWithText">
        <source>Error: %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message id="errorNotEnoughSpace">
        <source>There is not enough free space in %1. Nothing was saved.</source>
        <translation type="unfinished"></translation>
    </message>
    <message id="errorChallengeTooLong">
        <source>The server asked for more sign-in work than this program does. Ask your administrator to check the server.</source>
        <translation type="unfinished"></translation>
    </message>
    <message id="errorTooManyEvents">
        <source>This NOLT has more than %1 events. Reading stopped there.</source>
        <translation type="unfinished"></translation>
    </message>
    <message id="errorEventsRepeated">
        <source>The server kept sending events it had already sent. Reading stopped.</source>
        <translation type="unfinished"></translation>
    </message>
    <message id="errorAnswerTooLarge">
        <source>The server&apos;s answer is too large to be read.</source>
        <translation type="unfinished"></translation>
    </message>
    <message id="errorLeadsOutsideFolder">
        <source>%1 leads outside the folder %2; nothing is written there</source>
        <translation type="unfinished"></translation>
    </message>
    <message id="labelJobShowInFolder">
        <source>Show in folder</source>
        <translation type="unfinished"></translation>
    </message>
    <message id="labelJobPhaseChecking">
        <source>Checking the file</source>
        <translation type="unfinished"></translation>
    </message>
    <message id="labelJobPhaseSealing">
        <source>Sealing</source>
        <translation type="unfinished"></translation>
    </message>
    <message id="labelJobPhaseRegistering">
        <source>Registering</source>
        <translation type="unfinished"></translation>
    </message>
    <message id="labelJobPhaseUploading">
        <source>Uploading</source>
        <translation type="unfinished"></translation>
    </message>
    <message id="labelJobPhaseDownloading">
        <source>Downloading</source>
        <translation type="unfinished"></translation>
    </message>
    <message id="labelJobPhaseExtracting">
        <source>Extracting</source>
        <translation type="unfinished"></translation>
    </message>
    <message id="labelJobFiles">
        <source>Files: %1 of %2</source>
        <translation type="unfinished"></translation>
    </message>
    <message id="labelJobBytesOf">
        <source>%1 of %2</source>
        <translation type="unfinished"></translation>
    </message>
    <message id="labelJobTimeLeft">
        <source>%1 left</source>
        <translation type="unfinished"></translation>
    </message>
    <message id="labelJobSkipped">
        <source>Skipped, extraction not permitted: %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message id="labelFirstRunTitle">
        <source>Start here</source>
        <translation type="unfinished"></translation>
    </message>
    <message id="labelFirstRunOpen">
        <source>Open a NOLT that someone shared with you. The NOLTs shared with you are listed under %1, where you can download them.</source>
        <translation type="unfinished"></translation>
    </message>
    <message id="labelFirstRunCreate">
        <source>Seal your own files into a NOLT, share it under licences and follow on a map where it is opened.</source>
        <translation type="unfinished"></translation>
    </message>
    <message id="labelDropNoltHere">
        <source>Drop a NOLT file here to open it</source>
        <translation type="unfinished"></translation>
    </message>
    <message id="labelRecentMissing">
        <source>Not found on this computer</source>
        <translation type="unfinished"></translation>
    </message>
    <message id="labelRemoveFromList">
        <source>Remove from list</source>
        <translation type="unfinished"></translation>
    </message>
    <message id="labelNoNoltOpen">
        <source>No NOLT is open.</source>
        <translation type="unfinished"></translation>
    </message>
    <message id="labelOpenErrorEmpty">
        <source>The file is empty.</source>
        <translation type="unfinished"></translation>
    </message>
    <message id="labelOpenErrorNotNolt">
        <source>This file is not a NOLT: its header cannot be read.</source>
        <translation type="unfinished"></translation>
    </message>
    <message id="labelOpenErrorIncomplete">
        <source>The NOLT file is incomplete: %1 of %2 bytes.</source>
        <translation type="unfinished"></translation>
    </message>
    <message id="labelViewAsList">
        <source>List</source>
        <translation type="unfinished"></translation>
    </message>
    <message id="labelViewAsCards">
        <source>Cards</source>
        <translation type="unfinished"></translation>
    </message>
    <message id="labelFolder">
        <source>Folder</source>
        <translation type="unfinished"></translation>
    </message>
    <message id="labelExtractSelected">
        <source>Extract selected</source>
        <translation type="unfinished"></translation>
    </message>
    <message id="labelExtractAll">
        <source>Extract all</source>
        <translation type="unfinished"></translation>
    </message>
    <message id="labelChooseExtractFolder">
        <source>Choose a folder to extract into</source>
        <translation type="unfinished"></translation>
    </message>
    <message id="labelExtractionStarted">
        <source>Extraction started. We will notify you when it is done</source>
        <translation type="unfinished"></translation>
    </message>
    <message id="labelPermissionCreateNolt">
        <source>Create NOLTs</source>
        <translation type="unfinished"></translation>
    </message>
    <message id="labelPermissionListOrgNolts">
        <source>See the organisation&apos;s NOLTs</source>
        <translation type="unfinished"></translation>
    </message>
    <message id="labelPermissionManageUsers">
        <source>Manage users</source>
        <translation type="unfinished"></translation>
    </message>
    <message id="labelImageViewer">
        <source>Image Viewer</source>
        <translation type="unfinished"></translation>
    </message>
    <message id="labelTextViewer">
        <source>Text Viewer</source>
        <translation type="unfinished"></translation>
    </message>
    <message id="labelDetailNoltId">
        <source>NOLT ID</source>
        <translation type="unfinished"></translation>
    </message>
    <message id="labelDetailTimestamp">
        <source>Timestamp</source>
        <translation type="unfinished"></translation>
    </message>
    <message id="labelDetailUser">
        <source>User</source>
        <translation type="unfinished"></translation>
    </message>
    <message id="labelDetailLocation">
        <source>Location</source>
        <translation type="unfinished"></translation>
    </message>
    <message id="labelDetailEventTypeAndResult">
        <source>Event Type &amp; Result</source>
        <translation type="unfinished"></translation>
    </message>
    <message id="labelDetailFileType">
        <source>File Type</source>
        <translation type="unfinished"></translation>
    </message>
    <message id="labelNoTitle">
        <source>No Title</source>
        <translation type="unfinished"></translation>
    </message>
</context>
</TS>
