#pragma once

#include "format/nolt_sealer.h"
#include "models/file_model.h"

#include <QList>
#include <QString>
#include <QStringList>

// Everything a sealing job needs: what the creation wizard (or the command line) gathered.
struct SealRequest {
    // The first part of the job's name ("NOLT - Create & Upload").
    QString label;
    // The organisation id, ".", and a fresh 32-digit identifier.
    QString noltId;
    QString noltName;
    QString description;
    bool isNamePublic = false;
    bool isDescriptionPublic = false;
    QList<FileModel> files;
    // Lower-cased e-mail addresses of the people it is shared with.
    QStringList people;
    bool sendInvites = false;
    // Ids of the optional licences to add (the organisation's required ones come by themselves).
    QStringList licensesToAdd;
    QString outputFile;
    // Upload the sealed file to the object store once it is registered.
    bool upload = false;
};

// What the sealer reads of a request, with the session's server address, organisation and user.
NoltSealer::Input sealerInput(const SealRequest &request, const QString &serverName,
                              const QString &orgId, const QString &userId);
