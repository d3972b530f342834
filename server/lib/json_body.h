#pragma once

#include <cstdint>
#include <initializer_list>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include <QJsonArray>
#include <QJsonObject>
#include <QJsonValue>

// Strict reading of request bodies: a key that is missing, null where not allowed, of another
// kind, or unknown fails with BodyError, which the server answers with 400.
class BodyError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

namespace json_body {

QJsonValue parse(const std::string &body);
QJsonObject parseObject(const std::string &body);

void requireOnlyKeys(const QJsonObject &object, std::initializer_list<const char *> keys,
                     const char *record);

std::string string(const QJsonObject &object, const char *key);
std::optional<std::string> nullableString(const QJsonObject &object, const char *key);
bool boolean(const QJsonObject &object, const char *key);
int64_t integer(const QJsonObject &object, const char *key);
std::optional<int64_t> nullableInteger(const QJsonObject &object, const char *key);
std::vector<std::string> stringList(const QJsonObject &object, const char *key);
QJsonObject object(const QJsonObject &object, const char *key);
std::optional<QJsonObject> nullableObject(const QJsonObject &object, const char *key);
QJsonArray array(const QJsonObject &object, const char *key);
// An ISO 8601 date-time text or null.
std::optional<std::string> nullableDateTime(const QJsonObject &object, const char *key);

// Fails when `text` has more than `limit` characters (UTF-8).
void requireAtMost(const std::string &text, size_t limit, const char *key);

std::string toText(const QJsonObject &object);
std::string toText(const QJsonArray &array);
QJsonArray toArray(const std::vector<std::string> &values);

} // namespace json_body
