#pragma once

#include <QByteArray>
#include <QCborValue>
#include <QStringView>

// Reads JSON text into a tree of QCborValue. Unlike QJsonDocument it keeps the
// difference between a number written as an integer (5, -12) and one written with a
// fraction or an exponent (5.0, 1e3): the first becomes an integer value, the second
// a double. The wire records need that difference ("5.0" is not an integer).
// Objects keep their key order; when a key repeats, the last value wins.
//
// Throws FormatError on anything that is not exactly one JSON value surrounded by
// optional white space: bad syntax, numbers outside the double range, nesting deeper
// than kMaxWireJsonDepth.
inline constexpr int kMaxWireJsonDepth = 512;

QCborValue parseWireJson(QStringView text);
// UTF-8 text; malformed sequences become replacement characters.
QCborValue parseWireJson(const QByteArray &utf8);
