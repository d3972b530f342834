/*
 * Keeps the language code and loads its messages. English is loaded at construction, and
 * setLanguage canonicalises a supported code, ignores it if it is unchanged, then loads it and
 * signals.
 */
#include "presentation/language_service.h"

#include "l10n/app_localization_delegate.h"

LanguageService::LanguageService(QObject *parent)
    : QObject(parent)
    , m_language(QStringLiteral("en")) {
    AppLocalizationDelegate::load(m_language);
}

void LanguageService::setLanguage(const QString &languageCode) {
    if (!AppLocalizationDelegate::isSupported(languageCode)) {
        return;
    }
    // Codes are compared after canonicalisation, so two spellings of one language neither reload
    // nor signal.
    const QString language = AppLocalizationDelegate::canonicalLanguageCode(languageCode);
    if (language == m_language) {
        return;
    }
    m_language = language;
    AppLocalizationDelegate::load(m_language);
    emit changed();
}
