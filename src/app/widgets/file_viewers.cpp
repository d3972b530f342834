/*
 * Shows file content held in memory in a dialog chosen by MIME type: images are decoded straight
 * to a size that fits the window, plain text is decoded as strict UTF-8, PDFs go to
 * PdfPreviewModal, and any other type gets an error dialog. The image and text viewers share
 * viewerDialog for a dialog with a Close button, and showAndWait for opening it and resuming when
 * it finishes. The raw byte array is emptied once its decoded form exists, so only one copy stays
 * alive while a viewer is open.
 */
#include "widgets/file_viewers.h"

#include "exceptions/halvora_exception.h"
#include "l10n/s.h"
#include "widgets/dialogs.h"
#include "widgets/pdf_preview_modal.h"

#include <QBuffer>
#include <QImageReader>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QStringDecoder>

namespace {

// The dialog gets one text-style Close button that accepts it, and it is returned to the caller to
// open.
HalvoraDialog *viewerDialog(QWidget *parent, const QString &title, QWidget *content,
                            const QString &objectName) {
    auto *dialog = new HalvoraDialog(parent, title, content, false);
    dialog->setObjectName(objectName);
    auto *close = new QPushButton(S::labelClose());
    close->setObjectName(QStringLiteral("viewerCloseButton"));
    close->setProperty("variant", QStringLiteral("text"));
    QObject::connect(close, &QPushButton::clicked, dialog, &QDialog::accept);
    dialog->addButton(close);
    return dialog;
}

// open() returns at once; the coroutine resumes only when the dialog's result is available.
QCoro::Task<> showAndWait(HalvoraDialog *dialog) {
    dialog->open();
    co_await dialog->result();
}

// Room for the picture inside the viewer: the window less the dialog's frame.
QSize imageBounds(QWidget *parent) {
    // A 1000×700 window gives 736×372 (800−64 by 420−48); with no parent the 800×800 fallback
    // gives 576×432. The floor of 64 keeps tiny windows from asking for an empty picture.
    const QSize window = parent ? parent->window()->size() : QSize(800, 800);
    return QSize(std::max(64, int(window.width() * 0.8) - 64),
                 std::max(64, int(window.height() * 0.6) - 48));
}

} // namespace

QImage decodeImageToFit(const QByteArray &bytes, QSize bounds) {
    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer);
    reader.setAutoTransform(true);
    // size() reads only the header, so a format that cannot be read is turned away before any
    // pixels are decoded.
    QSize stored = reader.size();
    if (!stored.isValid())
        return {};
    // The orientation is applied after decoding: bound the stored picture the other way round.
    if (reader.transformation() & QImageIOHandler::TransformationRotate90)
        bounds.transpose();
    // The picture is only ever shrunk: 4000×3000 into 736×372 becomes 496×372. The expansion to
    // 1×1 stops a very thin picture from scaling to zero, so 10000×1 becomes 736×1, not 736×0.
    if (stored.width() > bounds.width() || stored.height() > bounds.height())
        reader.setScaledSize(stored.scaled(bounds, Qt::KeepAspectRatio).expandedTo(QSize(1, 1)));
    return reader.read();
}

QString decodeUtf8Strictly(const QByteArray &bytes) {
    // Invalid sequences would otherwise be replaced silently with U+FFFD. Being stateless, the
    // whole array is judged at once, so a sequence cut off at the end also counts as an error.
    QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QString text = decoder.decode(bytes);
    if (decoder.hasError())
        throw FormatError(QStringLiteral("The file is not valid UTF-8 text"));
    return text;
}

// The parameters are taken by value so that they outlive the suspensions at each co_await. Without
// a download choice, the user only sees an OK notice and the result is false.
QCoro::Task<bool> offerDownloadInstead(QWidget *parent, QString text, bool downloadAllowed) {
    const QString title = S::labelError();
    if (!downloadAllowed) {
        const QString ok = S::labelOk();
        co_await showOkDialog(parent, text, title, ok);
        co_return false;
    }
    const QString download = S::labelDownload();
    const QString close = S::labelClose();
    co_return co_await showConfirmationDialog(parent, text, title, download, close);
}

namespace {

QCoro::Task<> showError(QWidget *parent, QString text) {
    const QString title = S::labelError();
    const QString ok = S::labelOk();
    co_await showOkDialog(parent, text, title, ok);
}

} // namespace

// Types are matched by prefix, so "image/png" and "text/plain; charset=utf-8" both match, while
// "text/html" gets the no-viewer error.
QCoro::Task<> showFileViewer(QWidget *parent, QByteArray bytes, QString mimeType, QString name) {
    if (mimeType.startsWith(QLatin1String("image"))) {
        const QImage image = decodeImageToFit(bytes, imageBounds(parent));
        bytes = QByteArray(); // the picture is all that is kept
        if (image.isNull()) {
            const QString text = S::labelImageNotGenerated();
            // A null image covers both an unreadable header and a failed decode.
            co_await showError(parent, text);
            co_return;
        }
        auto *picture = new QLabel;
        picture->setObjectName(QStringLiteral("imageViewerImage"));
        picture->setAlignment(Qt::AlignCenter);
        picture->setPixmap(QPixmap::fromImage(image));
        auto *scroll = new QScrollArea;
        scroll->setWidget(picture);
        scroll->setWidgetResizable(true);
        scroll->setFrameShape(QFrame::NoFrame);
        HalvoraDialog *dialog = viewerDialog(parent,
                                             //% "Image Viewer"
                                             S::lookup(QT_TRID_NOOP("labelImageViewer")), scroll,
                                             QStringLiteral("imageViewer"));
        co_await showAndWait(dialog);
    } else if (mimeType.startsWith(QLatin1String("text/plain"))) {
        auto *text = new QPlainTextEdit;
        text->setObjectName(QStringLiteral("textViewerText"));
        text->setReadOnly(true);
        // A FormatError is thrown here before any dialog exists, and it reaches whoever awaits
        // this coroutine.
        text->setPlainText(decodeUtf8Strictly(bytes));
        bytes = QByteArray();
        HalvoraDialog *dialog = viewerDialog(parent,
                                             //% "Text Viewer"
                                             S::lookup(QT_TRID_NOOP("labelTextViewer")), text,
                                             QStringLiteral("textViewer"));
        co_await showAndWait(dialog);
    } else if (mimeType.startsWith(QLatin1String("application/pdf"))) {
        // The bytes are moved into the preview, so this function keeps no copy while the preview
        // is open.
        auto *preview = new PdfPreviewModal(parent, std::move(bytes), name, false);
        co_await showAndWait(preview);
    } else {
        const QString text = S::labelErrorNoViewer();
        co_await showError(parent, text);
    }
}
