/*
 * Reads and writes single fields of the wire records. Each kind pairs a read, which checks a
 * QCborValue and converts it, with a write that returns compact JSON text. A reader either returns
 * the value or calls failField, which throws RecordFieldError with a message built from the record
 * name, the key, what was expected and describeValue of what came. Optional kinds treat undefined
 * and null alike as absent and give a default. Writers build text through jsonValueText,
 * OrderedJsonObject and jsonArrayText, so escaping and key order follow those helpers.
 */
#include "models/wire_fields.h"

#include "models/wire_date_time.h"

#include <QJsonDocument>
#include <QJsonValue>

#include <cmath>

namespace wire {

// Names the kind of a value for error messages. Undefined, which QCborMap::value returns for a
// missing key, gives "missing". CBOR types not listed here, such as byte arrays or tags, fall to
// the default text.
QString describeValue(const QCborValue &value) {
    switch (value.type()) {
    case QCborValue::Undefined:
        return QStringLiteral("missing");
    case QCborValue::Null:
        return QStringLiteral("null");
    case QCborValue::False:
    case QCborValue::True:
        return QStringLiteral("a boolean");
    case QCborValue::Integer:
        return QStringLiteral("an integer");
    case QCborValue::Double:
        return QStringLiteral("a number with a fraction or an exponent");
    case QCborValue::String:
        return QStringLiteral("text");
    case QCborValue::Array:
        return QStringLiteral("a list");
    case QCborValue::Map:
        return QStringLiteral("an object");
    default:
        return QStringLiteral("a value of another kind");
    }
}

// Always throws, so a reader's code after the call never runs for a bad value. Example: record
// "OrgDto", key "name", expected "text" and found "null" give the message: OrgDto: "name" must be
// text, but it is null.
void failField(const FieldPlace &place, const char *expected, const QString &found) {
    const QString record = QString::fromLatin1(place.record);
    const QString key = QString::fromLatin1(place.key);
    throw RecordFieldError(record, key,
                           QStringLiteral("%1: \"%2\" must be %3, but it is %4")
                               .arg(record, key, QLatin1String(expected), found));
}

namespace {
// A missing key and an explicit null count the same, so the optional kinds cannot tell them apart.
bool isAbsent(const QCborValue &value) {
    return value.isUndefined() || value.isNull();
}

QByteArray textJson(const QString &text) {
    return jsonValueText(QJsonValue(text));
}

// Shared by TextList and OptionalTextList. Elements are checked in order, so only the first bad
// one is reported.
QStringList readTextList(const FieldPlace &place, const QCborValue &value) {
    constexpr const char *kExpected = "a list of text";
    if (!value.isArray())
        failField(place, kExpected, value);
    const QCborArray array = value.toArray();
    QStringList result;
    result.reserve(array.size());
    for (qsizetype i = 0; i < array.size(); ++i) {
        const QCborValue element = array.at(i);
        // Example: ["a", 3] fails with the found text "a list whose element 1 is an integer".
        if (!element.isString())
            failField(
                place, kExpected,
                QStringLiteral("a list whose element %1 is %2").arg(i).arg(describeValue(element)));
        result.append(element.toString());
    }
    return result;
}
} // namespace

// Only a CBOR string passes. Null, missing, numbers and booleans all throw, which is what makes
// Text keys required.
QString Text::read(const FieldPlace &place, const QCborValue &value) {
    if (!value.isString())
        failField(place, "text", value);
    return value.toString();
}

QByteArray Text::write(const QString &value) {
    return textJson(value);
}

std::optional<QString> OptionalText::read(const FieldPlace &place, const QCborValue &value) {
    if (isAbsent(value))
        return std::nullopt;
    if (!value.isString())
        failField(place, "text or null", value);
    return value.toString();
}

// An empty optional is written as the bare literal null; a present value is written as quoted,
// escaped JSON text.
QByteArray OptionalText::write(const std::optional<QString> &value) {
    return value ? textJson(*value) : QByteArray("null");
}

// Accepts only values CBOR holds as integers. A Double is refused here, unlike in NumberToInteger.
qint64 Integer::read(const FieldPlace &place, const QCborValue &value) {
    if (!value.isInteger())
        failField(place, "an integer", value);
    return value.toInteger();
}

QByteArray Integer::write(qint64 value) {
    return QByteArray::number(value);
}

// Integers pass unchanged. Doubles are truncated toward zero, so 12.9 gives 12 and -2.7 gives -2.
qint64 NumberToInteger::read(const FieldPlace &place, const QCborValue &value) {
    if (value.isInteger())
        return value.toInteger();
    if (!value.isDouble())
        failField(place, "a number", value);
    const double number = std::trunc(value.toDouble());
    // 2^63 is exactly representable; every double in [-2^63, 2^63) converts without overflow.
    constexpr double kLimit = 9223372036854775808.0;
    // The range test is negated as a whole so that NaN, which fails every comparison, is refused
    // too. 1e19 lies past 2^63 and also throws.
    if (!(number >= -kLimit && number < kLimit))
        failField(place, "a number", QStringLiteral("a number outside the 64-bit integer range"));
    return static_cast<qint64>(number);
}

// Integers are widened to double, which loses precision past 2^53. Anything not numeric throws.
double Number::read(const FieldPlace &place, const QCborValue &value) {
    if (value.isInteger())
        return static_cast<double>(value.toInteger());
    if (!value.isDouble())
        failField(place, "a number", value);
    return value.toDouble();
}

// Goes through QJsonValue so the number is formatted exactly as QJsonDocument writes numbers.
QByteArray Number::write(double value) {
    return jsonValueText(QJsonValue(value));
}

// Only CBOR true or false pass; 0, 1 and the text "true" all throw.
bool Boolean::read(const FieldPlace &place, const QCborValue &value) {
    if (!value.isBool())
        failField(place, "true or false", value);
    return value.toBool();
}

// Absent or null gives false; any other value gets the same check as Boolean.
bool OptionalBoolean::read(const FieldPlace &place, const QCborValue &value) {
    if (isAbsent(value))
        return false;
    return Boolean::read(place, value);
}

// The two failures give different messages. A non-string reports its kind, while a string that
// parseWireDateTime rejects reports "text that is not one".
QDateTime DateTime::read(const FieldPlace &place, const QCborValue &value) {
    constexpr const char *kExpected = "an ISO 8601 date-time";
    if (!value.isString())
        failField(place, kExpected, value);
    const QDateTime result = parseWireDateTime(value.toString());
    if (!result.isValid())
        failField(place, kExpected, QStringLiteral("text that is not one"));
    return result;
}

QByteArray DateTime::write(const QDateTime &value) {
    const QString text = formatWireDateTime(value);
    // A null QString from formatWireDateTime, given for an invalid value or a year outside 1 to
    // 9999, becomes the unquoted literal rather than quoted empty text.
    return text.isNull() ? QByteArray("null") : textJson(text);
}

QStringList TextList::read(const FieldPlace &place, const QCborValue &value) {
    return readTextList(place, value);
}

// Each string is escaped by textJson, then the items are joined; an empty list gives [].
QByteArray TextList::write(const QStringList &value) {
    QList<QByteArray> items;
    items.reserve(value.size());
    for (const QString &text : value)
        items.append(textJson(text));
    return jsonArrayText(items);
}

// Absent or null gives an empty list; a present value gets the full TextList checks.
QStringList OptionalTextList::read(const FieldPlace &place, const QCborValue &value) {
    if (isAbsent(value))
        return {};
    return readTextList(place, value);
}

QMap<QString, QString> TextMap::read(const FieldPlace &place, const QCborValue &value) {
    constexpr const char *kExpected = "an object of text values";
    if (!value.isMap())
        failField(place, kExpected, value);
    QMap<QString, QString> result;
    const QCborMap map = value.toMap();
    for (auto it = map.constBegin(); it != map.constEnd(); ++it) {
        const QCborValue element = it.value();
        // Example: a value 5 under the key "mode" fails with the found text "an object whose value
        // of "mode" is an integer".
        if (!element.isString())
            failField(place, kExpected,
                      QStringLiteral("an object whose value of \"%1\" is %2")
                          .arg(it.key().toString(), describeValue(element)));
        result.insert(it.key().toString(), element.toString());
    }
    return result;
}

// QMap iterates in ascending key order, so the JSON keys come out sorted, whatever order they were
// read in.
QByteArray TextMap::write(const QMap<QString, QString> &value) {
    OrderedJsonObject out;
    for (auto it = value.constBegin(); it != value.constEnd(); ++it)
        out.add(it.key(), it.value());
    return out.toJson();
}

// Written compact, with the keys in QJsonObject's own sorted order; an empty object gives {}.
QByteArray AnyObject::write(const QJsonObject &value) {
    return QJsonDocument(value).toJson(QJsonDocument::Compact);
}

} // namespace wire
