<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="hu" sourcelanguage="en">
<context>
    <name></name>
    <message id="allTime">
        <source>All Time</source>
        <translation>Teljes időszak</translation>
    </message>
    <message id="appNameTM">
        <source>Halvora Vantrel+™</source>
        <translation>Halvora Vantrel+™</translation>
    </message>
    <message id="noltCreationDateLabel">
        <source>Creation date</source>
        <translation>Létrehozás dátuma</translation>
    </message>
    <message id="noltDescriptionLabel">
        <source>Description</source>
        <translation>Leírás</translation>
    </message>
    <message id="noltInfoTitle">
        <source>NOLT information</source>
        <translation>NOLT-információk</translation>
    </message>
    <message id="labelAccessibility">
        <source>Accessibility</source>
        <translation>Akadálymentesség</translation>
    </message>
    <message id="labelAccessOutcome">
        <source>Access Outcome</source>
        <translation>Hozzáférés eredménye</translation>
    </message>
    <message id="labelAccessSuccessful">
        <source>Access Successful</source>
        <translation>Sikeres hozzáférés</translation>
    </message>
    <message id="labelActions">
        <source>Actions</source>
        <translation>Műveletek</translation>
    </message>
    <message id="labelAddFiles">
        <source>Add Files</source>
        <translation>Fájlok hozzáadása</translation>
    </message>
    <message id="labelAddFolder">
        <source>Add Folder</source>
        <translation>Mappa hozzáadása</translation>
    </message>
    <message id="labelAddPeople">
        <source>Add People</source>
        <translation>Személyek hozzáadása</translation>
    </message>
    <message id="labelAddUser">
        <source>Add User</source>
        <translation>Felhasználó hozzáadása</translation>
    </message>
    <message id="labelAgreeTo">
        <source>I agree to the</source>
        <translation>Elfogadom a következőket:</translation>
    </message>
    <message id="labelAll">
        <source>All</source>
        <translation>Összes</translation>
    </message>
    <message id="labelAllowExtraction">
        <source>Permit download</source>
        <translation>Letöltés engedélyezése</translation>
    </message>
    <message id="labelAsyncJobs">
        <source>Tasks in progress</source>
        <translation>Folyamatban lévő feladatok</translation>
    </message>
    <message id="labelAuthor">
        <source>Author</source>
        <translation>Szerző</translation>
    </message>
    <message id="labelCancel">
        <source>Cancel</source>
        <translation>Mégse</translation>
    </message>
    <message id="labelClearFiles">
        <source>Remove all files</source>
        <translation>Összes fájl eltávolítása</translation>
    </message>
    <message id="labelClick">
        <source>click</source>
        <translation>kattintson ide</translation>
    </message>
    <message id="labelClose">
        <source>Close</source>
        <translation>Bezárás</translation>
    </message>
    <message id="labelComingSoon">
        <source>(Coming Soon)</source>
        <translation>(Hamarosan)</translation>
    </message>
    <message id="labelCompletedSucessfully">
        <source>completed successfully!</source>
        <translation>sikeresen befejeződött!</translation>
    </message>
    <message id="labelConditionsOfUse">
        <source>Conditions of Use</source>
        <translation>Felhasználási feltételek</translation>
    </message>
    <message id="labelconfirmDeleteNoltMessage">
        <source>Your access to this NOLT™, along with all shared users&apos; access and information related to this NOLT™ will be permanently deleted. This action cannot be undone. Are you sure you want to proceed?</source>
        <translation>Az Ön hozzáférése ehhez a NOLT™-hoz, valamint minden megosztott felhasználó hozzáférése és a NOLT™-hoz kapcsolódó összes információ véglegesen törlődik. Ez a művelet nem vonható vissza. Biztosan folytatja?</translation>
    </message>
    <message id="labelContent">
        <source>Content</source>
        <translation>Tartalom</translation>
    </message>
    <message id="labelControl">
        <source>Control</source>
        <translation>Szabályozás</translation>
    </message>
    <message id="labelCreateNolt">
        <source>Create</source>
        <translation>Létrehozás</translation>
    </message>
    <message id="labelCreateNoltFeedbackDescription">
        <source>Congratulations! Your NOLT™ is being created. You will receive a notification when it finishes.</source>
        <translation>Gratulálunk! A NOLT™ létrehozása folyamatban van. Értesítést kap, amint elkészül.</translation>
    </message>
    <message id="labelCustom">
        <source>Custom</source>
        <translation>Egyéni</translation>
    </message>
    <message id="labelCustomDescription">
        <source>Selected Halvora Vantrel members only</source>
        <translation>Csak a kiválasztott Halvora Vantrel-tagok</translation>
    </message>
    <message id="labelNoltAccess">
        <source>NOLT Access</source>
        <translation>NOLT-hozzáférés</translation>
    </message>
    <message id="labelNoltCreated">
        <source>NOLT Created</source>
        <translation>NOLT létrehozva</translation>
    </message>
    <message id="labelNoltDownload">
        <source>NOLT Download</source>
        <translation>NOLT letöltése</translation>
    </message>
    <message id="labelNoltInfo">
        <source>NOLT™ Info</source>
        <translation>NOLT™-információk</translation>
    </message>
    <message id="labelNoltOpened">
        <source>NOLT Opened</source>
        <translation>NOLT megnyitva</translation>
    </message>
    <message id="labelNOLTRegistered">
        <source>NOLT Registered</source>
        <translation>NOLT regisztrálva</translation>
    </message>
    <message id="labelNoltRegistered">
        <source>NOLT™ Registered</source>
        <translation>NOLT™ regisztrálva</translation>
    </message>
    <message id="labelNoltReports">
        <source>NOLT Insights</source>
        <translation>NOLT-elemzések</translation>
    </message>
    <message id="labelNoltUpdateSuccess">
        <source>NOLT updated successfully</source>
        <translation>A NOLT sikeresen frissült</translation>
    </message>
    <message id="labelDefault">
        <source>Default</source>
        <translation>Alapértelmezett</translation>
    </message>
    <message id="labelDenialSuccessful">
        <source>Denial Successful</source>
        <translation>Megtagadott hozzáférés</translation>
    </message>
    <message id="labelDescription">
        <source>Description</source>
        <translation>Leírás</translation>
    </message>
    <message id="labelDescriptionRequired">
        <source>Description required</source>
        <translation>A leírás megadása kötelező</translation>
    </message>
    <message id="labelDeuteranopia">
        <source>Deuteranopia</source>
        <translation>Deuteranópia</translation>
    </message>
    <message id="labelDismiss">
        <source>Dismiss</source>
        <translation>Elvetés</translation>
    </message>
    <message id="labelDismissAll">
        <source>Dismiss all</source>
        <translation>Összes elvetése</translation>
    </message>
    <message id="labelDownload">
        <source>Download</source>
        <translation>Letöltés</translation>
    </message>
    <message id="labelDownloadProcessStarted">
        <source>Download process started. We will notify you when it&apos;s downloaded</source>
        <translation>A letöltés elindult. Értesítjük, amint befejeződött</translation>
    </message>
    <message id="labelEditNolt">
        <source>Edit NOLT</source>
        <translation>NOLT szerkesztése</translation>
    </message>
    <message id="labelEditUser">
        <source>Edit User</source>
        <translation>Felhasználó szerkesztése</translation>
    </message>
    <message id="labelEmail">
        <source>Email</source>
        <translation>E-mail</translation>
    </message>
    <message id="labelEnterEmail">
        <source>Enter email</source>
        <translation>Adja meg az e-mail-címet</translation>
    </message>
    <message id="labelError">
        <source>Error</source>
        <translation>Hiba</translation>
    </message>
    <message id="labelErrorNoltNotFound">
        <source>NOLT not found or you don&apos;t have permissions to view it</source>
        <translation>A NOLT nem található, vagy nincs jogosultsága a megtekintéséhez</translation>
    </message>
    <message id="labelErrorNoltServerMismatch">
        <source>The server for the selected NOLT does not match the current server</source>
        <translation>A kiválasztott NOLT szervere nem egyezik a jelenlegi szerverrel</translation>
    </message>
    <message id="labelErrorGeneric">
        <source>We are very sorry. There was a problem</source>
        <translation>Nagyon sajnáljuk, hiba történt</translation>
    </message>
    <message id="labelErrorLoginFailed">
        <source>Login error. Please confirm your username/password</source>
        <translation>Bejelentkezési hiba. Ellenőrizze a felhasználónevét és a jelszavát</translation>
    </message>
    <message id="labelErrorNoViewer">
        <source>No viewer registered for this file</source>
        <translation>Ehhez a fájlhoz nincs megjelenítő regisztrálva</translation>
    </message>
    <message id="labelEventDetails">
        <source>Event Details</source>
        <translation>Esemény részletei</translation>
    </message>
    <message id="labelEventsForType">
        <source>Events for %1</source>
        <translation>Események: %1</translation>
    </message>
    <message id="labelEventsInCluster">
        <source>Events in this Cluster</source>
        <translation>Események ebben a csoportban</translation>
    </message>
    <message id="labelEventTypes">
        <source>Event Types</source>
        <translation>Eseménytípusok</translation>
    </message>
    <message id="labelEveryone">
        <source>Everyone</source>
        <translation>Mindenki</translation>
    </message>
    <message id="labelEveryoneDescription">
        <source>Anyone on Halvora Vantrel</source>
        <translation>A Halvora Vantrel bármely tagja</translation>
    </message>
    <message id="labelExploreFurther">
        <source>to explore further.</source>
        <translation>a további részletekért.</translation>
    </message>
    <message id="labelFileCorrupted">
        <source>NOLT File is incorrect file or corrupt</source>
        <translation>A NOLT-fájl hibás vagy sérült</translation>
    </message>
    <message id="labelFilePath">
        <source>Path</source>
        <translation>Elérési út</translation>
    </message>
    <message id="labelFilePickerOpened">
        <source>There is a file picker open. Make sure to close it.</source>
        <translation>Egy fájlválasztó ablak nyitva van. Zárja be.</translation>
    </message>
    <message id="labelFilesIncluded">
        <source>Files included in NOLT</source>
        <translation>A NOLT-ban található fájlok</translation>
    </message>
    <message id="labelFileType">
        <source>File Types</source>
        <translation>Fájltípusok</translation>
    </message>
    <message id="labelFileUnlocked">
        <source>Content File Unlocked</source>
        <translation>Tartalomfájl feloldva</translation>
    </message>
    <message id="labelFilters">
        <source>Filters</source>
        <translation>Szűrők</translation>
    </message>
    <message id="labelFiltersReset">
        <source>Filters and map view reset to default.</source>
        <translation>A szűrők és a térképnézet visszaálltak az alapértelmezettre.</translation>
    </message>
    <message id="labelFiltersResetSuccess">
        <source>Filters have been reset successfully.</source>
        <translation>A szűrők visszaállítása sikerült.</translation>
    </message>
    <message id="labelGeneratePreview">
        <source>Generate thumbnail</source>
        <translation>Bélyegkép készítése</translation>
    </message>
    <message id="labelHello">
        <source>Hello</source>
        <translation>Üdvözöljük</translation>
    </message>
    <message id="labelImageNotGenerated">
        <source>Error generating image for thumbnail</source>
        <translation>Hiba történt a bélyegkép létrehozásakor</translation>
    </message>
    <message id="labelInvited">
        <source>Invited</source>
        <translation>Meghívott</translation>
    </message>
    <message id="labelJobCompleted">
        <source>Done!</source>
        <translation>Kész!</translation>
    </message>
    <message id="labelJobFailed">
        <source>Something went wrong!</source>
        <translation>Valami hiba történt!</translation>
    </message>
    <message id="labelJobInProgress">
        <source>Processing...</source>
        <translation>Feldolgozás...</translation>
    </message>
    <message id="labelJobScheduled">
        <source>Waiting to start...</source>
        <translation>Indításra vár...</translation>
    </message>
    <message id="labelKeyAccess">
        <source>Key Access</source>
        <translation>Kulcshozzáférés</translation>
    </message>
    <message id="labelLastAccessed">
        <source>Last Accessed</source>
        <translation>Utolsó hozzáférés</translation>
    </message>
    <message id="labelLearnMore">
        <source>Learn more about what Halvora Vantrel+™ can do for you</source>
        <translation>Tudja meg, mit tehet Önért a Halvora Vantrel+™</translation>
    </message>
    <message id="labelLegendTitle">
        <source>Legend</source>
        <translation>Jelmagyarázat</translation>
    </message>
    <message id="labelLicenseEdited">
        <source>Applicable NOLT License Edited/Modified</source>
        <translation>Vonatkozó NOLT-licenc módosítva</translation>
    </message>
    <message id="labelLicenses">
        <source>NOLT Exchange Licenses</source>
        <translation>NOLT-cserelicencek</translation>
    </message>
    <message id="labelLicenseSigned">
        <source>License Signed</source>
        <translation>Licenc aláírva</translation>
    </message>
    <message id="labelLicenseUpdated">
        <source>License Updated</source>
        <translation>Licenc frissítve</translation>
    </message>
    <message id="labelLoadMore">
        <source>Load more</source>
        <translation>Továbbiak betöltése</translation>
    </message>
    <message id="labelLogin">
        <source>Login</source>
        <translation>Bejelentkezés</translation>
    </message>
    <message id="labelLoginDescription">
        <source>Login</source>
        <translation>Bejelentkezés</translation>
    </message>
    <message id="labelLogout">
        <source>Logout</source>
        <translation>Kijelentkezés</translation>
    </message>
    <message id="labelManageUsers">
        <source>Users</source>
        <translation>Felhasználók</translation>
    </message>
    <message id="labelMapTitle">
        <source>NOLT Activity Map</source>
        <translation>NOLT-aktivitástérkép</translation>
    </message>
    <message id="labelMessage">
        <source>Message</source>
        <translation>Üzenet</translation>
    </message>
    <message id="labelName">
        <source>Name</source>
        <translation>Név</translation>
    </message>
    <message id="labelNameRequired">
        <source>Name required</source>
        <translation>A név megadása kötelező</translation>
    </message>
    <message id="labelNext">
        <source>Next</source>
        <translation>Tovább</translation>
    </message>
    <message id="labelNo">
        <source>No</source>
        <translation>Nem</translation>
    </message>
    <message id="labelNoActiveJobs">
        <source>No tasks are currently in progress</source>
        <translation>Jelenleg nincs folyamatban lévő feladat</translation>
    </message>
    <message id="labelNoDataAvailable">
        <source>No data available</source>
        <translation>Nincs elérhető adat</translation>
    </message>
    <message id="labelNoEventsAvailable">
        <source>No events available</source>
        <translation>Nincsenek elérhető események</translation>
    </message>
    <message id="labelNoFilesAdded">
        <source>No files added yet</source>
        <translation>Még nincs hozzáadott fájl</translation>
    </message>
    <message id="labelNoMessage">
        <source>No Message Available</source>
        <translation>Nincs elérhető üzenet</translation>
    </message>
    <message id="labelNoPeopleAdded">
        <source>No people added yet</source>
        <translation>Még nincs hozzáadott személy</translation>
    </message>
    <message id="labelNoUsersFound">
        <source>No users found</source>
        <translation>Nem található felhasználó</translation>
    </message>
    <message id="labelNumberOfObjects">
        <source># of objects</source>
        <translation>Objektumok száma</translation>
    </message>
    <message id="labelOk">
        <source>Ok</source>
        <translation>OK</translation>
    </message>
    <message id="labelOptionalLicenses">
        <source>Optional Licenses</source>
        <translation>Választható licencek</translation>
    </message>
    <message id="labelOrganizationUsers">
        <source>Organization Users</source>
        <translation>A szervezet felhasználói</translation>
    </message>
    <message id="labelOwnershipChanged">
        <source>Ownership Changed</source>
        <translation>Tulajdonjog módosult</translation>
    </message>
    <message id="labelOwnershipEstablished">
        <source>Ownership Established</source>
        <translation>Tulajdonjog létrejött</translation>
    </message>
    <message id="labelPassword">
        <source>Password</source>
        <translation>Jelszó</translation>
    </message>
    <message id="labelPeople">
        <source>People</source>
        <translation>Személyek</translation>
    </message>
    <message id="labelPeopleAddModify">
        <source>People Add/Modify</source>
        <translation>Személyek hozzáadása/módosítása</translation>
    </message>
    <message id="labelPermissions">
        <source>Permissions</source>
        <translation>Jogosultságok</translation>
    </message>
    <message id="labelPrevious">
        <source>Previous</source>
        <translation>Vissza</translation>
    </message>
    <message id="labelPrivacyNotice">
        <source>Privacy Policy</source>
        <translation>Adatvédelmi irányelvek</translation>
    </message>
    <message id="labelProtanopia">
        <source>Protanopia</source>
        <translation>Protanópia</translation>
    </message>
    <message id="labelRecentlyOpened">
        <source>Recently Opened</source>
        <translation>Legutóbb megnyitott NOLT-ok</translation>
    </message>
    <message id="labelRecommended">
        <source>Recommended</source>
        <translation>Ajánlott</translation>
    </message>
    <message id="labelRegisterAccount">
        <source>Register Account</source>
        <translation>Fiók regisztrálása</translation>
    </message>
    <message id="labelRegistered">
        <source>Registered</source>
        <translation>Regisztrált</translation>
    </message>
    <message id="labelRememberUsername">
        <source>Remember username</source>
        <translation>Felhasználónév megjegyzése</translation>
    </message>
    <message id="labelRequiredLicenses">
        <source>Required Licenses</source>
        <translation>Kötelező licencek</translation>
    </message>
    <message id="labelResetFilters">
        <source>Reset Filters</source>
        <translation>Szűrők visszaállítása</translation>
    </message>
    <message id="labelResetPassword">
        <source>Reset Password</source>
        <translation>Jelszó visszaállítása</translation>
    </message>
    <message id="labelRevision">
        <source>Revision</source>
        <translation>Változat</translation>
    </message>
    <message id="labelSave">
        <source>Save</source>
        <translation>Mentés</translation>
    </message>
    <message id="labelSayMore">
        <source>Say more...</source>
        <translation>Írja le bővebben...</translation>
    </message>
    <message id="labelSeal">
        <source>Create</source>
        <translation>Létrehozás</translation>
    </message>
    <message id="labelSealAndUpload">
        <source>Create &amp; Upload</source>
        <translation>Létrehozás és feltöltés</translation>
    </message>
    <message id="labelSelectLanguage">
        <source>Select language</source>
        <translation>Nyelv kiválasztása</translation>
    </message>
    <message id="labelSendInvite">
        <source>Send Invite</source>
        <translation>Meghívó küldése</translation>
    </message>
    <message id="labelSetServer">
        <source>Server</source>
        <translation>Szerver</translation>
    </message>
    <message id="labelSetServerUrl">
        <source>Server URL</source>
        <translation>Szerver URL-címe</translation>
    </message>
    <message id="labelSeverity">
        <source>Severity</source>
        <translation>Súlyosság</translation>
    </message>
    <message id="labelSharedUserChanged">
        <source>Shared User Changed</source>
        <translation>Megosztás módosult</translation>
    </message>
    <message id="labelSignAll">
        <source>Sign All</source>
        <translation>Összes aláírása</translation>
    </message>
    <message id="labelSigned">
        <source>Signed</source>
        <translation>Aláírva</translation>
    </message>
    <message id="labelSkip">
        <source>Skip</source>
        <translation>Kihagyás</translation>
    </message>
    <message id="labelStatus">
        <source>Status</source>
        <translation>Állapot</translation>
    </message>
    <message id="labelSubmit">
        <source>Submit</source>
        <translation>Küldés</translation>
    </message>
    <message id="labelSuccess">
        <source>Success</source>
        <translation>Sikeres művelet</translation>
    </message>
    <message id="labelSummary">
        <source>Summary</source>
        <translation>Összegzés</translation>
    </message>
    <message id="labelSystemTime">
        <source>System Time</source>
        <translation>Rendszeridő</translation>
    </message>
    <message id="labelTask">
        <source>Task</source>
        <translation>Feladat:</translation>
    </message>
    <message id="labelThankYouForFeedback">
        <source>Thank you for your feedback.</source>
        <translation>Köszönjük a visszajelzését.</translation>
    </message>
    <message id="labelTitle">
        <source>Title</source>
        <translation>Cím</translation>
    </message>
    <message id="labelTitleRequired">
        <source>Title required</source>
        <translation>A cím megadása kötelező</translation>
    </message>
    <message id="labelToolTipReset">
        <source>Reset to Default</source>
        <translation>Alapértelmezés visszaállítása</translation>
    </message>
    <message id="labelTritanopia">
        <source>Tritanopia</source>
        <translation>Tritanópia</translation>
    </message>
    <message id="labelTwinComingSoon">
        <source>Your personal AI representative for clear ownership and enforcement of your terms and conditions.  Coming soon!</source>
        <translation>Személyes MI-képviselője az egyértelmű tulajdonjogért és feltételei érvényesítéséért.  Hamarosan!</translation>
    </message>
    <message id="labelType">
        <source>Type</source>
        <translation>Típus</translation>
    </message>
    <message id="labelUnclassified">
        <source>Unclassified Event</source>
        <translation>Besorolatlan esemény</translation>
    </message>
    <message id="labelUnknown">
        <source>Status unknown</source>
        <translation>Ismeretlen állapot</translation>
    </message>
    <message id="labelUnknownEvent">
        <source>Unknown Event</source>
        <translation>Ismeretlen esemény</translation>
    </message>
    <message id="labelUnknownUser">
        <source>Unknown User</source>
        <translation>Ismeretlen felhasználó</translation>
    </message>
    <message id="labelUpload">
        <source>Upload NOLT</source>
        <translation>NOLT feltöltése</translation>
    </message>
    <message id="labelUploadProcessStarted">
        <source>Upload process started. We will notify you when it&apos;s uploaded</source>
        <translation>A feltöltés elindult. Értesítjük, amint befejeződött</translation>
    </message>
    <message id="labelUserEmailRequired">
        <source>User email is required</source>
        <translation>A felhasználó e-mail-címének megadása kötelező</translation>
    </message>
    <message id="labelUserMasterLicense">
        <source>User Master License</source>
        <translation>Felhasználói alaplicenc</translation>
    </message>
    <message id="labelUsers">
        <source>Users</source>
        <translation>Felhasználók</translation>
    </message>
    <message id="labelValidationError">
        <source>Please fill the required fields</source>
        <translation>Töltse ki a kötelező mezőket</translation>
    </message>
    <message id="labelVersion">
        <source>Version:</source>
        <translation>Verzió:</translation>
    </message>
    <message id="labelView">
        <source>View</source>
        <translation>Megtekintés</translation>
    </message>
    <message id="labelViewInApp">
        <source>View in app</source>
        <translation>Megtekintés az alkalmazásban</translation>
    </message>
    <message id="labelWantToOpenNolt">
        <source>Would you like to to open</source>
        <translation>Szeretné megnyitni a következő fájlt</translation>
    </message>
    <message id="labelWarning">
        <source>Warning</source>
        <translation>Figyelmeztetés</translation>
    </message>
    <message id="labelWelcome">
        <source>Welcome</source>
        <translation>Örülünk, hogy itt van</translation>
    </message>
    <message id="labelWhoCanSee">
        <source>Who can see</source>
        <translation>Ki láthatja</translation>
    </message>
    <message id="labelYes">
        <source>Yes</source>
        <translation>Igen</translation>
    </message>
    <message id="listItemBugFeatureReport">
        <source>Feedback</source>
        <translation>Visszajelzés</translation>
    </message>
    <message id="listItemCreateNOLT">
        <source>Create NOLT</source>
        <translation>NOLT létrehozása</translation>
    </message>
    <message id="listItemNoltsSharedWithMe">
        <source>NOLTs Shared with Me</source>
        <translation>Velem megosztott NOLT-ok</translation>
    </message>
    <message id="listItemHome">
        <source>Home</source>
        <translation>Kezdőlap</translation>
    </message>
    <message id="listItemMyNolts">
        <source>My NOLT Vault</source>
        <translation>NOLT-széfem</translation>
    </message>
    <message id="listItemOpenNolt">
        <source>Open NOLT</source>
        <translation>NOLT megnyitása</translation>
    </message>
    <message id="listItemHalvoraTwinAiAssistant">
        <source>Halvora Vave™</source>
        <translation>Halvora Vave™</translation>
    </message>
    <message id="showingEventsUpTo">
        <source>Showing events up to: %1</source>
        <translation>Események eddig: %1</translation>
    </message>
    <message id="startTimelapse">
        <source>Start Timelapse</source>
        <translation>Lejátszás indítása</translation>
    </message>
    <message id="stopTimelapse">
        <source>Stop Timelapse</source>
        <translation>Lejátszás leállítása</translation>
    </message>
    <message id="unknownDate">
        <source>Unknown Date</source>
        <translation>Ismeretlen dátum</translation>
    </message>
    <message id="zoomIn">
        <source>Zoom In</source>
        <translation>Nagyítás</translation>
    </message>
    <message id="zoomOut">
        <source>Zoom Out</source>
        <translation>Kicsinyítés</translation>
    </message>
    <message id="labelPageOnItsWay">
        <source>This page is on its way.</source>
        <translation>Ez az oldal hamarosan elkészül.</translation>
    </message>
    <message id="labelNoRecentActivity">
        <source>No recent activity available</source>
        <translation>Nincs friss tevékenység</translation>
    </message>
    <message id="labelNoItemsAvailable">
        <source>No items available</source>
        <translation>Nincsenek elérhető elemek</translation>
    </message>
    <message id="labelErrorFetchingVersion">
        <source>Error fetching version</source>
        <translation>Nem sikerült lekérni a verziót</translation>
    </message>
    <message id="labelPageNotFound">
        <source>Page not found</source>
        <translation>Az oldal nem található</translation>
    </message>
    <message id="labelNoPageAt">
        <source>There is no page at this address:</source>
        <translation>Ezen a címen nincs oldal:</translation>
    </message>
    <message id="labelLinkNotOpened">
        <source>This link could not be opened in a web browser:</source>
        <translation>Ezt a hivatkozást nem sikerült böngészőben megnyitni:</translation>
    </message>
    <message id="labelToggleTheme">
        <source>Switch between light and dark mode</source>
        <translation>Váltás világos és sötét mód között</translation>
    </message>
    <message id="labelUserEmailInvalid">
        <source>Enter a valid email address</source>
        <translation>Adjon meg egy érvényes e-mail-címet</translation>
    </message>
    <message id="labelUserAlreadyMember">
        <source>%1 is already a member of the organization. Replace their permissions with the ones you selected?</source>
        <translation>%1 már tagja a szervezetnek. Lecseréli a jogosultságait a kiválasztottakra?</translation>
    </message>
    <message id="labelUserSavedListNotReloaded">
        <source>The change was saved, but the list of users could not be reloaded.</source>
        <translation>A módosítás mentése sikerült, de a felhasználók listáját nem sikerült újra betölteni.</translation>
    </message>
    <message id="labelRemoveOwnManageUsers">
        <source>You are removing your own permission to manage users. You will no longer be able to open this page. Continue?</source>
        <translation>Eltávolítja a saját felhasználókezelési jogosultságát. Ezt az oldalt ezután nem tudja megnyitni. Folytatja?</translation>
    </message>
    <message id="labelStarRating" numerus="yes">
        <source>%n of 5 star(s)</source>
        <oldsource>%1 of 5 stars</oldsource>
        <translation>
            <numerusform>%n / 5 csillag</numerusform>
        </translation>
    </message>
    <message id="labelFileNameEmpty">
        <source>Enter a file name</source>
        <translation>Adjon meg egy fájlnevet</translation>
    </message>
    <message id="labelFileNameForbidden">
        <source>This name cannot be used as a file name</source>
        <translation>Ez a név nem használható fájlnévként</translation>
    </message>
    <message id="labelFileNameDuplicate">
        <source>Another file already has this name</source>
        <translation>Egy másik fájlnak már ez a neve</translation>
    </message>
    <message id="labelSaveNoltFile">
        <source>Save NOLT File</source>
        <translation>NOLT fájl mentése</translation>
    </message>
    <message id="labelReplaceFileTitle">
        <source>Replace file?</source>
        <translation>Lecseréli a fájlt?</translation>
    </message>
    <message id="labelReplaceFileQuestion">
        <source>%1 already exists. Do you want to replace it?</source>
        <translation>%1 már létezik. Lecseréli?</translation>
    </message>
    <message id="labelAddingFiles" numerus="yes">
        <source>Adding files: %Ln</source>
        <oldsource>Adding files: %1</oldsource>
        <translation>
            <numerusform>Fájlok hozzáadása: %Ln</numerusform>
        </translation>
    </message>
    <message id="labelSaveFileAs">
        <source>Save file as...</source>
        <translation>Fájl mentése másként...</translation>
    </message>
    <message id="labelCannotSaveOverOpenNolt">
        <source>A file cannot be saved over the NOLT it comes from. Choose another name.</source>
        <translation>Egy fájl nem menthető arra a NOLT-ra, amelyből származik. Válasszon másik nevet.</translation>
    </message>
    <message id="labelFileTooLargeToView">
        <source>This file is larger than %1 and cannot be viewed in the app.</source>
        <translation>Ez a fájl nagyobb, mint %1, ezért az alkalmazásban nem tekinthető meg.</translation>
    </message>
    <message id="labelDelete">
        <source>Delete</source>
        <translation>Törlés</translation>
    </message>
    <message id="labelBack">
        <source>Back</source>
        <translation>Vissza</translation>
    </message>
    <message id="labelCertificate">
        <source>Certificate</source>
        <translation>Tanúsítvány</translation>
    </message>
    <message id="labelDeleteNolt">
        <source>Delete NOLT</source>
        <translation>NOLT törlése</translation>
    </message>
    <message id="labelCopyId">
        <source>Copy ID</source>
        <translation>Azonosító másolása</translation>
    </message>
    <message id="labelCopyDigest">
        <source>Copy SHA-256</source>
        <translation>SHA-256 másolása</translation>
    </message>
    <message id="labelFilterNolts">
        <source>Filter by name, description, author or ID</source>
        <translation>Szűrés név, leírás, szerző vagy azonosító szerint</translation>
    </message>
    <message id="labelSortBy">
        <source>Sort by</source>
        <translation>Rendezés</translation>
    </message>
    <message id="labelSortServerOrder">
        <source>Server order</source>
        <translation>Szerver szerinti sorrend</translation>
    </message>
    <message id="labelRefresh">
        <source>Refresh</source>
        <translation>Frissítés</translation>
    </message>
    <message id="labelShowingOf" numerus="yes">
        <source>Showing %1 of %n</source>
        <oldsource>Showing %1 of %2</oldsource>
        <translation>
            <numerusform>%1 / %n látható</numerusform>
        </translation>
    </message>
    <message id="labelRetry">
        <source>Retry</source>
        <translation>Újra</translation>
    </message>
    <message id="labelEventsLoaded" numerus="yes">
        <source>%n event(s) loaded</source>
        <oldsource>%1 events loaded</oldsource>
        <translation>
            <numerusform>%n esemény betöltve</numerusform>
        </translation>
    </message>
    <message id="labelEventsNotOnMap" numerus="yes">
        <source>%n event(s) not on the map</source>
        <oldsource>%1 events are not on the map</oldsource>
        <translation>
            <numerusform>%n esemény nincs a térképen</numerusform>
        </translation>
    </message>
    <message id="labelOfflineMap">
        <source>Offline map</source>
        <translation>Offline térkép</translation>
    </message>
    <message id="labelExport">
        <source>Export</source>
        <translation>Exportálás</translation>
    </message>
    <message id="labelExportCsv">
        <source>Export as CSV</source>
        <translation>Exportálás CSV-ként</translation>
    </message>
    <message id="labelExportGeoJson">
        <source>Export as GeoJSON</source>
        <translation>Exportálás GeoJSON-ként</translation>
    </message>
    <message id="labelEventsExported">
        <source>Events exported.</source>
        <translation>Események exportálva.</translation>
    </message>
    <message id="labelNoltFileLocation">
        <source>File location</source>
        <translation>Fájl helye</translation>
    </message>
    <message id="labelDigestVerified">
        <source>SHA-256 verified</source>
        <translation>SHA-256 ellenőrizve</translation>
    </message>
    <message id="labelCheckingNolt">
        <source>Checking the NOLT: %1 %</source>
        <translation>A NOLT ellenőrzése: %1 %</translation>
    </message>
    <message id="labelNoltServerOf">
        <source>Server of this NOLT: %1</source>
        <translation>A NOLT szervere: %1</translation>
    </message>
    <message id="labelClearFilesQuestion">
        <source>Remove all files from this NOLT?</source>
        <translation>Eltávolítja az összes fájlt ebből a NOLT-ból?</translation>
    </message>
    <message id="labelFilesTotal" numerus="yes">
        <source>%n file(s), %1 in total</source>
        <oldsource>%1 files, %2 in total</oldsource>
        <translation>
            <numerusform>%n fájl, összesen %1</numerusform>
        </translation>
    </message>
    <message id="labelLeaveWizardTitle">
        <source>Leave the wizard?</source>
        <translation>Kilép a varázslóból?</translation>
    </message>
    <message id="labelLeaveWizardQuestion">
        <source>The title and files you have added to this NOLT will be lost.</source>
        <translation>Az ehhez a NOLT-hoz megadott cím és fájlok elvesznek.</translation>
    </message>
    <message id="labelLeave">
        <source>Leave</source>
        <translation>Kilépés</translation>
    </message>
    <message id="labelStay">
        <source>Stay</source>
        <translation>Maradok</translation>
    </message>
    <message id="labelNoCreatePermission">
        <source>You do not have permission to create NOLTs. Nothing was created.</source>
        <translation>Nincs jogosultsága NOLT létrehozására. Semmi sem jött létre.</translation>
    </message>
    <message id="labelNoOrganization">
        <source>Your session has no organization, so the NOLT could not be registered. Nothing was created. Sign in again and retry.</source>
        <translation>A munkamenetéhez nem tartozik szervezet, ezért a NOLT nem regisztrálható. Semmi sem jött létre. Jelentkezzen be újra, és próbálja újra.</translation>
    </message>
    <message id="labelOutputBeingWritten">
        <source>Another job is already writing %1. Choose another output file.</source>
        <translation>Egy másik feladat már írja ezt a fájlt: %1. Válasszon másik kimeneti fájlt.</translation>
    </message>
    <message id="labelOutputIsInput">
        <source>%1 is one of the files being sealed. Choose another output file.</source>
        <translation>%1 a lezárandó fájlok egyike. Válasszon másik kimeneti fájlt.</translation>
    </message>
    <message id="labelStepHeader">
        <source>Step %1: %2</source>
        <translation>%1. lépés: %2</translation>
    </message>
    <message id="errorCannotOpenFile">
        <source>Cannot open the file %1: %2</source>
        <translation>Nem nyitható meg a fájl: %1 (%2)</translation>
    </message>
    <message id="errorCannotReadFile">
        <source>Cannot read the file %1: %2</source>
        <translation>Nem olvasható a fájl: %1 (%2)</translation>
    </message>
    <message id="errorCannotWriteFile">
        <source>Cannot write the file %1: %2</source>
        <translation>Nem írható a fájl: %1 (%2)</translation>
    </message>
    <message id="errorCannotCreateFolder">
        <source>Cannot create the folder %1</source>
        <translation>Nem hozható létre a mappa: %1</translation>
    </message>
    <message id="errorNoSuchFile">
        <source>The file %1 does not exist</source>
        <translation>A fájl nem létezik: %1</translation>
    </message>
    <message id="errorNotReadableFile">
        <source>%1 is not a file that can be read</source>
        <translation>Nem olvasható fájl: %1</translation>
    </message>
    <message id="errorNotReadableFolder">
        <source>%1 is not a folder that can be read</source>
        <translation>Nem olvasható mappa: %1</translation>
    </message>
    <message id="errorNoDataFolder">
        <source>There is no folder where the program can keep its data</source>
        <translation>Nincs olyan mappa, ahol a program tárolhatná az adatait</translation>
    </message>
    <message id="errorRecentListDamaged">
        <source>The list of recently opened NOLTs could not be read</source>
        <translation>A legutóbb megnyitott NOLT-ok listája nem olvasható</translation>
    </message>
    <message id="errorNoltHeaderDamaged">
        <source>This file is not a NOLT, or its header is damaged</source>
        <translation>Ez a fájl nem NOLT, vagy a fejléce sérült</translation>
    </message>
    <message id="errorNoltHeaderTooLong">
        <source>The title and details of this NOLT are too long to fit in its header</source>
        <translation>A NOLT címe és adatai túl hosszúak ahhoz, hogy elférjenek a fejlécében</translation>
    </message>
    <message id="errorNoltTruncated">
        <source>The NOLT file is incomplete: it ends before its content does</source>
        <translation>A NOLT-fájl hiányos: véget ér, mielőtt a tartalma befejeződne</translation>
    </message>
    <message id="errorNoltContentDamaged">
        <source>The NOLT file is damaged: a file inside it cannot be decrypted</source>
        <translation>A NOLT-fájl sérült: az egyik benne lévő fájl nem fejthető vissza</translation>
    </message>
    <message id="errorContentDigestMismatch">
        <source>A file inside the NOLT does not match its registered SHA-256: the NOLT is damaged or was changed</source>
        <translation>A NOLT egyik fájlja nem egyezik a nyilvántartott SHA-256 értékével: a NOLT sérült, vagy módosították</translation>
    </message>
    <message id="errorNoltDoesNotMatchRegistered">
        <source>This NOLT file does not match the one previously registered</source>
        <translation>Ez a NOLT-fájl nem egyezik a korábban regisztrálttal</translation>
    </message>
    <message id="errorUnusableKey">
        <source>The server sent a key for this file that cannot be used</source>
        <translation>A szerver ehhez a fájlhoz használhatatlan kulcsot küldött</translation>
    </message>
    <message id="errorEncryptionFailed">
        <source>The encryption or decryption failed</source>
        <translation>A titkosítás vagy a visszafejtés nem sikerült</translation>
    </message>
    <message id="errorDigestFailed">
        <source>The SHA-256 checksum could not be computed</source>
        <translation>Az SHA-256 ellenőrzőösszeg nem számítható ki</translation>
    </message>
    <message id="errorCompressionFailed">
        <source>The data could not be compressed</source>
        <translation>Az adatok nem tömöríthetők</translation>
    </message>
    <message id="errorRandomFailed">
        <source>The system&apos;s secure random source failed</source>
        <translation>A rendszer biztonságos véletlenszám-forrása hibát jelzett</translation>
    </message>
    <message id="errorCertificateFailed">
        <source>The certificate could not be made</source>
        <translation>A tanúsítvány nem készíthető el</translation>
    </message>
    <message id="errorThumbnailFailed">
        <source>No thumbnail could be made of %1</source>
        <translation>Nem készíthető bélyegkép ebből: %1</translation>
    </message>
    <message id="errorCancelled">
        <source>Cancelled</source>
        <translation>Megszakítva</translation>
    </message>
    <message id="errorUnexpected">
        <source>An unexpected error occurred: %1</source>
        <translation>Váratlan hiba történt: %1</translation>
    </message>
    <message id="errorRequestFailed">
        <source>The server could not be reached: %1</source>
        <translation>A szerver nem érhető el: %1</translation>
    </message>
    <message id="errorServerAnswered">
        <source>%1. The server answered with status %2.</source>
        <translation>%1. A szerver a következő állapotkóddal válaszolt: %2.</translation>
    </message>
    <message id="errorServerStatus">
        <source>The server answered with status %1.</source>
        <translation>A szerver a következő állapotkóddal válaszolt: %1.</translation>
    </message>
    <message id="errorUnreadableAnswer">
        <source>The server&apos;s answer could not be read</source>
        <translation>A szerver válasza nem olvasható</translation>
    </message>
    <message id="errorUnreadableToken">
        <source>The sign-in token from the server could not be read</source>
        <translation>A szervertől kapott bejelentkezési token nem olvasható</translation>
    </message>
    <message id="errorDownloadIncomplete">
        <source>The download stopped after %1 of %2</source>
        <translation>A letöltés megszakadt (%1 / %2)</translation>
    </message>
    <message id="errorDownloadFailed">
        <source>The NOLT could not be downloaded: %1</source>
        <translation>A NOLT letöltése nem sikerült: %1</translation>
    </message>
    <message id="errorActionSignIn">
        <source>Could not sign in</source>
        <translation>Nem sikerült bejelentkezni</translation>
    </message>
    <message id="errorActionPasswordReset">
        <source>Could not start the password reset</source>
        <translation>Nem sikerült elindítani a jelszó visszaállítását</translation>
    </message>
    <message id="errorActionLoadUser">
        <source>Could not load the user</source>
        <translation>Nem sikerült betölteni a felhasználót</translation>
    </message>
    <message id="errorActionLoadOrganizations">
        <source>Could not load your organizations</source>
        <translation>Nem sikerült betölteni a szervezeteit</translation>
    </message>
    <message id="errorActionLoadPermissions">
        <source>Could not load your permissions</source>
        <translation>Nem sikerült betölteni a jogosultságait</translation>
    </message>
    <message id="errorActionLoadUsers">
        <source>Could not load the organization&apos;s users</source>
        <translation>Nem sikerült betölteni a szervezet felhasználóit</translation>
    </message>
    <message id="errorActionSaveUser">
        <source>Could not save the user</source>
        <translation>Nem sikerült menteni a felhasználót</translation>
    </message>
    <message id="errorActionLoadOrganizationLicenses">
        <source>Could not load the organization&apos;s licenses</source>
        <translation>Nem sikerült betölteni a szervezet licenceit</translation>
    </message>
    <message id="errorActionRegisterNolt">
        <source>Could not register the NOLT</source>
        <translation>Nem sikerült regisztrálni a NOLT-ot</translation>
    </message>
    <message id="errorActionLoadNolt">
        <source>Could not load the NOLT&apos;s details</source>
        <translation>Nem sikerült betölteni a NOLT adatait</translation>
    </message>
    <message id="errorActionUpdateNolt">
        <source>Could not update the NOLT</source>
        <translation>Nem sikerült frissíteni a NOLT-ot</translation>
    </message>
    <message id="errorActionDeleteNolt">
        <source>Could not delete the NOLT</source>
        <translation>Nem sikerült törölni a NOLT-ot</translation>
    </message>
    <message id="errorActionLoadNolts">
        <source>Could not load the NOLTs</source>
        <translation>Nem sikerült betölteni a NOLT-okat</translation>
    </message>
    <message id="errorActionLoadFiles">
        <source>Could not load the files of the NOLT</source>
        <translation>Nem sikerült betölteni a NOLT fájljait</translation>
    </message>
    <message id="errorActionUpdateFile">
        <source>Could not update a file of the NOLT</source>
        <translation>Nem sikerült frissíteni a NOLT egyik fájlját</translation>
    </message>
    <message id="errorActionLoadKey">
        <source>Could not get the key of the file</source>
        <translation>Nem sikerült lekérni a fájl kulcsát</translation>
    </message>
    <message id="errorActionLoadLicenses">
        <source>Could not load the NOLT&apos;s licenses</source>
        <translation>Nem sikerült betölteni a NOLT licenceit</translation>
    </message>
    <message id="errorActionSetLicenses">
        <source>Could not set the NOLT&apos;s licenses</source>
        <translation>Nem sikerült beállítani a NOLT licenceit</translation>
    </message>
    <message id="errorActionSignLicense">
        <source>Could not sign the license</source>
        <translation>Nem sikerült aláírni a licencet</translation>
    </message>
    <message id="errorActionLoadSharing">
        <source>Could not load whom the NOLT is shared with</source>
        <translation>Nem sikerült betölteni, kikkel van megosztva a NOLT</translation>
    </message>
    <message id="errorActionUpdateSharing">
        <source>Could not change whom the NOLT is shared with</source>
        <translation>Nem sikerült módosítani, kikkel van megosztva a NOLT</translation>
    </message>
    <message id="errorActionLoadEvents">
        <source>Could not load the events</source>
        <translation>Nem sikerült betölteni az eseményeket</translation>
    </message>
    <message id="errorActionSendFeedback">
        <source>Could not send the feedback</source>
        <translation>Nem sikerült elküldeni a visszajelzést</translation>
    </message>
    <message id="errorActionStartUpload">
        <source>Could not start the upload</source>
        <translation>Nem sikerült elindítani a feltöltést</translation>
    </message>
    <message id="errorActionUpload">
        <source>Could not upload the NOLT file</source>
        <translation>Nem sikerült feltölteni a NOLT-fájlt</translation>
    </message>
    <message id="errorActionRegisterUpload">
        <source>Could not register the uploaded NOLT file</source>
        <translation>Nem sikerült regisztrálni a feltöltött NOLT-fájlt</translation>
    </message>
    <message id="errorActionStartDownload">
        <source>Could not start the download</source>
        <translation>Nem sikerült elindítani a letöltést</translation>
    </message>
    <message id="errorActionDownload">
        <source>Could not download the NOLT</source>
        <translation>Nem sikerült letölteni a NOLT-ot</translation>
    </message>
    <message id="labelAnd">
        <source>and</source>
        <translation>és</translation>
    </message>
    <message id="labelconfirmDeleteTitle">
        <source>Confirmation</source>
        <translation>Megerősítés</translation>
    </message>
    <message id="labelFeedbackRateYourExperience">
        <source>How did we do? Rate your experience</source>
        <translation>Hogyan teljesítettünk? Értékelje a tapasztalatait</translation>
    </message>
    <message id="labelFeedbackYourThoughts">
        <source>We would love to hear your thoughts</source>
        <translation>Kíváncsiak vagyunk a véleményére</translation>
    </message>
    <message id="labelGiveUsYourOpinion">
        <source>Let us know how we&apos;re doing. Your opinion makes a difference</source>
        <translation>Mondja el, hogyan teljesítünk. Az Ön véleménye számít</translation>
    </message>
    <message id="labelSignLicense">
        <source>Sign</source>
        <translation>Aláírás</translation>
    </message>
    <message id="labelSize">
        <source>Size</source>
        <translation>Méret</translation>
    </message>
    <message id="labelErrorWithText">
        <source>Error: %1</source>
        <translation>Hiba: %1</translation>
    </message>
    <message id="errorNotEnoughSpace">
        <source>There is not enough free space in %1. Nothing was saved.</source>
        <translation>Nincs elég szabad hely itt: %1. Semmi sem lett mentve.</translation>
    </message>
    <message id="errorChallengeTooLong">
        <source>The server asked for more sign-in work than this program does. Ask your administrator to check the server.</source>
        <translation>A szerver több bejelentkezési munkát kért, mint amennyit ez a program elvégez. Kérje meg a rendszergazdát, hogy ellenőrizze a szervert.</translation>
    </message>
    <message id="errorTooManyEvents">
        <source>This NOLT has more than %1 events. Reading stopped there.</source>
        <translation>Ennek a NOLT-nak több mint %1 eseménye van. Az olvasás itt leállt.</translation>
    </message>
    <message id="errorEventsRepeated">
        <source>The server kept sending events it had already sent. Reading stopped.</source>
        <translation>A szerver újra és újra a már elküldött eseményeket küldte. Az olvasás leállt.</translation>
    </message>
    <message id="errorAnswerTooLarge">
        <source>The server&apos;s answer is too large to be read.</source>
        <translation>A szerver válasza túl nagy ahhoz, hogy beolvassuk.</translation>
    </message>
    <message id="labelPermissionCreateNolt">
        <source>Create NOLTs</source>
        <translation>NOLT-ok létrehozása</translation>
    </message>
    <message id="labelPermissionListOrgNolts">
        <source>See the organisation&apos;s NOLTs</source>
        <translation>A szervezet NOLT-jainak megtekintése</translation>
    </message>
    <message id="labelPermissionManageUsers">
        <source>Manage users</source>
        <translation>Felhasználók kezelése</translation>
    </message>
    <message id="labelImageViewer">
        <source>Image Viewer</source>
        <translation>Képmegjelenítő</translation>
    </message>
    <message id="labelTextViewer">
        <source>Text Viewer</source>
        <translation>Szövegmegjelenítő</translation>
    </message>
    <message id="labelDetailNoltId">
        <source>NOLT ID</source>
        <translation>NOLT-azonosító</translation>
    </message>
    <message id="labelDetailTimestamp">
        <source>Timestamp</source>
        <translation>Időpont</translation>
    </message>
    <message id="labelDetailUser">
        <source>User</source>
        <translation>Felhasználó</translation>
    </message>
    <message id="labelDetailLocation">
        <source>Location</source>
        <translation>Hely</translation>
    </message>
    <message id="labelDetailEventTypeAndResult">
        <source>Event Type &amp; Result</source>
        <translation>Esemény típusa és eredménye</translation>
    </message>
    <message id="labelDetailFileType">
        <source>File Type</source>
        <translation>Fájltípus</translation>
    </message>
    <message id="labelNoTitle">
        <source>No Title</source>
        <translation>Nincs cím</translation>
    </message>
    <message id="errorLeadsOutsideFolder">
        <source>%1 leads outside the folder %2; nothing is written there</source>
        <translation>%1 kivezet a(z) %2 mappából; oda semmi sem íródik</translation>
    </message>
    <message id="labelJobShowInFolder">
        <source>Show in folder</source>
        <translation>Megjelenítés a mappában</translation>
    </message>
    <message id="labelJobPhaseChecking">
        <source>Checking the file</source>
        <translation>A fájl ellenőrzése</translation>
    </message>
    <message id="labelJobPhaseSealing">
        <source>Sealing</source>
        <translation>Lezárás</translation>
    </message>
    <message id="labelJobPhaseRegistering">
        <source>Registering</source>
        <translation>Regisztrálás</translation>
    </message>
    <message id="labelJobPhaseUploading">
        <source>Uploading</source>
        <translation>Feltöltés</translation>
    </message>
    <message id="labelJobPhaseDownloading">
        <source>Downloading</source>
        <translation>Letöltés</translation>
    </message>
    <message id="labelJobPhaseExtracting">
        <source>Extracting</source>
        <translation>Kibontás</translation>
    </message>
    <message id="labelJobFiles">
        <source>Files: %1 of %2</source>
        <translation>Fájlok: %1 / %2</translation>
    </message>
    <message id="labelJobBytesOf">
        <source>%1 of %2</source>
        <translation>%1 / %2</translation>
    </message>
    <message id="labelJobTimeLeft">
        <source>%1 left</source>
        <translation>még %1</translation>
    </message>
    <message id="labelJobSkipped">
        <source>Skipped, extraction not permitted: %1</source>
        <translation>Kihagyva, a kibontás nem engedélyezett: %1</translation>
    </message>
    <message id="labelFirstRunTitle">
        <source>Start here</source>
        <translation>Kezdje itt</translation>
    </message>
    <message id="labelFirstRunOpen">
        <source>Open a NOLT that someone shared with you. The NOLTs shared with you are listed under %1, where you can download them.</source>
        <translation>Nyisson meg egy Önnel megosztott NOLT-ot. Az Önnel megosztott NOLT-ok a(z) %1 oldalon vannak, ahonnan letöltheti őket.</translation>
    </message>
    <message id="labelFirstRunCreate">
        <source>Seal your own files into a NOLT, share it under licences and follow on a map where it is opened.</source>
        <translation>Zárja saját fájljait egy NOLT-ba, ossza meg licencekkel, és kövesse térképen, hol nyitják meg.</translation>
    </message>
    <message id="labelDropNoltHere">
        <source>Drop a NOLT file here to open it</source>
        <translation>Húzzon ide egy NOLT-fájlt a megnyitásához</translation>
    </message>
    <message id="labelRecentMissing">
        <source>Not found on this computer</source>
        <translation>Nem található ezen a számítógépen</translation>
    </message>
    <message id="labelRemoveFromList">
        <source>Remove from list</source>
        <translation>Eltávolítás a listából</translation>
    </message>
    <message id="labelNoNoltOpen">
        <source>No NOLT is open.</source>
        <translation>Nincs megnyitott NOLT.</translation>
    </message>
    <message id="labelOpenErrorEmpty">
        <source>The file is empty.</source>
        <translation>A fájl üres.</translation>
    </message>
    <message id="labelOpenErrorNotNolt">
        <source>This file is not a NOLT: its header cannot be read.</source>
        <translation>Ez a fájl nem NOLT: a fejléce nem olvasható.</translation>
    </message>
    <message id="labelOpenErrorIncomplete">
        <source>The NOLT file is incomplete: %1 of %2 bytes.</source>
        <translation>A NOLT-fájl hiányos: %2 bájtból %1.</translation>
    </message>
    <message id="labelViewAsList">
        <source>List</source>
        <translation>Lista</translation>
    </message>
    <message id="labelViewAsCards">
        <source>Cards</source>
        <translation>Kártyák</translation>
    </message>
    <message id="labelFolder">
        <source>Folder</source>
        <translation>Mappa</translation>
    </message>
    <message id="labelExtractSelected">
        <source>Extract selected</source>
        <translation>Kijelöltek kibontása</translation>
    </message>
    <message id="labelExtractAll">
        <source>Extract all</source>
        <translation>Összes kibontása</translation>
    </message>
    <message id="labelChooseExtractFolder">
        <source>Choose a folder to extract into</source>
        <translation>Válassza ki a kibontás mappáját</translation>
    </message>
    <message id="labelExtractionStarted">
        <source>Extraction started. We will notify you when it is done</source>
        <translation>A kibontás elindult. Értesítjük, amint elkészült</translation>
    </message>
</context>
</TS>
