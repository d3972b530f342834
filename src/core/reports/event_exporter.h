#pragma once

#include "models/event_model.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

// The written forms of a Nolt's events, shared by the command line and the
// activity map so that both write the same bytes. Outcome texts are always
// English. Every form ends with a newline.
class EventExporter {
public:
    // A JSON array of the event records.
    static QByteArray toJson(const QList<EventModel> &events);
    // A GeoJSON FeatureCollection of points with type, outcome, user, time and message.
    static QByteArray toGeoJson(const QList<EventModel> &events);
    // CSV with the header "time,type,outcome,user,object_id,latitude,longitude,message".
    // Cells are exact; with `guardFormulas`, a cell that starts with "=", "+", "-",
    // "@", a tab or a carriage return is prefixed with an apostrophe so that a
    // spreadsheet never runs it as a formula.
    static QByteArray toCsv(const QList<EventModel> &events, bool guardFormulas);
    // The columns of the command line's table.
    static QStringList tableHeader();
    static QList<QStringList> tableRows(const QList<EventModel> &events);

    // Writes bytes to a file atomically: the old file stays whole until the new
    // one is complete. Fails with FileSystemError.
    static void writeFile(const QString &path, const QByteArray &bytes);
};
