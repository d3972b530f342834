/*
 * Builds a scrolling page with the revision, the body and, when given, the signing time. It hands
 * the page to HalvoraDialog's constructor and then adds one Close button that accepts the dialog.
 * buildContent is static because it runs in the base-class initializer, before this object exists.
 */
#include "widgets/license_viewer.h"

#include "l10n/s.h"

#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

LicenseViewer::LicenseViewer(QWidget *parent, const QString &title, const QString &revision,
                             std::optional<QDateTime> signedAt, const QString &body)
    : HalvoraDialog(parent, title, buildContent(revision, signedAt, body), false) {
    setObjectName(QStringLiteral("licenseViewer"));
    auto *close = new QPushButton(S::labelClose());
    close->setObjectName(QStringLiteral("licenseViewerClose"));
    close->setProperty("variant", QStringLiteral("text"));
    connect(close, &QPushButton::clicked, this, &QDialog::accept);
    addButton(close);
}

QWidget *LicenseViewer::buildContent(const QString &revision, std::optional<QDateTime> signedAt,
                                     const QString &body) {
    auto *scroll = new QScrollArea;
    scroll->setObjectName(QStringLiteral("licenseViewerContent"));
    // A resizable widget follows the viewport's width, so the body wraps instead of scrolling
    // sideways.
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    auto *inner = new QWidget;
    auto *layout = new QVBoxLayout(inner);
    auto *revisionLabel = new QLabel(S::labelRevision() + QStringLiteral(": ") + revision);
    revisionLabel->setObjectName(QStringLiteral("licenseRevision"));
    revisionLabel->setTextFormat(Qt::PlainText);
    auto *bodyLabel = new QLabel(body);
    bodyLabel->setObjectName(QStringLiteral("licenseBody"));
    bodyLabel->setTextFormat(Qt::PlainText); // the server's text, never markup
    bodyLabel->setWordWrap(true);
    bodyLabel->setTextInteractionFlags(Qt::TextSelectableByMouse);
    layout->addWidget(revisionLabel);
    layout->addWidget(bodyLabel);
    if (signedAt) {
        auto *signedLabel = new QLabel(S::labelSigned() + QStringLiteral(": ") +
                                       signedAt->toString(QStringLiteral("yyyy-MM-dd HH:mm")));
        signedLabel->setObjectName(QStringLiteral("licenseSigned"));
        layout->addWidget(signedLabel);
    }
    // The stretch keeps short texts at the top of the page.
    layout->addStretch();
    scroll->setWidget(inner);
    return scroll;
}
