#pragma once

#include <QByteArray>

#include <functional>

// Receives the chunks of a byte stream in order. A receiver that keeps a chunk keeps
// a shared copy (QByteArray is implicitly shared), so nothing is copied twice.
using ByteSink = std::function<void(const QByteArray &)>;
