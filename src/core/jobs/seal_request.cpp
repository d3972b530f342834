/*
 * Copies a sealing request into the sealer's input together with the server name, organisation id
 * and user id that the caller fetched; the sealing job passes an empty string for an id it did not
 * get.
 */
#include "jobs/seal_request.h"

NoltSealer::Input sealerInput(const SealRequest &request, const QString &serverName,
                              const QString &orgId, const QString &userId) {
    NoltSealer::Input input;
    input.serverName = serverName;
    input.orgId = orgId;
    input.userId = userId;
    input.noltId = request.noltId;
    input.noltName = request.noltName;
    input.description = request.description;
    input.isNamePublic = request.isNamePublic;
    input.isDescriptionPublic = request.isDescriptionPublic;
    // The label, invite flag and licence list stay behind; they matter only to the job's later
    // steps.
    input.files = request.files;
    input.people = request.people;
    input.outputFile = request.outputFile;
    // An upload reads the whole Nolt next: it stays in the page cache.
    input.keepOutputCached = request.upload;
    return input;
}
