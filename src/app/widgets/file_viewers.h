#pragma once

#include <QByteArray>
#include <QCoroTask>
#include <QImage>
#include <QSize>
#include <QString>

class QWidget;

// The viewers of "View in app": decrypted content shown from memory, never written to a file,
// and freed when the viewer closes.

// Shows `bytes` by their MIME type: an image ("Image Viewer"), UTF-8 text ("Text Viewer") or a
// PDF (the PDF preview without saving); any other type gets "No viewer registered for this
// file". Completes when the viewer has closed. Text that is not valid UTF-8 throws FormatError.
QCoro::Task<> showFileViewer(QWidget *parent, QByteArray bytes, QString mimeType, QString name);

// Says that a file is too large to view; with `downloadAllowed` the question offers
// "Download" and completes with true when it was chosen.
QCoro::Task<bool> offerDownloadInstead(QWidget *parent, QString text, bool downloadAllowed);

// An image decoded from memory at most as large as `bounds` (aspect ratio kept, never
// enlarged), turned upright by its orientation; null when it does not decode.
QImage decodeImageToFit(const QByteArray &bytes, QSize bounds);
// The bytes as UTF-8 text; throws FormatError when they are not valid UTF-8.
QString decodeUtf8Strictly(const QByteArray &bytes);
