/*
 * Builds compact JSON text by hand so that object keys keep their insertion order. Single values
 * are still formatted by QJsonDocument, so escaping matches Qt's.
 */
#include "models/ordered_json.h"

#include <QJsonArray>
#include <QJsonDocument>

QByteArray jsonValueText(const QJsonValue &value) {
    // QJsonDocument only writes arrays and objects, so the value is wrapped in a one-element array
    // and the brackets are cut off: "a" becomes ["a"], then "a".
    const QByteArray wrapped = QJsonDocument(QJsonArray{value}).toJson(QJsonDocument::Compact);
    return wrapped.mid(1, wrapped.size() - 2);
}

OrderedJsonObject &OrderedJsonObject::add(const QString &key, const QJsonValue &value) {
    return addRaw(key, jsonValueText(value));
}

OrderedJsonObject &OrderedJsonObject::addRaw(const QString &key, const QByteArray &jsonText) {
    // m_text starts as "{", so a size above 1 means a pair is already there and a comma is needed.
    if (m_text.size() > 1)
        m_text += ',';
    m_text += jsonValueText(key);
    m_text += ':';
    m_text += jsonText;
    return *this;
}

QByteArray jsonArrayText(const QList<QByteArray> &items) {
    QByteArray text = "[";
    for (qsizetype i = 0; i < items.size(); ++i) {
        if (i)
            text += ',';
        text += items[i];
    }
    return text + ']';
}
