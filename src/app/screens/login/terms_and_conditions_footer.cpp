/*
 * Renders the sign-in footer as rich text whose anchors carry a document key; activating an anchor
 * turns that key into an address on the legal documents host and opens it. The text is composed
 * again on each language or palette change, so the links pick up the new wording and colours.
 */
#include "screens/login/terms_and_conditions_footer.h"

#include "build_info.h"
#include "l10n/composed_texts.h"
#include "platform/url_launcher.h"
#include "widgets/link_label.h"

#include <QEvent>

TermsAndConditionsFooter::TermsAndConditionsFooter(QWidget *parent)
    : QLabel(parent) {
    setObjectName(QStringLiteral("termsAndConditionsFooter"));
    setTextFormat(Qt::RichText);
    setTextInteractionFlags(Qt::LinksAccessibleByMouse);
    setWordWrap(true);
    setAlignment(Qt::AlignCenter);
    connect(this, &QLabel::linkActivated, this,
            [](const QString &document) { UrlLauncher::launch(documentUrl(document)); });
    retranslate();
}

// Any key other than "conditions" or "privacy" falls through to the licence path, so "license"
// gives the host followed by "/legal/user-master-license".
QUrl TermsAndConditionsFooter::documentUrl(const QString &document) {
    QString path;
    if (document == QLatin1String("conditions")) {
        path = QStringLiteral("/legal/conditions-of-use");
    } else if (document == QLatin1String("privacy")) {
        path = QStringLiteral("/legal/privacy-policy");
    } else {
        path = QStringLiteral("/legal/user-master-license");
    }
    return QUrl(QString::fromUtf8(halvora::build::kLegalDocumentsHost) + path);
}

void TermsAndConditionsFooter::changeEvent(QEvent *event) {
    if (event->type() == QEvent::LanguageChange || event->type() == QEvent::PaletteChange) {
        retranslate();
    }
    QLabel::changeEvent(event);
}

void TermsAndConditionsFooter::retranslate() {
    setText(ComposedTexts::signInFooter(
        [this](const QString &name, const QString &document) {
            return LinkLabel::anchor(name, document, this);
        },
        [](const QString &words) { return words.toHtmlEscaped(); }));
}
