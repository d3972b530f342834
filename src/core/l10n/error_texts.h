#pragma once

#include "l10n/user_text.h"

#include <QString>

// The catalogue's texts for failures, as the user reads them. An error carries one beside its
// English text form (what(), which logs and the command line keep); each is a UserText, put into
// words in the language in force when it is shown. Add them as the accessors of S are added.
class ErrorTexts {
public:
    // Files and folders. `reason` is the system's own words.
    static UserText cannotOpenFile(const QString &path, const QString &reason);
    static UserText cannotReadFile(const QString &path, const QString &reason);
    static UserText cannotWriteFile(const QString &path, const QString &reason);
    static UserText cannotCreateFolder(const QString &path);
    // A folder that a link leads out of the one chosen to write into.
    static UserText leadsOutsideFolder(const QString &path, const QString &chosen);
    static UserText noSuchFile(const QString &path);
    static UserText notReadableFile(const QString &path);
    static UserText notReadableFolder(const QString &path);
    static UserText noDataFolder();
    static UserText recentListDamaged();

    // A Nolt file and its content.
    static UserText noltHeaderDamaged();
    static UserText noltHeaderTooLong();
    static UserText noltTruncated();
    static UserText noltContentDamaged();
    static UserText contentDigestMismatch();
    static UserText noltDoesNotMatchRegistered();
    static UserText fileCorrupted();
    static UserText outputIsInput(const QString &path);
    static UserText unusableKey();
    static UserText notEnoughSpace(const QString &folder);

    // Work the program does itself; seen only when the system fails it.
    static UserText encryptionFailed();
    static UserText digestFailed();
    static UserText compressionFailed();
    static UserText randomFailed();
    static UserText certificateFailed();
    static UserText thumbnailFailed(const QString &fileName);
    static UserText cancelled();
    // Anything else; `detail` is the error's English text form.
    static UserText unexpected(const QString &detail);
    static UserText generic();

    // The server and the network.
    static UserText requestFailed(const QString &reason);
    static UserText serverAnswered(const UserText &action, int statusCode);
    static UserText serverStatus(int statusCode);
    static UserText unreadableAnswer();
    // A server that asks more than the program accepts.
    static UserText challengeTooLong();
    static UserText tooManyEvents(qint64 limit);
    static UserText eventsRepeated();
    static UserText answerTooLarge();
    static UserText unreadableToken();
    static UserText downloadIncomplete(qint64 received, qint64 total);
    static UserText downloadFailed(const UserText &reason);
    static UserText serverMismatch();
    static UserText usersNotReloaded();

    // What a server request was for, as the first sentence of serverAnswered().
    static UserText actionSignIn();
    static UserText actionPasswordReset();
    static UserText actionLoadUser();
    static UserText actionLoadOrganizations();
    static UserText actionLoadPermissions();
    static UserText actionLoadUsers();
    static UserText actionSaveUser();
    static UserText actionLoadOrganizationLicenses();
    static UserText actionRegisterNolt();
    static UserText actionLoadNolt();
    static UserText actionUpdateNolt();
    static UserText actionDeleteNolt();
    static UserText actionLoadNolts();
    static UserText actionLoadFiles();
    static UserText actionUpdateFile();
    static UserText actionLoadKey();
    static UserText actionLoadLicenses();
    static UserText actionSetLicenses();
    static UserText actionSignLicense();
    static UserText actionLoadSharing();
    static UserText actionUpdateSharing();
    static UserText actionLoadEvents();
    static UserText actionSendFeedback();
    static UserText actionStartUpload();
    static UserText actionUpload();
    static UserText actionRegisterUpload();
    static UserText actionStartDownload();
    static UserText actionDownload();
};
