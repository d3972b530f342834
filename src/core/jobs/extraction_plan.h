#pragma once

#include "models/file_model.h"

#include <QList>
#include <QString>
#include <QStringList>

// Where each of several contained files goes when they are extracted together into one folder:
// below the folder, under its folder path inside the Nolt. Names come from the server and are
// reduced to plain names part by part ("..", separators and characters no file system takes
// are dropped), so every target stays inside the folder. A target that is already taken, on
// disk or by an earlier file of the same extraction, gets a name of its own ("name(1).ext"), so
// nothing that exists is written over. Files whose extraction is not permitted are left out
// unless the user may extract everything (the Nolt's creator).
struct ExtractionPlan {
    struct Entry {
        FileModel file;
        QString target; // absolute path of the file to write
    };
    QList<Entry> entries;
    // Paths inside the Nolt ("/folder/name") of the files left out.
    QStringList skipped;
    qint64 totalBytes = 0; // encrypted bytes of the entries

    static ExtractionPlan make(const QList<FileModel> &files, const QString &folder,
                               bool mayExtractAll);
    // "/folder/name" of a contained file.
    static QString insidePath(const FileModel &file);
    // The target of one file below `root` (absolute, cleaned), before names are made unique.
    static QString targetBelow(const QString &root, const FileModel &file);
};
