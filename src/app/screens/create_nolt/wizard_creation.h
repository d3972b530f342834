#pragma once

#include "models/file_model.h"

#include <QCoroTask>
#include <QList>
#include <QString>

class CreateNoltDataProvider;
class QWidget;

// Starts the creation job of what the creation state holds (not waited for) and answers the new
// Nolt's id: the organisation id, ".", and a fresh identifier.
QString handOverCreation(CreateNoltDataProvider &state, const QString &orgId,
                         const QString &outputPath, bool upload);

// Why the output file cannot be written now (empty when it can): a running sealing job writes
// it, or it is one of the files to be sealed.
QString outputRefusal(const QString &outputPath, const QList<FileModel> &files);

// The feedback request after a creation, over `screen`; completes when it has closed, the
// creation state reset.
QCoro::Task<> showCreationFeedback(QWidget *screen, CreateNoltDataProvider &state, QString noltId);
