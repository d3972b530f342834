#include "l10n/error_texts.h"

#include "presentation/format_bytes.h"

// Each text carries its English once, as the "//%" line above its id (see s.cpp). Ids that S
// also reads (labelFileCorrupted, …) take their English from there.

namespace {

UserText text(const char *id, std::vector<UserText> arguments = {}) {
    return UserText::message(id, std::move(arguments));
}

} // namespace

UserText ErrorTexts::cannotOpenFile(const QString &path, const QString &reason) {
    //% "Cannot open the file %1: %2"
    return text(QT_TRID_NOOP("errorCannotOpenFile"), {path, reason});
}

UserText ErrorTexts::cannotReadFile(const QString &path, const QString &reason) {
    //% "Cannot read the file %1: %2"
    return text(QT_TRID_NOOP("errorCannotReadFile"), {path, reason});
}

UserText ErrorTexts::cannotWriteFile(const QString &path, const QString &reason) {
    //% "Cannot write the file %1: %2"
    return text(QT_TRID_NOOP("errorCannotWriteFile"), {path, reason});
}

UserText ErrorTexts::cannotCreateFolder(const QString &path) {
    //% "Cannot create the folder %1"
    return text(QT_TRID_NOOP("errorCannotCreateFolder"), {path});
}

UserText ErrorTexts::leadsOutsideFolder(const QString &path, const QString &chosen) {
    //% "%1 leads outside the folder %2; nothing is written there"
    return text(QT_TRID_NOOP("errorLeadsOutsideFolder"), {path, chosen});
}

UserText ErrorTexts::noSuchFile(const QString &path) {
    //% "The file %1 does not exist"
    return text(QT_TRID_NOOP("errorNoSuchFile"), {path});
}

UserText ErrorTexts::notReadableFile(const QString &path) {
    //% "%1 is not a file that can be read"
    return text(QT_TRID_NOOP("errorNotReadableFile"), {path});
}

UserText ErrorTexts::notReadableFolder(const QString &path) {
    //% "%1 is not a folder that can be read"
    return text(QT_TRID_NOOP("errorNotReadableFolder"), {path});
}

UserText ErrorTexts::noDataFolder() {
    //% "There is no folder where the program can keep its data"
    return text(QT_TRID_NOOP("errorNoDataFolder"));
}

UserText ErrorTexts::recentListDamaged() {
    //% "The list of recently opened NOLTs could not be read"
    return text(QT_TRID_NOOP("errorRecentListDamaged"));
}

UserText ErrorTexts::noltHeaderDamaged() {
    //% "This file is not a NOLT, or its header is damaged"
    return text(QT_TRID_NOOP("errorNoltHeaderDamaged"));
}

UserText ErrorTexts::noltHeaderTooLong() {
    //% "The title and details of this NOLT are too long to fit in its header"
    return text(QT_TRID_NOOP("errorNoltHeaderTooLong"));
}

UserText ErrorTexts::noltTruncated() {
    //% "The NOLT file is incomplete: it ends before its content does"
    return text(QT_TRID_NOOP("errorNoltTruncated"));
}

UserText ErrorTexts::noltContentDamaged() {
    //% "The NOLT file is damaged: a file inside it cannot be decrypted"
    return text(QT_TRID_NOOP("errorNoltContentDamaged"));
}

UserText ErrorTexts::contentDigestMismatch() {
    //% "A file inside the NOLT does not match its registered SHA-256: the NOLT is damaged or "
    //% "was changed"
    return text(QT_TRID_NOOP("errorContentDigestMismatch"));
}

UserText ErrorTexts::noltDoesNotMatchRegistered() {
    //% "This NOLT file does not match the one previously registered"
    return text(QT_TRID_NOOP("errorNoltDoesNotMatchRegistered"));
}

UserText ErrorTexts::fileCorrupted() {
    return text(QT_TRID_NOOP("labelFileCorrupted"));
}

UserText ErrorTexts::outputIsInput(const QString &path) {
    return text(QT_TRID_NOOP("labelOutputIsInput"), {path});
}

UserText ErrorTexts::unusableKey() {
    //% "The server sent a key for this file that cannot be used"
    return text(QT_TRID_NOOP("errorUnusableKey"));
}

UserText ErrorTexts::encryptionFailed() {
    //% "The encryption or decryption failed"
    return text(QT_TRID_NOOP("errorEncryptionFailed"));
}

