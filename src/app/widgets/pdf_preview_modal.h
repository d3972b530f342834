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
    // The name Save proposes; the file name shown by default.
    void setSaveName(const QString &name) { m_saveName = name; }

private:
    QCoro::Task<> save();

    QByteArray m_bytes;
    QString m_fileName;
    QString m_saveName;
    QBuffer m_buffer;
    QPdfDocument *m_document = nullptr;
};
