#include "widgets/pdf_preview_modal.h"

#include "l10n/s.h"
#include "platform/dialogs.h"
#include "shell/guarded_zone.h"
#include "widgets/snack_bar.h"

#include <QFileInfo>
#include <QPdfDocument>
#include <QPdfView>
#include <QPointer>
#include <QPushButton>
#include <QStyle>

PdfPreviewModal::PdfPreviewModal(QWidget *parent, QByteArray bytes, QString fileName,
                                 bool allowSave)
    : HalvoraDialog(parent, fileName, new QPdfView, false)
    , m_bytes(std::move(bytes))
    , m_fileName(std::move(fileName)) {
    setObjectName(QStringLiteral("pdfPreviewModal"));
    auto *view = findChild<QPdfView *>();
    view->setObjectName(QStringLiteral("pdfView"));
    m_document = new QPdfDocument(this);
    m_buffer.setData(m_bytes);
    m_buffer.open(QIODevice::ReadOnly);
    m_document->load(&m_buffer);
    view->setDocument(m_document);
    view->setPageMode(QPdfView::PageMode::MultiPage);
    view->setZoomMode(QPdfView::ZoomMode::FitToWidth);

    if (allowSave) {
        auto *saveButton =
            new QPushButton(style()->standardIcon(QStyle::SP_DialogSaveButton), S::labelSave());
        saveButton->setObjectName(QStringLiteral("pdfSaveButton"));
        saveButton->setProperty("variant", QStringLiteral("tonal"));
        connect(saveButton, &QPushButton::clicked, this, [this] { runGuarded(save()); });
        addButton(saveButton);
    }
    auto *close = new QPushButton(S::labelClose());
    close->setObjectName(QStringLiteral("pdfCloseButton"));
    close->setProperty("variant", QStringLiteral("text"));
    connect(close, &QPushButton::clicked, this, &QDialog::accept);
    addButton(close);
}

PdfPreviewModal::~PdfPreviewModal() {
    // The view renders pages on a thread of its own that reads the document, which reads
    // m_buffer. Members go before the base class deletes the children, so stop the view's
    // renderer and drop the document first, while the bytes are still there.
    delete findChild<QPdfView *>();
    delete m_document;
    m_document = nullptr;
}

QCoro::Task<> PdfPreviewModal::save() {
    Dialogs *dialogs = Dialogs::instance();
    if (!dialogs) {
        co_return;
    }
    QPointer<PdfPreviewModal> self(this);
    const QString fileName = m_saveName.isEmpty() ? m_fileName : m_saveName;
    QWidget *window = parentWidget() ? parentWidget()->window() : nullptr;
    QPointer<QWidget> target(window);
    const std::optional<QString> saved =
        co_await dialogs->saveBytes(m_bytes, fileName, QStringLiteral("application/pdf"));
    // The name the user chose in the dialog, which may differ from the one proposed.
    if (saved && self && self->isVisible() && target) {
        showSnackBar(target, QStringLiteral("PDF saved as ") + QFileInfo(*saved).fileName());
    }
}
