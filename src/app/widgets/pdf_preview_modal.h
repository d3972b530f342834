#pragma once

#include "widgets/dialogs.h"

#include <QBuffer>
#include <QByteArray>

class QPdfDocument;

// A PDF shown from its bytes, with "Save" (when allowed) and "Close". Save hands
// the bytes to the platform's save dialog; once saved, and while this dialog is
// still shown, "PDF saved as " and the file name appear at the bottom of the window.
class PdfPreviewModal : public HalvoraDialog {
    Q_OBJECT
public:
    PdfPreviewModal(QWidget *parent, QByteArray bytes, QString fileName, bool allowSave);

    ~PdfPreviewModal() override;

    QPdfDocument *document() const { return m_document; }

private:
    QCoro::Task<> save();

    QByteArray m_bytes;
    QString m_fileName;
    QBuffer m_buffer;
    QPdfDocument *m_document = nullptr;
};
