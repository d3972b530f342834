/*
 * Builds sentences by joining catalogue fragments with fixed punctuation. signInFooter lets
 * callers wrap document names as links and reshape the joining words; both formatters are
 * optional.
 */
#include "l10n/composed_texts.h"

#include "l10n/s.h"

namespace ComposedTexts {

QString greeting(const QString &displayName) {
    return S::labelHello() + QStringLiteral(", ") + displayName + QStringLiteral(". ") +
           S::labelWelcome() + QLatin1Char('!');
}

QString openNoltPrompt(const QString &path) {
    return S::labelWantToOpenNolt() + QStringLiteral(": ") + path + QLatin1Char('?');
}

QString signInFooter(const DocumentLink &link, const FooterWords &words) {
    // An empty std::function tests false, so a missing formatter leaves its text unchanged.
    const auto document = [&link](const QString &name, const QString &key) {
        return link ? link(name, key) : name;
    };
    const auto plain = [&words](const QString &text) {
        return words ? words(text) : text;
    };
    // The separators go through `words`, so rich-text escaping covers them; document names go only
    // through `link`.
    return plain(S::labelAgreeTo() + QLatin1Char(' ')) +
           document(S::labelConditionsOfUse(), QStringLiteral("conditions")) +
           plain(QStringLiteral(", ")) +
           document(S::labelPrivacyNotice(), QStringLiteral("privacy")) +
           plain(QLatin1Char(' ') + S::labelAnd() + QLatin1Char(' ')) +
           document(S::labelUserMasterLicense(), QStringLiteral("license"));
}

} // namespace ComposedTexts