UserText ErrorTexts::digestFailed() {
    //% "The SHA-256 checksum could not be computed"
    return text(QT_TRID_NOOP("errorDigestFailed"));
}

UserText ErrorTexts::compressionFailed() {
    //% "The data could not be compressed"
    return text(QT_TRID_NOOP("errorCompressionFailed"));
}

UserText ErrorTexts::randomFailed() {
    //% "The system's secure random source failed"
    return text(QT_TRID_NOOP("errorRandomFailed"));
}

UserText ErrorTexts::certificateFailed() {
    //% "The certificate could not be made"
    return text(QT_TRID_NOOP("errorCertificateFailed"));
}

UserText ErrorTexts::thumbnailFailed(const QString &fileName) {
    //% "No thumbnail could be made of %1"
    return text(QT_TRID_NOOP("errorThumbnailFailed"), {fileName});
}

UserText ErrorTexts::cancelled() {
    //% "Cancelled"
    return text(QT_TRID_NOOP("errorCancelled"));
}

UserText ErrorTexts::unexpected(const QString &detail) {
    //% "An unexpected error occurred: %1"
    return text(QT_TRID_NOOP("errorUnexpected"), {detail});
}

UserText ErrorTexts::generic() {
    return text(QT_TRID_NOOP("labelErrorGeneric"));
}

UserText ErrorTexts::requestFailed(const QString &reason) {
    //% "The server could not be reached: %1"
    return text(QT_TRID_NOOP("errorRequestFailed"), {reason});
}

UserText ErrorTexts::serverAnswered(const UserText &action, int statusCode) {
    //% "%1. The server answered with status %2."
    return text(QT_TRID_NOOP("errorServerAnswered"), {action, QString::number(statusCode)});
}

UserText ErrorTexts::serverStatus(int statusCode) {
    //% "The server answered with status %1."
    return text(QT_TRID_NOOP("errorServerStatus"), {QString::number(statusCode)});
}

UserText ErrorTexts::unreadableAnswer() {
    //% "The server's answer could not be read"
    return text(QT_TRID_NOOP("errorUnreadableAnswer"));
}

UserText ErrorTexts::unreadableToken() {
    //% "The sign-in token from the server could not be read"
    return text(QT_TRID_NOOP("errorUnreadableToken"));
}

UserText ErrorTexts::downloadIncomplete(qint64 received, qint64 total) {
    //% "The download stopped after %1 of %2"
    return text(QT_TRID_NOOP("errorDownloadIncomplete"),
                {formatBytes(received), formatBytes(total)});
}

UserText ErrorTexts::downloadFailed(const UserText &reason) {
    //% "The NOLT could not be downloaded: %1"
    return text(QT_TRID_NOOP("errorDownloadFailed"), {reason});
}

UserText ErrorTexts::serverMismatch() {
    return text(QT_TRID_NOOP("labelErrorNoltServerMismatch"));
}

UserText ErrorTexts::usersNotReloaded() {
    return text(QT_TRID_NOOP("labelUserSavedListNotReloaded"));
}

UserText ErrorTexts::actionSignIn() {
    //% "Could not sign in"
    return text(QT_TRID_NOOP("errorActionSignIn"));
}

UserText ErrorTexts::actionPasswordReset() {
    //% "Could not start the password reset"
    return text(QT_TRID_NOOP("errorActionPasswordReset"));
}

UserText ErrorTexts::actionLoadUser() {
    //% "Could not load the user"
    return text(QT_TRID_NOOP("errorActionLoadUser"));
}

UserText ErrorTexts::actionLoadOrganizations() {
    //% "Could not load your organizations"
    return text(QT_TRID_NOOP("errorActionLoadOrganizations"));
}

UserText ErrorTexts::actionLoadPermissions() {
    //% "Could not load your permissions"
    return text(QT_TRID_NOOP("errorActionLoadPermissions"));
}

UserText ErrorTexts::actionLoadUsers() {
    //% "Could not load the organization's users"
    return text(QT_TRID_NOOP("errorActionLoadUsers"));
}

UserText ErrorTexts::actionSaveUser() {
    //% "Could not save the user"
    return text(QT_TRID_NOOP("errorActionSaveUser"));
}

UserText ErrorTexts::actionLoadOrganizationLicenses() {
    //% "Could not load the organization's licenses"
    return text(QT_TRID_NOOP("errorActionLoadOrganizationLicenses"));
}

