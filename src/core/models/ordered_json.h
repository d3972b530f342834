#pragma once

#include <QByteArray>
#include <QJsonValue>
#include <QString>

// Compact JSON text of one value, written the way QJsonDocument writes it:
// non-ASCII characters as UTF-8, control characters escaped.
QByteArray jsonValueText(const QJsonValue &value);

// Builds a compact JSON object whose keys keep the order they were added in
// (QJsonObject sorts its keys, which the wire formats do not allow).
class OrderedJsonObject {
public:
    OrderedJsonObject &add(const QString &key, const QJsonValue &value);
    // Adds a value that is already JSON text (a nested ordered object or list).
    OrderedJsonObject &addRaw(const QString &key, const QByteArray &jsonText);

    QByteArray toJson() const { return m_text + '}'; }

private:
    QByteArray m_text = "{";
};

// Builds a compact JSON array from values that are already JSON text.
QByteArray jsonArrayText(const QList<QByteArray> &items);
