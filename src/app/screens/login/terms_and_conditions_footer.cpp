#include "screens/login/terms_and_conditions_footer.h"

#include "build_info.h"
#include "l10n/s.h"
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
    setText(S::labelAgreeTo().toHtmlEscaped() + QLatin1Char(' ') +
            LinkLabel::anchor(S::labelConditionsOfUse(), QStringLiteral("conditions"), this) +
            QStringLiteral(", ") +
            LinkLabel::anchor(S::labelPrivacyNotice(), QStringLiteral("privacy"), this) +
            QLatin1Char(' ') + S::labelAnd().toHtmlEscaped() + QLatin1Char(' ') +
            LinkLabel::anchor(S::labelUserMasterLicense(), QStringLiteral("license"), this));
}