UserText ErrorTexts::actionRegisterNolt() {
    //% "Could not register the NOLT"
    return text(QT_TRID_NOOP("errorActionRegisterNolt"));
}

UserText ErrorTexts::actionLoadNolt() {
    //% "Could not load the NOLT's details"
    return text(QT_TRID_NOOP("errorActionLoadNolt"));
}

UserText ErrorTexts::actionUpdateNolt() {
    //% "Could not update the NOLT"
    return text(QT_TRID_NOOP("errorActionUpdateNolt"));
}

UserText ErrorTexts::actionDeleteNolt() {
    //% "Could not delete the NOLT"
    return text(QT_TRID_NOOP("errorActionDeleteNolt"));
}

UserText ErrorTexts::actionLoadNolts() {
    //% "Could not load the NOLTs"
    return text(QT_TRID_NOOP("errorActionLoadNolts"));
}

UserText ErrorTexts::actionLoadFiles() {
    //% "Could not load the files of the NOLT"
    return text(QT_TRID_NOOP("errorActionLoadFiles"));
}

UserText ErrorTexts::actionUpdateFile() {
    //% "Could not update a file of the NOLT"
    return text(QT_TRID_NOOP("errorActionUpdateFile"));
}

UserText ErrorTexts::actionLoadKey() {
    //% "Could not get the key of the file"
    return text(QT_TRID_NOOP("errorActionLoadKey"));
}

UserText ErrorTexts::actionLoadLicenses() {
    //% "Could not load the NOLT's licenses"
    return text(QT_TRID_NOOP("errorActionLoadLicenses"));
}

UserText ErrorTexts::actionSetLicenses() {
    //% "Could not set the NOLT's licenses"
    return text(QT_TRID_NOOP("errorActionSetLicenses"));
}

UserText ErrorTexts::actionSignLicense() {
    //% "Could not sign the license"
    return text(QT_TRID_NOOP("errorActionSignLicense"));
}

UserText ErrorTexts::actionLoadSharing() {
    //% "Could not load whom the NOLT is shared with"
    return text(QT_TRID_NOOP("errorActionLoadSharing"));
}

UserText ErrorTexts::actionUpdateSharing() {
    //% "Could not change whom the NOLT is shared with"
    return text(QT_TRID_NOOP("errorActionUpdateSharing"));
}

UserText ErrorTexts::actionLoadEvents() {
    //% "Could not load the events"
    return text(QT_TRID_NOOP("errorActionLoadEvents"));
}

UserText ErrorTexts::actionSendFeedback() {
    //% "Could not send the feedback"
    return text(QT_TRID_NOOP("errorActionSendFeedback"));
}

UserText ErrorTexts::actionStartUpload() {
    //% "Could not start the upload"
    return text(QT_TRID_NOOP("errorActionStartUpload"));
}

UserText ErrorTexts::actionUpload() {
    //% "Could not upload the NOLT file"
    return text(QT_TRID_NOOP("errorActionUpload"));
}

UserText ErrorTexts::actionRegisterUpload() {
    //% "Could not register the uploaded NOLT file"
    return text(QT_TRID_NOOP("errorActionRegisterUpload"));
}

UserText ErrorTexts::actionStartDownload() {
    //% "Could not start the download"
    return text(QT_TRID_NOOP("errorActionStartDownload"));
}

UserText ErrorTexts::actionDownload() {
    //% "Could not download the NOLT"
    return text(QT_TRID_NOOP("errorActionDownload"));
}

UserText ErrorTexts::notEnoughSpace(const QString &folder) {
    //% "There is not enough free space in %1. Nothing was saved."
    return text(QT_TRID_NOOP("errorNotEnoughSpace"), {folder});
}

UserText ErrorTexts::challengeTooLong() {
    //% "The server asked for more sign-in work than this program does. "
    //% "Ask your administrator to check the server."
    return text(QT_TRID_NOOP("errorChallengeTooLong"));
}

UserText ErrorTexts::tooManyEvents(qint64 limit) {
    //% "This NOLT has more than %1 events. Reading stopped there."
    return text(QT_TRID_NOOP("errorTooManyEvents"), {QString::number(limit)});
}

UserText ErrorTexts::eventsRepeated() {
    //% "The server kept sending events it had already sent. Reading stopped."
    return text(QT_TRID_NOOP("errorEventsRepeated"));
}

UserText ErrorTexts::answerTooLarge() {
    //% "The server's answer is too large to be read."
    return text(QT_TRID_NOOP("errorAnswerTooLarge"));
}
