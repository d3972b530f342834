<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en">
<context>
    <name></name>
    <message id="allTime">
        <source>All Time</source>
        <translation>All Time</translation>
    </message>
    <message id="appNameTM">
        <source>Halvora Vantrel+™</source>
        <translation>Halvora Vantrel+™</translation>
    </message>
    <message id="noltCreationDateLabel">
        <source>Creation date</source>
        <translation>Creation date</translation>
    </message>
    <message id="noltDescriptionLabel">
        <source>Description</source>
        <translation>Description</translation>
    </message>
    <message id="noltInfoTitle">
        <source>NOLT information</source>
        <translation>NOLT information</translation>
    </message>
    <message id="labelAccessibility">
        <source>Accessibility</source>
        <translation>Accessibility</translation>
    </message>
    <message id="labelAccessOutcome">
        <source>Access Outcome</source>
        <translation>Access Outcome</translation>
    </message>
    <message id="labelAccessSuccessful">
        <source>Access Successful</source>
        <translation>Access Successful</translation>
    </message>
    <message id="labelActions">
        <source>Actions</source>
        <translation>Actions</translation>
    </message>
    <message id="labelAddFiles">
        <source>Add Files</source>
        <translation>Add Files</translation>
    </message>
    <message id="labelAddFolder">
        <source>Add Folder</source>
        <translation>Add Folder</translation>
    </message>
    <message id="labelAddPeople">
        <source>Add People</source>
        <translation>Add People</translation>
    </message>
    <message id="labelAddUser">
        <source>Add User</source>
        <translation>Add User</translation>
    </message>
    <message id="labelAgreeTo">
        <source>I agree to the</source>
        <translation>I agree to the</translation>
    </message>
    <message id="labelAll">
        <source>All</source>
        <translation>All</translation>
    </message>
    <message id="labelAllowExtraction">
        <source>Permit download</source>
        <translation>Permit download</translation>
    </message>
    <message id="labelAnd">
        <source>and</source>
        <translation>and</translation>
    </message>
    <message id="labelAsyncJobs">
        <source>Tasks in progress</source>
        <translation>Tasks in progress</translation>
    </message>
    <message id="labelAuthor">
        <source>Author</source>
        <translation>Author</translation>
    </message>
    <message id="labelCancel">
        <source>Cancel</source>
        <translation>Cancel</translation>
    </message>
    <message id="labelClearFiles">
        <source>Remove all files</source>
        <translation>Remove all files</translation>
    </message>
    <message id="labelClick">
        <source>click</source>
        <translation>click</translation>
    </message>
    <message id="labelClose">
        <source>Close</source>
        <translation>Close</translation>
    </message>
    <message id="labelComingSoon">
        <source>(Coming Soon)</source>
        <translation>(Coming Soon)</translation>
    </message>
    <message id="labelCompletedSucessfully">
        <source>completed successfully!</source>
        <translation>completed successfully!</translation>
    </message>
    <message id="labelConditionsOfUse">
        <source>Conditions of Use</source>
        <translation>Conditions of Use</translation>
    </message>
    <message id="labelconfirmDeleteNoltMessage">
        <source>Your access to this NOLT™, along with all shared users' access and information related to this NOLT™ will be permanently deleted. This action cannot be undone. Are you sure you want to proceed?</source>
        <translation>Your access to this NOLT™, along with all shared users' access and information related to this NOLT™ will be permanently deleted. This action cannot be undone. Are you sure you want to proceed?</translation>
    </message>
    <message id="labelconfirmDeleteTitle">
        <source>Confirmation</source>
        <translation>Confirmation</translation>
    </message>
    <message id="labelContent">
        <source>Content</source>
        <translation>Content</translation>
    </message>
    <message id="labelControl">
        <source>Control</source>
        <translation>Control</translation>
    </message>
    <message id="labelCreateNolt">
        <source>Create</source>
        <translation>Create</translation>
    </message>
    <message id="labelCreateNoltFeedbackDescription">
        <source>Congratulations! Your NOLT™ is being created. You will receive a notification when it finishes.</source>
        <translation>Congratulations! Your NOLT™ is being created. You will receive a notification when it finishes.</translation>
    </message>
    <message id="labelCustom">
        <source>Custom</source>
        <translation>Custom</translation>
    </message>
    <message id="labelCustomDescription">
        <source>Selected Halvora Vantrel members only</source>
        <translation>Selected Halvora Vantrel members only</translation>
    </message>
    <message id="labelNoltAccess">
        <source>NOLT Access</source>
        <translation>NOLT Access</translation>
    </message>
    <message id="labelNoltCreated">
        <source>NOLT Created</source>
        <translation>NOLT Created</translation>
    </message>
    <message id="labelNoltDownload">
        <source>NOLT Download</source>
        <translation>NOLT Download</translation>
    </message>
    <message id="labelNoltInfo">
        <source>NOLT™ Info</source>
        <translation>NOLT™ Info</translation>
    </message>
    <message id="labelNoltOpened">
        <source>NOLT Opened</source>
        <translation>NOLT Opened</translation>
    </message>
    <message id="labelNOLTRegistered">
        <source>NOLT Registered</source>
        <translation>NOLT Registered</translation>
    </message>
    <message id="labelNoltRegistered">
        <source>NOLT™ Registered</source>
        <translation>NOLT™ Registered</translation>
    </message>
    <message id="labelNoltReports">
        <source>NOLT Insights</source>
        <translation>NOLT Insights</translation>
    </message>
    <message id="labelNoltUpdateSuccess">
        <source>NOLT updated successfully</source>
        <translation>NOLT updated successfully</translation>
    </message>
    <message id="labelDefault">
        <source>Default</source>
        <translation>Default</translation>
    </message>
    <message id="labelDenialSuccessful">
        <source>Denial Successful</source>
        <translation>Denial Successful</translation>
    </message>
    <message id="labelDescription">
        <source>Description</source>
        <translation>Description</translation>
    </message>
    <message id="labelDescriptionRequired">
        <source>Description required</source>
        <translation>Description required</translation>
    </message>
    <message id="labelDeuteranopia">
        <source>Deuteranopia</source>
        <translation>Deuteranopia</translation>
    </message>
    <message id="labelDismiss">
        <source>Dismiss</source>
        <translation>Dismiss</translation>
    </message>
    <message id="labelDismissAll">
        <source>Dismiss all</source>
        <translation>Dismiss all</translation>
    </message>
    <message id="labelDownload">
        <source>Download</source>
        <translation>Download</translation>
    </message>
    <message id="labelDownloadProcessStarted">
        <source>Download process started. We will notify you when it's downloaded</source>
        <translation>Download process started. We will notify you when it's downloaded</translation>
    </message>
    <message id="labelEditNolt">
        <source>Edit NOLT</source>
        <translation>Edit NOLT</translation>
    </message>
    <message id="labelEditUser">
        <source>Edit User</source>
        <translation>Edit User</translation>
    </message>
    <message id="labelEmail">
        <source>Email</source>
        <translation>Email</translation>
    </message>
    <message id="labelEnterEmail">
        <source>Enter email</source>
        <translation>Enter email</translation>
    </message>
    <message id="labelError">
        <source>Error</source>
        <translation>Error</translation>
    </message>
    <message id="labelErrorNoltNotFound">
        <source>NOLT not found or you don't have permissions to view it</source>
        <translation>NOLT not found or you don't have permissions to view it</translation>
    </message>
    <message id="labelErrorNoltServerMismatch">
        <source>The server for the selected NOLT does not match the current server</source>
        <translation>The server for the selected NOLT does not match the current server</translation>
    </message>
    <message id="labelErrorGeneric">
        <source>We are very sorry. There was a problem</source>
        <translation>We are very sorry. There was a problem</translation>
    </message>
    <message id="labelErrorLoginFailed">
        <source>Login error. Please confirm your username/password</source>
        <translation>Login error. Please confirm your username/password</translation>
    </message>
    <message id="labelErrorNoViewer">
        <source>No viewer registered for this file</source>
        <translation>No viewer registered for this file</translation>
    </message>
    <message id="labelEventDetails">
        <source>Event Details</source>
        <translation>Event Details</translation>
    </message>
    <message id="labelEventsForType">
        <source>Events for %1</source>
        <translation>Events for %1</translation>
    </message>
    <message id="labelEventsInCluster">
        <source>Events in this Cluster</source>
        <translation>Events in this Cluster</translation>
    </message>
    <message id="labelEventTypes">
        <source>Event Types</source>
        <translation>Event Types</translation>
    </message>
    <message id="labelEveryone">
        <source>Everyone</source>
        <translation>Everyone</translation>
    </message>
    <message id="labelEveryoneDescription">
        <source>Anyone on Halvora Vantrel</source>
        <translation>Anyone on Halvora Vantrel</translation>
    </message>
    <message id="labelExploreFurther">
        <source>to explore further.</source>
        <translation>to explore further.</translation>
    </message>
    <message id="labelFeedbackRateYourExperience">
        <source>How did we do? Rate your experience</source>
        <translation>How did we do? Rate your experience</translation>
    </message>
    <message id="labelFeedbackYourThoughts">
        <source>We would love to hear your thoughts</source>
        <translation>We would love to hear your thoughts</translation>
    </message>
    <message id="labelFileCorrupted">
        <source>NOLT File is incorrect file or corrupt</source>
        <translation>NOLT File is incorrect file or corrupt</translation>
    </message>
    <message id="labelFilePath">
        <source>Path</source>
        <translation>Path</translation>
    </message>
    <message id="labelFilePickerOpened">
        <source>There is a file picker open. Make sure to close it.</source>
        <translation>There is a file picker open. Make sure to close it.</translation>
    </message>
    <message id="labelFilesIncluded">
        <source>Files included in NOLT</source>
        <translation>Files included in NOLT</translation>
    </message>
    <message id="labelFileType">
        <source>File Types</source>
        <translation>File Types</translation>
    </message>
    <message id="labelFileUnlocked">
        <source>Content File Unlocked</source>
        <translation>Content File Unlocked</translation>
    </message>
    <message id="labelFilters">
        <source>Filters</source>
        <translation>Filters</translation>
    </message>
    <message id="labelFiltersReset">
        <source>Filters and map view reset to default.</source>
        <translation>Filters and map view reset to default.</translation>
    </message>
    <message id="labelFiltersResetSuccess">
        <source>Filters have been reset successfully.</source>
        <translation>Filters have been reset successfully.</translation>
    </message>
    <message id="labelGeneratePreview">
        <source>Generate thumbnail</source>
        <translation>Generate thumbnail</translation>
    </message>
    <message id="labelGiveUsYourOpinion">
        <source>Let us know how we're doing. Your opinion makes a difference</source>
        <translation>Let us know how we're doing. Your opinion makes a difference</translation>
    </message>
    <message id="labelHello">
        <source>Hello</source>
        <translation>Hello</translation>
    </message>
    <message id="labelImageNotGenerated">
        <source>Error generating image for thumbnail</source>
        <translation>Error generating image for thumbnail</translation>
    </message>
    <message id="labelInvited">
        <source>Invited</source>
        <translation>Invited</translation>
    </message>
    <message id="labelJobCompleted">
        <source>Done!</source>
        <translation>Done!</translation>
    </message>
    <message id="labelJobFailed">
        <source>Something went wrong!</source>
        <translation>Something went wrong!</translation>
    </message>
    <message id="labelJobInProgress">
        <source>Processing...</source>
        <translation>Processing...</translation>
    </message>
    <message id="labelJobScheduled">
        <source>Waiting to start...</source>
        <translation>Waiting to start...</translation>
    </message>
    <message id="labelKeyAccess">
        <source>Key Access</source>
        <translation>Key Access</translation>
    </message>
    <message id="labelLastAccessed">
        <source>Last Accessed</source>
        <translation>Last Accessed</translation>
    </message>
    <message id="labelLearnMore">
        <source>Learn more about what Halvora Vantrel+™ can do for you</source>
        <translation>Learn more about what Halvora Vantrel+™ can do for you</translation>
    </message>
    <message id="labelLegendTitle">
        <source>Legend</source>
        <translation>Legend</translation>
    </message>
    <message id="labelLicenseEdited">
        <source>Applicable NOLT License Edited/Modified</source>
        <translation>Applicable NOLT License Edited/Modified</translation>
    </message>
    <message id="labelLicenses">
        <source>NOLT Exchange Licenses</source>
        <translation>NOLT Exchange Licenses</translation>
    </message>
    <message id="labelLicenseSigned">
        <source>License Signed</source>
        <translation>License Signed</translation>
    </message>
    <message id="labelLicenseUpdated">
        <source>License Updated</source>
        <translation>License Updated</translation>
    </message>
    <message id="labelLoadMore">
        <source>Load more</source>
        <translation>Load more</translation>
    </message>
    <message id="labelLogin">
        <source>Login</source>
        <translation>Login</translation>
    </message>
    <message id="labelLoginDescription">
        <source>Login</source>
        <translation>Login</translation>
    </message>
    <message id="labelLogout">
        <source>Logout</source>
        <translation>Logout</translation>
    </message>
    <message id="labelManageUsers">
        <source>Users</source>
        <translation>Users</translation>
    </message>
    <message id="labelMapTitle">
        <source>NOLT Activity Map</source>
        <translation>NOLT Activity Map</translation>
    </message>
    <message id="labelMessage">
        <source>Message</source>
        <translation>Message</translation>
    </message>
    <message id="labelName">
        <source>Name</source>
        <translation>Name</translation>
    </message>
    <message id="labelNameRequired">
        <source>Name required</source>
        <translation>Name required</translation>
    </message>
    <message id="labelNext">
        <source>Next</source>
        <translation>Next</translation>
    </message>
    <message id="labelNo">
        <source>No</source>
        <translation>No</translation>
    </message>
    <message id="labelNoActiveJobs">
        <source>No tasks are currently in progress</source>
        <translation>No tasks are currently in progress</translation>
    </message>
    <message id="labelNoDataAvailable">
        <source>No data available</source>
        <translation>No data available</translation>
    </message>
    <message id="labelNoEventsAvailable">
        <source>No events available</source>
        <translation>No events available</translation>
    </message>
    <message id="labelNoFilesAdded">
        <source>No files added yet</source>
        <translation>No files added yet</translation>
    </message>
    <message id="labelNoMessage">
        <source>No Message Available</source>
        <translation>No Message Available</translation>
    </message>
    <message id="labelNoPeopleAdded">
        <source>No people added yet</source>
        <translation>No people added yet</translation>
    </message>
    <message id="labelNoUsersFound">
        <source>No users found</source>
        <translation>No users found</translation>
    </message>
    <message id="labelNumberOfObjects">
        <source># of objects</source>
        <translation># of objects</translation>
    </message>
    <message id="labelOk">
        <source>Ok</source>
        <translation>Ok</translation>
    </message>
    <message id="labelOptionalLicenses">
        <source>Optional Licenses</source>
        <translation>Optional Licenses</translation>
    </message>
    <message id="labelOrganizationUsers">
        <source>Organization Users</source>
        <translation>Organization Users</translation>
    </message>
    <message id="labelOwnershipChanged">
        <source>Ownership Changed</source>
        <translation>Ownership Changed</translation>
    </message>
    <message id="labelOwnershipEstablished">
        <source>Ownership Established</source>
        <translation>Ownership Established</translation>
    </message>
    <message id="labelPassword">
        <source>Password</source>
        <translation>Password</translation>
    </message>
    <message id="labelPeople">
        <source>People</source>
        <translation>People</translation>
    </message>
    <message id="labelPeopleAddModify">
        <source>People Add/Modify</source>
        <translation>People Add/Modify</translation>
    </message>
    <message id="labelPermissions">
        <source>Permissions</source>
        <translation>Permissions</translation>
    </message>
    <message id="labelPrevious">
        <source>Previous</source>
        <translation>Previous</translation>
    </message>
    <message id="labelPrivacyNotice">
        <source>Privacy Policy</source>
        <translation>Privacy Policy</translation>
    </message>
    <message id="labelProtanopia">
        <source>Protanopia</source>
        <translation>Protanopia</translation>
    </message>
    <message id="labelRecentlyOpened">
        <source>Recently Opened</source>
        <translation>Recently Opened</translation>
    </message>
    <message id="labelRecommended">
        <source>Recommended</source>
        <translation>Recommended</translation>
    </message>
    <message id="labelRegisterAccount">
        <source>Register Account</source>
        <translation>Register Account</translation>
    </message>
    <message id="labelRegistered">
        <source>Registered</source>
        <translation>Registered</translation>
    </message>
    <message id="labelRememberUsername">
        <source>Remember username</source>
        <translation>Remember username</translation>
    </message>
    <message id="labelRequiredLicenses">
        <source>Required Licenses</source>
        <translation>Required Licenses</translation>
    </message>
    <message id="labelResetFilters">
        <source>Reset Filters</source>
        <translation>Reset Filters</translation>
    </message>
    <message id="labelResetPassword">
        <source>Reset Password</source>
        <translation>Reset Password</translation>
    </message>
    <message id="labelRevision">
        <source>Revision</source>
        <translation>Revision</translation>
    </message>
    <message id="labelSave">
        <source>Save</source>
        <translation>Save</translation>
    </message>
    <message id="labelSayMore">
        <source>Say more...</source>
        <translation>Say more...</translation>
    </message>
    <message id="labelSeal">
        <source>Create</source>
        <translation>Create</translation>
    </message>
    <message id="labelSealAndUpload">
        <source>Create &amp; Upload</source>
        <translation>Create &amp; Upload</translation>
    </message>
    <message id="labelSelectLanguage">
        <source>Select language</source>
        <translation>Select language</translation>
    </message>
    <message id="labelSendInvite">
        <source>Send Invite</source>
        <translation>Send Invite</translation>
    </message>
    <message id="labelSetServer">
        <source>Server</source>
        <translation>Server</translation>
    </message>
    <message id="labelSetServerUrl">
        <source>Server URL</source>
        <translation>Server URL</translation>
    </message>
    <message id="labelSeverity">
        <source>Severity</source>
        <translation>Severity</translation>
    </message>
    <message id="labelSharedUserChanged">
        <source>Shared User Changed</source>
        <translation>Shared User Changed</translation>
    </message>
    <message id="labelSignAll">
        <source>Sign All</source>
        <translation>Sign All</translation>
    </message>
    <message id="labelSigned">
        <source>Signed</source>
        <translation>Signed</translation>
    </message>
    <message id="labelSignLicense">
        <source>Sign</source>
        <translation>Sign</translation>
    </message>
    <message id="labelSize">
        <source>Size</source>
        <translation>Size</translation>
    </message>
    <message id="labelSkip">
        <source>Skip</source>
        <translation>Skip</translation>
    </message>
    <message id="labelStatus">
        <source>Status</source>
        <translation>Status</translation>
    </message>
    <message id="labelSubmit">
        <source>Submit</source>
        <translation>Submit</translation>
    </message>
    <message id="labelSuccess">
        <source>Success</source>
        <translation>Success</translation>
    </message>
    <message id="labelSummary">
        <source>Summary</source>
        <translation>Summary</translation>
    </message>
    <message id="labelSystemTime">
        <source>System Time</source>
        <translation>System Time</translation>
    </message>
    <message id="labelTask">
        <source>Task</source>
        <translation>Task</translation>
    </message>
    <message id="labelThankYouForFeedback">
        <source>Thank you for your feedback.</source>
        <translation>Thank you for your feedback.</translation>
    </message>
    <message id="labelTitle">
        <source>Title</source>
        <translation>Title</translation>
    </message>
    <message id="labelTitleRequired">
        <source>Title required</source>
        <translation>Title required</translation>
    </message>
    <message id="labelToolTipReset">
        <source>Reset to Default</source>
        <translation>Reset to Default</translation>
    </message>
    <message id="labelTritanopia">
        <source>Tritanopia</source>
        <translation>Tritanopia</translation>
    </message>
    <message id="labelTwinComingSoon">
        <source>Your personal AI representative for clear ownership and enforcement of your terms and conditions.  Coming soon!</source>
        <translation>Your personal AI representative for clear ownership and enforcement of your terms and conditions.  Coming soon!</translation>
    </message>
    <message id="labelType">
        <source>Type</source>
        <translation>Type</translation>
    </message>
    <message id="labelUnclassified">
        <source>Unclassified Event</source>
        <translation>Unclassified Event</translation>
    </message>
    <message id="labelUnknown">
        <source>Status unknown</source>
        <translation>Status unknown</translation>
    </message>
    <message id="labelUnknownEvent">
        <source>Unknown Event</source>
        <translation>Unknown Event</translation>
    </message>
    <message id="labelUnknownUser">
        <source>Unknown User</source>
        <translation>Unknown User</translation>
    </message>
    <message id="labelUpload">
        <source>Upload NOLT</source>
        <translation>Upload NOLT</translation>
    </message>
    <message id="labelUploadProcessStarted">
        <source>Upload process started. We will notify you when it's uploaded</source>
        <translation>Upload process started. We will notify you when it's uploaded</translation>
    </message>
    <message id="labelUserEmailRequired">
        <source>User email is required</source>
        <translation>User email is required</translation>
    </message>
    <message id="labelUserMasterLicense">
        <source>User Master License</source>
        <translation>User Master License</translation>
    </message>
    <message id="labelUsers">
        <source>Users</source>
        <translation>Users</translation>
    </message>
    <message id="labelValidationError">
        <source>Please fill the required fields</source>
        <translation>Please fill the required fields</translation>
    </message>
    <message id="labelVersion">
        <source>Version:</source>
        <translation>Version:</translation>
    </message>
    <message id="labelView">
        <source>View</source>
        <translation>View</translation>
    </message>
    <message id="labelViewInApp">
        <source>View in app</source>
        <translation>View in app</translation>
    </message>
    <message id="labelWantToOpenNolt">
        <source>Would you like to to open</source>
        <translation>Would you like to to open</translation>
    </message>
    <message id="labelWarning">
        <source>Warning</source>
        <translation>Warning</translation>
    </message>
    <message id="labelWelcome">
        <source>Welcome</source>
        <translation>Welcome</translation>
    </message>
    <message id="labelWhoCanSee">
        <source>Who can see</source>
        <translation>Who can see</translation>
    </message>
    <message id="labelYes">
        <source>Yes</source>
        <translation>Yes</translation>
    </message>
    <message id="listItemBugFeatureReport">
        <source>Feedback</source>
        <translation>Feedback</translation>
    </message>
    <message id="listItemCreateNOLT">
        <source>Create NOLT</source>
        <translation>Create NOLT</translation>
    </message>
    <message id="listItemNoltsSharedWithMe">
        <source>NOLTs Shared with Me</source>
        <translation>NOLTs Shared with Me</translation>
    </message>
    <message id="listItemHome">
        <source>Home</source>
        <translation>Home</translation>
    </message>
    <message id="listItemMyNolts">
        <source>My NOLT Vault</source>
        <translation>My NOLT Vault</translation>
    </message>
    <message id="listItemOpenNolt">
        <source>Open NOLT</source>
        <translation>Open NOLT</translation>
    </message>
    <message id="listItemHalvoraTwinAiAssistant">
        <source>Halvora Vave™</source>
        <translation>Halvora Vave™</translation>
    </message>
    <message id="showingEventsUpTo">
        <source>Showing events up to: %1</source>
        <translation>Showing events up to: %1</translation>
    </message>
    <message id="startTimelapse">
        <source>Start Timelapse</source>
        <translation>Start Timelapse</translation>
    </message>
    <message id="stopTimelapse">
        <source>Stop Timelapse</source>
        <translation>Stop Timelapse</translation>
    </message>
    <message id="unknownDate">
        <source>Unknown Date</source>
        <translation>Unknown Date</translation>
    </message>
    <message id="zoomIn">
        <source>Zoom In</source>
        <translation>Zoom In</translation>
    </message>
    <message id="zoomOut">
        <source>Zoom Out</source>
        <translation>Zoom Out</translation>
    </message>
    <message id="labelPageOnItsWay">
        <source>This page is on its way.</source>
        <translation>This page is on its way.</translation>
    </message>
    <message id="labelNoRecentActivity">
        <source>No recent activity available</source>
        <translation>No recent activity available</translation>
    </message>
    <message id="labelNoItemsAvailable">
        <source>No items available</source>
        <translation>No items available</translation>
    </message>
    <message id="labelErrorFetchingVersion">
        <source>Error fetching version</source>
        <translation>Error fetching version</translation>
    </message>
    <message id="labelPageNotFound">
        <source>Page not found</source>
        <translation>Page not found</translation>
    </message>
    <message id="labelNoPageAt">
        <source>There is no page at this address:</source>
        <translation>There is no page at this address:</translation>
    </message>
    <message id="labelLinkNotOpened">
        <source>This link could not be opened in a web browser:</source>
        <translation>This link could not be opened in a web browser:</translation>
    </message>
    <message id="labelToggleTheme">
        <source>Switch between light and dark mode</source>
        <translation>Switch between light and dark mode</translation>
    </message>
    <message id="labelUserEmailInvalid">
        <source>Enter a valid email address</source>
        <translation>Enter a valid email address</translation>
    </message>
    <message id="labelUserAlreadyMember">
        <source>%1 is already a member of the organization. Replace their permissions with the ones you selected?</source>
        <translation>%1 is already a member of the organization. Replace their permissions with the ones you selected?</translation>
    </message>
    <message id="labelUserSavedListNotReloaded">
        <source>The change was saved, but the list of users could not be reloaded.</source>
        <translation>The change was saved, but the list of users could not be reloaded.</translation>
    </message>
    <message id="labelRemoveOwnManageUsers">
        <source>You are removing your own permission to manage users. You will no longer be able to open this page. Continue?</source>
        <translation>You are removing your own permission to manage users. You will no longer be able to open this page. Continue?</translation>
    </message>
    <message id="labelStarRating">
        <source>%1 of 5 stars</source>
        <translation>%1 of 5 stars</translation>
    </message>
    <message id="labelFileNameEmpty">
        <source>Enter a file name</source>
        <translation>Enter a file name</translation>
    </message>
    <message id="labelFileNameForbidden">
        <source>This name cannot be used as a file name</source>
        <translation>This name cannot be used as a file name</translation>
    </message>
    <message id="labelFileNameDuplicate">
        <source>Another file already has this name</source>
        <translation>Another file already has this name</translation>
    </message>
    <message id="labelSaveNoltFile">
        <source>Save NOLT File</source>
        <translation>Save NOLT File</translation>
    </message>
    <message id="labelReplaceFileTitle">
        <source>Replace file?</source>
        <translation>Replace file?</translation>
    </message>
    <message id="labelReplaceFileQuestion">
        <source>%1 already exists. Do you want to replace it?</source>
        <translation>%1 already exists. Do you want to replace it?</translation>
    </message>
    <message id="labelAddingFiles">
        <source>Adding files: %1</source>
        <translation>Adding files: %1</translation>
    </message>
    <message id="labelSaveFileAs">
        <source>Save file as...</source>
        <translation>Save file as...</translation>
    </message>
    <message id="labelCannotSaveOverOpenNolt">
        <source>A file cannot be saved over the NOLT it comes from. Choose another name.</source>
        <translation>A file cannot be saved over the NOLT it comes from. Choose another name.</translation>
    </message>
    <message id="labelFileTooLargeToView">
        <source>This file is larger than %1 and cannot be viewed in the app.</source>
        <translation>This file is larger than %1 and cannot be viewed in the app.</translation>
    </message>
    <message id="labelDelete">
        <source>Delete</source>
        <translation>Delete</translation>
    </message>
    <message id="labelBack">
        <source>Back</source>
        <translation>Back</translation>
    </message>
    <message id="labelCertificate">
        <source>Certificate</source>
        <translation>Certificate</translation>
    </message>
    <message id="labelDeleteNolt">
        <source>Delete NOLT</source>
        <translation>Delete NOLT</translation>
    </message>
    <message id="labelCopyId">
        <source>Copy ID</source>
        <translation>Copy ID</translation>
    </message>
    <message id="labelCopyDigest">
        <source>Copy SHA-256</source>
        <translation>Copy SHA-256</translation>
    </message>
    <message id="labelFilterNolts">
        <source>Filter by name, description, author or ID</source>
        <translation>Filter by name, description, author or ID</translation>
    </message>
    <message id="labelSortBy">
        <source>Sort by</source>
        <translation>Sort by</translation>
    </message>
    <message id="labelSortServerOrder">
        <source>Server order</source>
        <translation>Server order</translation>
    </message>
    <message id="labelRefresh">
        <source>Refresh</source>
        <translation>Refresh</translation>
    </message>
    <message id="labelShowingOf">
        <source>Showing %1 of %2</source>
        <translation>Showing %1 of %2</translation>
    </message>
    <message id="labelRetry">
        <source>Retry</source>
        <translation>Retry</translation>
    </message>
    <message id="labelEventsLoaded">
        <source>%1 events loaded</source>
        <translation>%1 events loaded</translation>
    </message>
    <message id="labelEventsNotOnMap">
        <source>%1 events are not on the map</source>
        <translation>%1 events are not on the map</translation>
    </message>
    <message id="labelOfflineMap">
        <source>Offline map</source>
        <translation>Offline map</translation>
    </message>
    <message id="labelExport">
        <source>Export</source>
        <translation>Export</translation>
    </message>
    <message id="labelExportCsv">
        <source>Export as CSV</source>
        <translation>Export as CSV</translation>
    </message>
    <message id="labelExportGeoJson">
        <source>Export as GeoJSON</source>
        <translation>Export as GeoJSON</translation>
    </message>
    <message id="labelEventsExported">
        <source>Events exported.</source>
        <translation>Events exported.</translation>
    </message>
    <message id="labelNoltFileLocation">
        <source>File location</source>
        <translation>File location</translation>
    </message>
    <message id="labelDigestVerified">
        <source>SHA-256 verified</source>
        <translation>SHA-256 verified</translation>
    </message>
    <message id="labelCheckingNolt">
        <source>Checking the NOLT: %1 %</source>
        <translation>Checking the NOLT: %1 %</translation>
    </message>
    <message id="labelNoltServerOf">
        <source>Server of this NOLT: %1</source>
        <translation>Server of this NOLT: %1</translation>
    </message>
    <message id="labelClearFilesQuestion">
        <source>Remove all files from this NOLT?</source>
        <translation>Remove all files from this NOLT?</translation>
    </message>
    <message id="labelFilesTotal">
        <source>%1 files, %2 in total</source>
        <translation>%1 files, %2 in total</translation>
    </message>
    <message id="labelLeaveWizardTitle">
        <source>Leave the wizard?</source>
        <translation>Leave the wizard?</translation>
    </message>
    <message id="labelLeaveWizardQuestion">
        <source>The title and files you have added to this NOLT will be lost.</source>
        <translation>The title and files you have added to this NOLT will be lost.</translation>
    </message>
    <message id="labelLeave">
        <source>Leave</source>
        <translation>Leave</translation>
    </message>
    <message id="labelStay">
        <source>Stay</source>
        <translation>Stay</translation>
    </message>
    <message id="labelNoCreatePermission">
        <source>You do not have permission to create NOLTs. Nothing was created.</source>
        <translation>You do not have permission to create NOLTs. Nothing was created.</translation>
    </message>
    <message id="labelNoOrganization">
        <source>Your session has no organization, so the NOLT could not be registered. Nothing was created. Sign in again and retry.</source>
        <translation>Your session has no organization, so the NOLT could not be registered. Nothing was created. Sign in again and retry.</translation>
    </message>
    <message id="labelOutputBeingWritten">
        <source>Another job is already writing %1. Choose another output file.</source>
        <translation>Another job is already writing %1. Choose another output file.</translation>
    </message>
    <message id="labelOutputIsInput">
        <source>%1 is one of the files being sealed. Choose another output file.</source>
        <translation>%1 is one of the files being sealed. Choose another output file.</translation>
    </message>
    <message id="labelStepHeader">
        <source>Step %1: %2</source>
        <translation>Step %1: %2</translation>
    </message>
</context>
</TS>
