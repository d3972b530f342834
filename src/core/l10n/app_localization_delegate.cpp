/*
 * Normalises language and region codes, chooses the table language for a locale, and installs
 * translators into the application in layers. English goes in once, at the bottom. Toolkit base
 * texts are added for non-English languages, and the chosen language's table goes on top. Because
 * Qt searches the most recently installed translator first, English only answers for entries the
 * others lack. The file-scope globals record what is installed, so each load() can remove its
 * predecessors.
 */
#include "l10n/app_localization_delegate.h"

#include <QCoreApplication>
#include <QHash>
#include <QLibraryInfo>
#include <QTranslator>

namespace {

QString g_currentLocaleName = QStringLiteral("en_US");
// Points into translatorFor's cache, which owns it, so it is only uninstalled and never deleted
// here; nullptr while English alone is in force.
QTranslator *g_installedLanguage = nullptr;
// Owned here, unlike the cached tables: every load() deletes it.
QTranslator *g_installedQtBase = nullptr;
// Set only after English loads, so a missing English table is retried on the next load().
bool g_englishInstalled = false;

const QHash<QString, QString> &deprecatedLanguages() {
    static const QHash<QString, QString> map{
        {QStringLiteral("iw"), QStringLiteral("he")}, {QStringLiteral("in"), QStringLiteral("id")},
        {QStringLiteral("ji"), QStringLiteral("yi")}, {QStringLiteral("jw"), QStringLiteral("jv")},
        {QStringLiteral("mo"), QStringLiteral("ro")},
    };
    return map;
}

const QHash<QString, QString> &deprecatedRegions() {
    static const QHash<QString, QString> map{
        {QStringLiteral("BU"), QStringLiteral("MM")}, {QStringLiteral("DD"), QStringLiteral("DE")},
        {QStringLiteral("FX"), QStringLiteral("FR")}, {QStringLiteral("TP"), QStringLiteral("TL")},
        {QStringLiteral("YD"), QStringLiteral("YE")}, {QStringLiteral("ZR"), QStringLiteral("CD")},
    };
    return map;
}

} // namespace

QStringList AppLocalizationDelegate::supportedLanguages() {
    return {QStringLiteral("en"), QStringLiteral("es"), QStringLiteral("hu")};
}

// Trims and lower-cases before the lookup, so " IW " becomes "iw" and then "he", while "fr" passes
// through as "fr".
QString AppLocalizationDelegate::canonicalLanguageCode(const QString &languageCode) {
    const QString lower = languageCode.trimmed().toLower();
    return deprecatedLanguages().value(lower, lower);
}

QString AppLocalizationDelegate::canonicalRegionCode(const QString &regionCode) {
    const QString upper = regionCode.trimmed().toUpper();
    return deprecatedRegions().value(upper, upper);
}

bool AppLocalizationDelegate::isSupported(const QString &languageCode) {
    return supportedLanguages().contains(canonicalLanguageCode(languageCode));
}

// Only the part before the first '_' counts, so "hu_HU" is checked as "hu"; a name without '_' is
// checked whole.
bool AppLocalizationDelegate::isSupported(const QLocale &locale) {
    const QString name = locale.name(); // "es_MX"
    return isSupported(name.section(QLatin1Char('_'), 0, 0));
}

QString AppLocalizationDelegate::localeName(const QString &languageCode,
                                            const QString &regionCode) {
    const QString language = canonicalLanguageCode(languageCode);
    // A whitespace-only region counts as none: (" Es", " ") gives "es", while ("es", "mx") gives
    // "es_MX".
    if (regionCode.trimmed().isEmpty()) {
        return language;
    }
    return language + QLatin1Char('_') + canonicalRegionCode(regionCode);
}

// Matching is exact and case-sensitive, which suits names from localeName; "hu_HU" gives "hu", and
// "fr_FR" falls through to "en".
QString AppLocalizationDelegate::tableLanguageFor(const QString &localeName) {
    const QStringList supported = supportedLanguages();
    if (supported.contains(localeName)) {
        return localeName;
    }
    const QString language = localeName.section(QLatin1Char('_'), 0, 0);
    if (supported.contains(language)) {
        return language;
    }
    return QStringLiteral("en");
}

QTranslator *AppLocalizationDelegate::translatorFor(const QString &language) {
    // Tables are built once per language and kept for the rest of the run.
    static QHash<QString, QTranslator *> tables;
    if (auto *existing = tables.value(language)) {
        return existing;
    }
    // Parented to the application, so cached tables live until it is destroyed; a failed load is
    // deleted and not cached, so the next call tries the file again.
    auto *translator = new QTranslator(QCoreApplication::instance());
    if (!translator->load(QStringLiteral(":/i18n/halvora_%1.qm").arg(language))) {
        delete translator;
        return nullptr;
    }
    tables.insert(language, translator);
    return translator;
}

QString AppLocalizationDelegate::load(const QString &languageCode, const QString &regionCode) {
    const QString name = localeName(languageCode, regionCode);
    const QString language = tableLanguageFor(name);

    if (!g_englishInstalled) {
        if (auto *english = translatorFor(QStringLiteral("en"))) {
            QCoreApplication::installTranslator(english);
            g_englishInstalled = true;
        }
    }

    // The toolkit's own texts of its standard controls (dialog buttons, ...).
    if (g_installedQtBase) {
        // Rebuilt on every load, even for the same language, because it is not cached.
        QCoreApplication::removeTranslator(g_installedQtBase);
        delete g_installedQtBase;
        g_installedQtBase = nullptr;
    }
    // English relies on the toolkit's built-in texts; if no qtbase file is found for the language,
    // none is installed.
    if (language != QLatin1String("en")) {
        auto *qtBase = new QTranslator(QCoreApplication::instance());
        if (qtBase->load(QStringLiteral("qtbase_") + language,
                         QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
            QCoreApplication::installTranslator(qtBase);
            g_installedQtBase = qtBase;
        } else {
            delete qtBase;
        }
    }

    // English, or a language whose table fails to load, yields nullptr, which removes the previous
    // table and leaves English answering. An unchanged table is not reinstalled.
    QTranslator *table = language == QLatin1String("en") ? nullptr : translatorFor(language);
    if (g_installedLanguage != table) {
        if (g_installedLanguage) {
            QCoreApplication::removeTranslator(g_installedLanguage);
        }
        g_installedLanguage = table;
        if (table) {
            QCoreApplication::installTranslator(table);
        }
    }
    // The requested name is stored even when the table fell back: load("fr") returns "fr" while
    // messages stay English.
    g_currentLocaleName = name;
    QLocale::setDefault(QLocale(name));
    return name;
}

QString AppLocalizationDelegate::currentLocaleName() {
    return g_currentLocaleName;
}
