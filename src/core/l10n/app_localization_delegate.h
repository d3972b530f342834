#pragma once

#include <QLocale>
#include <QString>
#include <QStringList>

class QTranslator;

// Chooses and installs the message tables of a locale. The three supported
// languages are "en", "es" and "hu" (language codes only; regions are ignored when
// deciding support). Loading a locale installs the matching translators into the
// application, which makes every widget receive a LanguageChange event.
class AppLocalizationDelegate {
public:
    static QStringList supportedLanguages();

    // A locale is supported when its language code, after replacing deprecated
    // codes by current ones, is one of the supported languages.
    static bool isSupported(const QString &languageCode);
    static bool isSupported(const QLocale &locale);

    // "iw" -> "he", "in" -> "id", ...; other codes unchanged.
    static QString canonicalLanguageCode(const QString &languageCode);
    // "BU" -> "MM", "DD" -> "DE", ...; other codes unchanged.
    static QString canonicalRegionCode(const QString &regionCode);

    // The locale name: the canonical language code alone when there is no region,
    // otherwise language "_" region, language lower case and region upper case.
    static QString localeName(const QString &languageCode, const QString &regionCode = {});

    // The language whose table serves a locale name: the name itself, then its
    // language part, then the fallback "en".
    static QString tableLanguageFor(const QString &localeName);

    // Installs the tables for a locale and returns the locale name now in force.
    // English messages are always installed underneath, so a missing entry shows English.
    static QString load(const QString &languageCode, const QString &regionCode = {});

    // The locale name set by the last load ("en_US" before any load).
    static QString currentLocaleName();

private:
    static QTranslator *translatorFor(const QString &language);
};
