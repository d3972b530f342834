/*
 * Turns a list of events into export bytes in JSON, GeoJSON or CSV form, builds the header and
 * rows of a text table, and writes bytes to disk through an atomic file write. JSON output is
 * assembled from pieces that are already serialized: jsonArrayText joins records, and addRaw
 * embeds nested objects as written text. Every form takes its outcome labels from one static
 * English label set, whatever the current language.
 */
#include "reports/event_exporter.h"

#include "models/ordered_json.h"
#include "platform/atomic_file_write.h"
#include "presentation/event_label_texts.h"

#include <QJsonArray>

namespace {

QString text(const std::optional<QString> &value) {
    // A missing value becomes an empty cell, so CSV and table output cannot tell a missing value
    // from an empty one.
    return value.value_or(QString());
}

QJsonValue nullable(const std::optional<QString> &value) {
    // A missing value becomes JSON null instead of an empty string.
    return value ? QJsonValue(*value) : QJsonValue();
}

QString outcome(NoltEventSeverity severity) {
    // Built on first use and shared by every later export call.
    static const EnglishEventLabelTexts english;
    switch (severity) {
    case NoltEventSeverity::Information:
        return english.labelAccessSuccessful();
    case NoltEventSeverity::Warning:
        return english.labelDenialSuccessful();
    case NoltEventSeverity::Error:
    case NoltEventSeverity::Critical:
        break;
    }
    // Error, Critical and any severity the switch does not list all share the unclassified label.
    return english.labelUnclassified();
}

QString csvField(const QString &value, bool guardFormulas) {
    QString cell = value;
    // The apostrophe is added before quoting, so it ends up inside the quotes: a guarded -1,2
    // becomes '-1,2 and is then quoted because of its comma.
    if (guardFormulas && !cell.isEmpty()) {
        const QChar first = cell.front();
        if (first == QLatin1Char('=') || first == QLatin1Char('+') || first == QLatin1Char('-') ||
            first == QLatin1Char('@') || first == QLatin1Char('\t') || first == QLatin1Char('\r'))
            cell.prepend(QLatin1Char('\''));
    }
    if (!cell.contains(QLatin1Char(',')) && !cell.contains(QLatin1Char('"')) &&
        !cell.contains(QLatin1Char('\n')) && !cell.contains(QLatin1Char('\r')))
        return cell;
    // Embedded quotes are doubled and the whole cell is wrapped, so say "hi", bob becomes "say
    // ""hi"", bob".
    cell.replace(QLatin1Char('"'), QStringLiteral("\"\""));
    return QLatin1Char('"') + cell + QLatin1Char('"');
}

} // namespace

QByteArray EventExporter::toJson(const QList<EventModel> &events) {
    QList<QByteArray> items;
    items.reserve(events.size());
    for (const EventModel &event : events)
        items.append(event.toJson());
    return jsonArrayText(items) + '\n';
}

QByteArray EventExporter::toGeoJson(const QList<EventModel> &events) {
    QList<QByteArray> features;
    features.reserve(events.size());
    for (const EventModel &event : events) {
        OrderedJsonObject geometry;
        geometry.add(QStringLiteral("type"), QStringLiteral("Point"))
            .add(QStringLiteral("coordinates"),
                 QJsonArray{event.location.longitude, event.location.latitude});
        OrderedJsonObject properties;
        properties.add(QStringLiteral("type"), noltEventTypeName(event.eventType))
            .add(QStringLiteral("outcome"), outcome(event.severity))
            .add(QStringLiteral("user"), nullable(event.userId))
            .add(QStringLiteral("time"), nullable(event.timestamp))
            .add(QStringLiteral("message"), nullable(event.message));
        OrderedJsonObject feature;
        feature.add(QStringLiteral("type"), QStringLiteral("Feature"))
            .addRaw(QStringLiteral("geometry"), geometry.toJson())
            .addRaw(QStringLiteral("properties"), properties.toJson());
        features.append(feature.toJson());
    }
    OrderedJsonObject collection;
    collection.add(QStringLiteral("type"), QStringLiteral("FeatureCollection"))
        .addRaw(QStringLiteral("features"), jsonArrayText(features));
    return collection.toJson() + '\n';
}

QByteArray EventExporter::toCsv(const QList<EventModel> &events, bool guardFormulas) {
    // The header is written even when the list is empty, so no events gives a single line.
    QByteArray out = "time,type,outcome,user,object_id,latitude,longitude,message\n";
    for (const EventModel &event : events) {
        // The order of this array must match the header; kLatitude and kLongitude below are
        // positions in it. The 'g', 10 format keeps ten significant digits, so -0.1278 is written
        // as -0.1278.
        const QString fields[] = {text(event.timestamp),
                                  noltEventTypeName(event.eventType),
                                  outcome(event.severity),
                                  text(event.userId),
                                  text(event.objectId),
                                  QString::number(event.location.latitude, 'g', 10),
                                  QString::number(event.location.longitude, 'g', 10),
                                  text(event.message)};
        // The coordinates are numbers this program wrote, never formulas: a negative one
        // stays a number in a spreadsheet.
        constexpr int kLatitude = 5;
        constexpr int kLongitude = 6;
        QStringList quoted;
        for (int i = 0; i < int(std::size(fields)); ++i)
            quoted.append(csvField(fields[i], guardFormulas && i != kLatitude && i != kLongitude));
        // The cells are joined as text first and the whole row is then encoded as UTF-8.
        out += quoted.join(QLatin1Char(',')).toUtf8() + '\n';
    }
    return out;
}

QStringList EventExporter::tableHeader() {
    return {QStringLiteral("TIME"), QStringLiteral("TYPE"), QStringLiteral("OUTCOME"),
            QStringLiteral("USER"), QStringLiteral("MESSAGE")};
}

QList<QStringList> EventExporter::tableRows(const QList<EventModel> &events) {
    QList<QStringList> rows;
    rows.reserve(events.size());
    // The order follows tableHeader. simplified() folds runs of whitespace, line breaks included,
    // into single spaces, so a multi-line message stays on one table row.
    for (const EventModel &event : events)
        rows.append({text(event.timestamp), noltEventTypeName(event.eventType),
                     outcome(event.severity), text(event.userId),
                     text(event.message).simplified()});
    return rows;
}

void EventExporter::writeFile(const QString &path, const QByteArray &bytes) {
    // The atomic replacement and the FileSystemError both come from writeFileAtomically.
    writeFileAtomically(path, bytes);
}
