#pragma once

#include "models/file_model.h"

#include <QList>
#include <QString>

class CreateNoltDataProvider;

// Starts the creation job of what the creation state holds (not waited for) and answers the new
// Nolt's id: the organisation id, ".", and a fresh identifier.
QString handOverCreation(CreateNoltDataProvider &state, const QString &orgId,
                         const QString &outputPath, bool upload);

// Why the output file cannot be written now (empty when it can): a running sealing job writes
// it, or it is one of the files to be sealed.
QString outputRefusal(const QString &outputPath, const QList<FileModel> &files);
