#pragma once

// The one place that decides how a field of a wire record is read from JSON and
// written back. A record lists its fields once, in key order, as a table:
//
//     constexpr auto kFields = std::tuple{
//         wire::field<wire::Text>("nolt_id", &GetNoltDto::noltId),
//         wire::field<wire::NumberToInteger>("object_size", &GetNoltDto::objectSize),
//     };
//
// and readRecord / writeRecord walk that table. Reading stops at the first key that
// is missing, null or of the wrong kind with a RecordFieldError naming the record and
// the key; no record is partly filled. Extra keys are ignored. Writing emits every
// key of the table in its order.

#include "exceptions/record_field_error.h"
#include "models/ordered_json.h"
#include "models/wire_json.h"

#include <QByteArray>
#include <QCborArray>
#include <QCborMap>
#include <QCborValue>
#include <QDateTime>
#include <QJsonObject>
#include <QList>
#include <QMap>
#include <QString>
#include <QStringList>

#include <optional>
#include <tuple>

namespace wire {

// Where a value comes from, for the error texts.
struct FieldPlace {
    const char *record;
    const char *key;
};

// How a JSON value is described in error texts ("missing", "null", "text", ...).
QString describeValue(const QCborValue &value);

// Throws RecordFieldError: `Record: "key" must be <expected>, but it is <found>`.
[[noreturn]] void failField(const FieldPlace &place, const char *expected, const QString &found);
[[noreturn]] inline void failField(const FieldPlace &place, const char *expected,
                                   const QCborValue &found) {
    failField(place, expected, describeValue(found));
}

// ---- Kinds: each reads one JSON value into its Value type and writes it back as JSON text.

// string, required: missing or null fails.
struct Text {
    using Value = QString;
    static Value read(const FieldPlace &place, const QCborValue &value);
    static QByteArray write(const Value &value);
};

// text or null: missing or null gives no value; written as null when there is none.
struct OptionalText {
    using Value = std::optional<QString>;
    static Value read(const FieldPlace &place, const QCborValue &value);
    static QByteArray write(const Value &value);
};

// integer: a number written without fraction or exponent; 5.0 fails.
struct Integer {
    using Value = qint64;
    static Value read(const FieldPlace &place, const QCborValue &value);
    static QByteArray write(Value value);
};

// number to integer: any number, the fraction dropped (1024.0 gives 1024). A number
// outside the 64-bit range fails rather than wrapping.
struct NumberToInteger {
    using Value = qint64;
    static Value read(const FieldPlace &place, const QCborValue &value);
    static QByteArray write(Value value) { return Integer::write(value); }
};

// A number, integer or real, as a double.
struct Number {
    using Value = double;
    static Value read(const FieldPlace &place, const QCborValue &value);
    static QByteArray write(Value value);
};

// boolean: JSON true or false.
struct Boolean {
    using Value = bool;
    static Value read(const FieldPlace &place, const QCborValue &value);
    static QByteArray write(Value value) { return value ? "true" : "false"; }
};

// boolean whose absence or null reads as false.
struct OptionalBoolean {
    using Value = bool;
    static Value read(const FieldPlace &place, const QCborValue &value);
    static QByteArray write(Value value) { return Boolean::write(value); }
};

// date-time: ISO 8601 text (see wire_date_time.h); an invalid value is written as null.
struct DateTime {
    using Value = QDateTime;
    static Value read(const FieldPlace &place, const QCborValue &value);
    static QByteArray write(const Value &value);
};

// list of strings: an array whose elements are all strings.
struct TextList {
    using Value = QStringList;
    static Value read(const FieldPlace &place, const QCborValue &value);
    static QByteArray write(const Value &value);
};

// list of strings whose absence or null reads as an empty list.
struct OptionalTextList {
    using Value = QStringList;
    static Value read(const FieldPlace &place, const QCborValue &value);
    static QByteArray write(const Value &value) { return TextList::write(value); }
};

// object whose values are all strings, copied into a map (written in the map's order).
struct TextMap {
    using Value = QMap<QString, QString>;
    static Value read(const FieldPlace &place, const QCborValue &value);
    static QByteArray write(const Value &value);
};

// Any JSON object, written as it is (sent only).
struct AnyObject {
    using Value = QJsonObject;
    static QByteArray write(const Value &value);
};

// A nested record: a JSON object read by the record's own table.
template <class R> struct Record {
    using Value = R;
    static Value read(const FieldPlace &place, const QCborValue &value) {
        if (!value.isMap())
            failField(place, "an object", value);
        return R::fromJson(value.toMap());
    }
    static QByteArray write(const Value &value) { return value.toJson(); }
};

// An array of nested records; one bad element fails the whole list.
template <class R> struct RecordList {
    using Value = QList<R>;
    static Value read(const FieldPlace &place, const QCborValue &value) {
        if (!value.isArray())
            failField(place, "a list of objects", value);
        const QCborArray array = value.toArray();
        Value result;
        result.reserve(array.size());
        for (qsizetype i = 0; i < array.size(); ++i) {
            const QCborValue element = array.at(i);
            if (!element.isMap())
                failField(place, "a list of objects",
                          QStringLiteral("a list whose element %1 is %2")
                              .arg(i)
                              .arg(describeValue(element)));
            result.append(R::fromJson(element.toMap()));
        }
        return result;
    }
    static QByteArray write(const Value &value) {
        QList<QByteArray> items;
        items.reserve(value.size());
        for (const R &item : value)
            items.append(item.toJson());
        return jsonArrayText(items);
    }
};

// ---- Field tables.

// A key stored in a member of the record.
template <class Kind, class R, class Member> struct Field {
    const char *key;
    Member R::*member;
};

template <class Kind, class R, class Member>
constexpr Field<Kind, R, Member> field(const char *key, Member R::*member) {
    return {key, member};
}

// A key that must be present with the right kind but whose value is not kept.
template <class Kind> struct Checked { const char *key; };

template <class Kind> constexpr Checked<Kind> checked(const char *key) {
    return {key};
}

// A key that is always written as null and never read.
struct Null {
    const char *key;
};

constexpr Null null(const char *key) {
    return {key};
}

inline QCborValue valueOf(const QCborMap &map, const char *key) {
    return map.value(QLatin1String(key));
}

template <class R, class Kind, class Member>
void readField(const char *record, const QCborMap &map, R &out, const Field<Kind, R, Member> &f) {
    out.*f.member = Kind::read(FieldPlace{record, f.key}, valueOf(map, f.key));
}

template <class R, class Kind>
void readField(const char *record, const QCborMap &map, R &, const Checked<Kind> &f) {
    (void)Kind::read(FieldPlace{record, f.key}, valueOf(map, f.key));
}

template <class R> void readField(const char *, const QCborMap &, R &, const Null &) {}

template <class R, class Kind, class Member>
void writeField(OrderedJsonObject &out, const R &in, const Field<Kind, R, Member> &f) {
    out.addRaw(QLatin1String(f.key), Kind::write(in.*f.member));
}

template <class R, class Kind>
void writeField(OrderedJsonObject &, const R &, const Checked<Kind> &) {}

template <class R> void writeField(OrderedJsonObject &out, const R &, const Null &f) {
    out.addRaw(QLatin1String(f.key), "null");
}

// Reads a record from a JSON object by its field table.
template <class R, class... Fields>
R readRecord(const QCborMap &map, const std::tuple<Fields...> &fields) {
    R record;
    std::apply([&](const auto &...f) { (readField(R::kRecordName, map, record, f), ...); }, fields);
    return record;
}

// Writes a record as compact JSON text with the keys in the table's order.
template <class R, class... Fields>
QByteArray writeRecord(const R &record, const std::tuple<Fields...> &fields) {
    OrderedJsonObject out;
    std::apply([&](const auto &...f) { (writeField(out, record, f), ...); }, fields);
    return out.toJson();
}

// ---- Whole bodies.

// A parsed JSON value that must be one object of record R.
template <class R> R recordFromValue(const QCborValue &document) {
    if (!document.isMap())
        throw RecordFieldError(QString::fromLatin1(R::kRecordName), QString(),
                               QStringLiteral("%1: the JSON value must be an object, but it is %2")
                                   .arg(QLatin1String(R::kRecordName), describeValue(document)));
    return R::fromJson(document.toMap());
}

// A parsed JSON value that must be an array of records R; one bad element fails all.
template <class R> QList<R> recordListFromValue(const QCborValue &document) {
    if (!document.isArray())
        throw RecordFieldError(QString::fromLatin1(R::kRecordName), QString(),
                               QStringLiteral("%1: the JSON value must be a list, but it is %2")
                                   .arg(QLatin1String(R::kRecordName), describeValue(document)));
    const QCborArray array = document.toArray();
    QList<R> result;
    result.reserve(array.size());
    for (qsizetype i = 0; i < array.size(); ++i)
        result.append(recordFromValue<R>(array.at(i)));
    return result;
}

// The JSON text of a body that must be one object of record R (UTF-16 text as decoded
// from the response, or UTF-8 bytes). Throws FormatError for text that is not JSON and
// RecordFieldError for JSON of the wrong shape.
template <class R> R decodeRecord(QStringView jsonText) {
    return recordFromValue<R>(parseWireJson(jsonText));
}

template <class R> R decodeRecord(const QByteArray &utf8JsonText) {
    return recordFromValue<R>(parseWireJson(utf8JsonText));
}

// The JSON text of a body that must be an array of records R.
template <class R> QList<R> decodeRecordList(QStringView jsonText) {
    return recordListFromValue<R>(parseWireJson(jsonText));
}

template <class R> QList<R> decodeRecordList(const QByteArray &utf8JsonText) {
    return recordListFromValue<R>(parseWireJson(utf8JsonText));
}

// JSON text of a list of records.
template <class R> QByteArray encodeRecordList(const QList<R> &records) {
    return RecordList<R>::write(records);
}

} // namespace wire
