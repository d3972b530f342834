#pragma once

#include "format/nolt_header.h"

#include <QCoroTask>

class NoltInspector {
public:
    // Reads and parses the header block of a Nolt file. Every failure is raised as
    // one GeneralError "Error reading NOLT header file: " + the underlying error.
    static QCoro::Task<NoltFileHeader> fromFile(QString path);
    static NoltFileHeader readHeader(const QString &path);
};
