/*
 * Strict, typed access to JSON request bodies built on Qt's JSON classes. parse and parseObject
 * turn body text into a value or object. requireOnlyKeys checks the exact key set. Each getter
 * looks up one key through member and throws BodyError naming the key and the expected kind when
 * the key is absent or of another type, with JSON null allowed only by the nullable getters, which
 * map it to std::nullopt. toText and toArray go the other way, and requireAtMost bounds a text's
 * length in UTF-8 characters.
 */
#include "json_body.h"

#include <algorithm>

#include <QDateTime>
#include <QJsonDocument>
#include <QJsonParseError>
#include <QVariant>

namespace json_body {

namespace {

// A key present with the value null is returned here like any other value; only absence fails, so
// each caller decides whether null is allowed.
QJsonValue member(const QJsonObject &object, const char *key) {
    const auto it = object.constFind(QLatin1String(key));
    if (it == object.constEnd()) {
        throw BodyError(std::string("missing key \"") + key + "\"");
    }
    return it.value();
}

[[noreturn]] void wrongKind(const char *key, const char *kind) {
    throw BodyError(std::string("key \"") + key + "\" must be " + kind);
}

// A number passes only when Qt reports it as a LongLong; a number it holds as a double, such as
// 1.5, is rejected.
bool isInteger(const QJsonValue &value) {
    return value.isDouble() && value.toVariant().typeId() == QMetaType::LongLong;
}

} // namespace

// Wrapping also decides what counts as one value. An empty body becomes "[]" and "1,2" becomes
// "[1,2]"; both fail the size-one check.
QJsonValue parse(const std::string &body) {
    // The document parser only takes arrays and objects, so a bare value is wrapped.
    const QByteArray wrapped = "[" + QByteArray::fromStdString(body) + "]";
    QJsonParseError error{};
    const QJsonDocument document = QJsonDocument::fromJson(wrapped, &error);
    if (error.error != QJsonParseError::NoError || !document.isArray() ||
        document.array().size() != 1) {
        throw BodyError("the body is not valid JSON");
    }
    return document.array().at(0);
}

QJsonObject parseObject(const std::string &body) {
    const QJsonValue value = parse(body);
    if (!value.isObject()) {
        throw BodyError("the body must be a JSON object");
    }
    return value.toObject();
}

// Unknown keys are checked before missing ones, so a body with an extra key and a missing key
// reports the extra key. The record name only labels the message.
void requireOnlyKeys(const QJsonObject &object, std::initializer_list<const char *> keys,
                     const char *record) {
    for (auto it = object.constBegin(); it != object.constEnd(); ++it) {
        bool known = false;
        for (const char *key : keys) {
            if (it.key() == QLatin1String(key)) {
                known = true;
                break;
            }
        }
        if (!known) {
            throw BodyError("unknown key \"" + it.key().toStdString() + "\" in " + record);
        }
    }
    for (const char *key : keys) {
        if (!object.contains(QLatin1String(key))) {
            throw BodyError(std::string("missing key \"") + key + "\" in " + record);
        }
    }
}

std::string string(const QJsonObject &object, const char *key) {
    const QJsonValue value = member(object, key);
    if (!value.isString()) {
        wrongKind(key, "a string");
    }
    return value.toString().toStdString();
}

std::optional<std::string> nullableString(const QJsonObject &object, const char *key) {
    const QJsonValue value = member(object, key);
    if (value.isNull()) {
        return std::nullopt;
    }
    if (!value.isString()) {
        wrongKind(key, "a string or null");
    }
    return value.toString().toStdString();
}

bool boolean(const QJsonObject &object, const char *key) {
    const QJsonValue value = member(object, key);
    if (!value.isBool()) {
        wrongKind(key, "true or false");
    }
    return value.toBool();
}

int64_t integer(const QJsonObject &object, const char *key) {
    const QJsonValue value = member(object, key);
    if (!isInteger(value)) {
        wrongKind(key, "an integer");
    }
    return value.toVariant().toLongLong();
}

std::optional<int64_t> nullableInteger(const QJsonObject &object, const char *key) {
    const QJsonValue value = member(object, key);
    if (value.isNull()) {
        return std::nullopt;
    }
    if (!isInteger(value)) {
        wrongKind(key, "an integer or null");
    }
    return value.toVariant().toLongLong();
}

// An empty array gives an empty vector. Any non-string element fails the whole key with the same
// message as a non-array.
std::vector<std::string> stringList(const QJsonObject &object, const char *key) {
    const QJsonValue value = member(object, key);
    if (!value.isArray()) {
        wrongKind(key, "a list of strings");
    }
    std::vector<std::string> out;
    for (const QJsonValue &element : value.toArray()) {
        if (!element.isString()) {
            wrongKind(key, "a list of strings");
        }
        out.push_back(element.toString().toStdString());
    }
    return out;
}

QJsonObject object(const QJsonObject &object, const char *key) {
    const QJsonValue value = member(object, key);
    if (!value.isObject()) {
        wrongKind(key, "an object");
    }
    return value.toObject();
}

std::optional<QJsonObject> nullableObject(const QJsonObject &object, const char *key) {
    const QJsonValue value = member(object, key);
    if (value.isNull()) {
        return std::nullopt;
    }
    if (!value.isObject()) {
        wrongKind(key, "an object or null");
    }
    return value.toObject();
}

QJsonArray array(const QJsonObject &object, const char *key) {
    const QJsonValue value = member(object, key);
    if (!value.isArray()) {
        wrongKind(key, "a list");
    }
    return value.toArray();
}

// The text is only checked against Qt's ISO format with milliseconds and is returned exactly as
// sent, not reformatted.
std::optional<std::string> nullableDateTime(const QJsonObject &object, const char *key) {
    const auto text = nullableString(object, key);
    if (text &&
        !QDateTime::fromString(QString::fromStdString(*text), Qt::ISODateWithMs).isValid()) {
        wrongKind(key, "an ISO 8601 date-time");
    }
    return text;
}

// Compact output, with no whitespace between tokens.
std::string toText(const QJsonObject &object) {
    return QJsonDocument(object).toJson(QJsonDocument::Compact).toStdString();
}

std::string toText(const QJsonArray &array) {
    return QJsonDocument(array).toJson(QJsonDocument::Compact).toStdString();
}

QJsonArray toArray(const std::vector<std::string> &values) {
    QJsonArray out;
    for (const auto &value : values) {
        out.append(QString::fromStdString(value));
    }
    return out;
}

// Counts each byte whose top two bits are not 10, which is each UTF-8 lead byte. Example: "aé" is
// three bytes (61 C3 A9) but two characters, since A9 is a continuation byte.
void requireAtMost(const std::string &text, size_t limit, const char *key) {
    // Characters are the bytes that do not continue one.
    const auto characters = static_cast<size_t>(std::count_if(text.begin(), text.end(), [](char c) {
        return (static_cast<unsigned char>(c) & 0xC0) != 0x80;
    }));
    if (characters > limit) {
        throw BodyError(std::string("\"") + key + "\" is longer than " + std::to_string(limit) +
                        " characters");
    }
}

} // namespace json_body
