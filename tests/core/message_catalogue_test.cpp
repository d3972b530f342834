/*
 * Checks the message catalogue read through S and the language switching done by
 * AppLocalizationDelegate. One test counts the catalogue's keys and checks that none repeats.
 * Parameterised tests check how a language and region become a locale name, whether that language
 * is supported, and which table serves it. Fixture tests load English, Spanish, Hungarian or an
 * unsupported locale, then read texts through S's accessors, including counted texts and their
 * plural forms. Loading a language changes what every accessor returns, so each fixture test puts
 * English back afterwards; the tests that load nothing rely on that.
 */
#include "common/case_name.h"
#include "l10n/app_localization_delegate.h"
#include "l10n/s.h"

#include <QSet>

#include <gtest/gtest.h>

namespace {

// Fixture for every test that calls load, so that the language it leaves behind is reset once the
// test ends.
class LanguageFixture : public ::testing::Test {
protected:
    // Reloads English even when an expectation failed. Without this, a Spanish or Hungarian table
    // would stay loaded and break later English checks such as the "Cancel" read in
    // TextsReadEnglishBeforeAnyLanguageIsLoaded.
    void TearDown() override { AppLocalizationDelegate::load(QStringLiteral("en")); }
};

} // namespace

// Texts of the shell that have no key among the product's 196: the placeholder and error
// pages, empty lists, the link notice, the theme button's tooltip.
const QStringList kShellKeys{"labelPageOnItsWay",     "labelNoRecentActivity",
                             "labelNoItemsAvailable", "labelErrorFetchingVersion",
                             "labelPageNotFound",     "labelNoPageAt",
                             "labelLinkNotOpened",    "labelToggleTheme"};

TEST(MessageCatalogueFiles, CatalogueHasEveryKeyOnce) {
    // Every id of the catalogue, in the same order as the English message file, which
    // message_files_test compares against it.
    const QStringList keys = S::keys();
    // The expected total is 196 + 8 shell keys + the group counts, which add up to 359. Adding or
    // removing a message means changing the matching term here.
    EXPECT_EQ(keys.size(), 196 + kShellKeys.size() + 4 /* the users page */ +
                               3 /* its permissions */ + 2 /* the viewers */ +
                               7 /* event details */ + 11 /* creation */ + 10 /* libraries */ +
                               8 /* reports; "Back" is shared */ + 1 /* feedback */ +
                               4 /* opening a Nolt */ + 11 /* the wizard */ + 1 /* "Error: " */ +
                               60 /* the errors the program raises */ +
                               5 /* a server's answers past the limits, a full disk */ +
                               11 /* jobs: phases, figures, "Show in folder" */ +
                               6 /* the dashboard's first run */ +
                               4 /* a file that does not open, the empty screen */ +
                               7 /* an opened Nolt's files as a list */);
    // A QSet drops repeated keys, so the two sizes match only when no key occurs twice.
    EXPECT_EQ(QSet<QString>(keys.begin(), keys.end()).size(), keys.size());
    // The streamed key names the shell text that is missing.
    for (const QString &key : kShellKeys) {
        EXPECT_TRUE(keys.contains(key)) << key.toStdString();
    }
    // Case matters: these are two different messages.
    EXPECT_NE(S::englishText("labelNOLTRegistered"), S::englishText("labelNoltRegistered"));
}

// One row of the locale table: the language and region passed in, then the expected locale name,
// support flag and table language.
struct LocaleNameCase {
    const char *language;
    const char *region;
    const char *name;
    bool supported;
    // The language whose table serves the name; unsupported languages expect "en".
    const char *table;
};

// Uses only the static functions, so it loads no language and needs no teardown.
class LocaleRules : public ::testing::TestWithParam<LocaleNameCase> {};

// isSupported gets only the language, so the region can never change whether a row is supported.
TEST_P(LocaleRules, NameSupportAndTable) {
    const auto &c = GetParam();
    const QString language = QString::fromLatin1(c.language);
    const QString name =
        AppLocalizationDelegate::localeName(language, QString::fromLatin1(c.region));
    EXPECT_EQ(name, QString::fromLatin1(c.name));
    EXPECT_EQ(AppLocalizationDelegate::isSupported(language), c.supported);
    EXPECT_EQ(AppLocalizationDelegate::tableLanguageFor(name), QString::fromLatin1(c.table));
}

// The rows cover casing ("ES", "mx" still gives "es_MX"), superseded language and region codes
// turned into the ones listed in the name column, and unsupported languages served by the English
// table.
INSTANTIATE_TEST_SUITE_P(Locales, LocaleRules,
                         ::testing::Values(LocaleNameCase{"en", "", "en", true, "en"},
                                           LocaleNameCase{"es", "MX", "es_MX", true, "es"},
                                           LocaleNameCase{"ES", "mx", "es_MX", true, "es"},
                                           LocaleNameCase{"hu", "HU", "hu_HU", true, "hu"},
                                           LocaleNameCase{"fr", "FR", "fr_FR", false, "en"},
                                           LocaleNameCase{"iw", "", "he", false, "en"},
                                           LocaleNameCase{"in", "", "id", false, "en"},
                                           LocaleNameCase{"my", "BU", "my_MM", false, "en"},
                                           LocaleNameCase{"de", "DD", "de_DE", false, "en"},
                                           LocaleNameCase{"fr", "FX", "fr_FR", false, "en"},
                                           LocaleNameCase{"pt", "TP", "pt_TL", false, "en"},
                                           LocaleNameCase{"ar", "YD", "ar_YE", false, "en"},
                                           LocaleNameCase{"fr", "ZR", "fr_CD", false, "en"}),
                         [](const auto &info) {
                             // An empty region has '\0' as its first character, so that row is
                             // named by its language alone.
                             return *info.param.region
                                        ? caseName({info.param.language, info.param.region})
                                        : caseName(info.param.language);
                         });

// The QLocale overload must also judge by language alone: es_MX and hu_HU pass, fr_FR does not.
TEST(LocaleRulesQLocale, RegionIsIgnoredForSupport) {
    EXPECT_TRUE(AppLocalizationDelegate::isSupported(QLocale(QStringLiteral("es_MX"))));
    EXPECT_TRUE(AppLocalizationDelegate::isSupported(QLocale(QStringLiteral("hu_HU"))));
    EXPECT_FALSE(AppLocalizationDelegate::isSupported(QLocale(QStringLiteral("fr_FR"))));
}

TEST_F(LanguageFixture, EnglishTextsAndArguments) {
    // Loads English explicitly, because this test may run before any TearDown has done it.
    AppLocalizationDelegate::load(QStringLiteral("en"));
    EXPECT_EQ(S::appNameTM(), QStringLiteral("Halvora Vantrel+™"));
    EXPECT_EQ(S::labelEventsForType(QStringLiteral("NOLT Opened")),
              QStringLiteral("Events for NOLT Opened"));
    EXPECT_EQ(S::showingEventsUpTo(QStringLiteral("2024-01-02")),
              QStringLiteral("Showing events up to: 2024-01-02"));
    // Checks only the end of the text, so its opening may change without failing the test.
    EXPECT_TRUE(S::labelTwinComingSoon().endsWith(QStringLiteral("conditions.  Coming soon!")));
    EXPECT_EQ(AppLocalizationDelegate::currentLocaleName(), QStringLiteral("en"));
}

// load returns the locale name built from both parts, while the Spanish table serves it.
TEST_F(LanguageFixture, SpanishTable) {
    EXPECT_EQ(AppLocalizationDelegate::load(QStringLiteral("es"), QStringLiteral("MX")),
              QStringLiteral("es_MX"));
    EXPECT_EQ(S::listItemHome(), QStringLiteral("Inicio"));
    EXPECT_EQ(S::labelEventsForType(QStringLiteral("X")), QStringLiteral("Eventos: X"));
    // The app name reads the same in Spanish as in English.
    EXPECT_EQ(S::appNameTM(), QStringLiteral("Halvora Vantrel+™"));
    // Complete: the messages that once fell back to English are Spanish too.
    EXPECT_EQ(S::labelDownload(), QStringLiteral("Descargar"));
    EXPECT_EQ(S::labelWhoCanSee(), QStringLiteral("Quién puede verlo"));
}

TEST_F(LanguageFixture, HungarianTable) {
    AppLocalizationDelegate::load(QStringLiteral("hu"));
    EXPECT_EQ(S::listItemHome(), QStringLiteral("Kezdőlap"));
    EXPECT_EQ(S::labelSize(), QStringLiteral("Méret"));
    EXPECT_EQ(S::labelconfirmDeleteTitle(), QStringLiteral("Megerősítés"));
    EXPECT_EQ(S::labelAnd(), QStringLiteral("és"));
    // Spanish words do not linger after a switch.
    EXPECT_NE(S::labelYes(), QStringLiteral("Sí"));
    EXPECT_EQ(S::labelYes(), QStringLiteral("Igen"));
}

// Spanish is loaded first, so reading "Home" shows that the French request dropped the Spanish
// table rather than keeping it. The reported locale name is still fr_FR even though the texts are
// English.
TEST_F(LanguageFixture, UnsupportedLocaleShowsEnglish) {
    AppLocalizationDelegate::load(QStringLiteral("es"));
    EXPECT_EQ(AppLocalizationDelegate::load(QStringLiteral("fr"), QStringLiteral("FR")),
              QStringLiteral("fr_FR"));
    EXPECT_EQ(S::listItemHome(), QStringLiteral("Home"));
    EXPECT_EQ(AppLocalizationDelegate::currentLocaleName(), QStringLiteral("fr_FR"));
}

// Not a fixture test: it expects English, either because nothing was loaded or because an earlier
// TearDown reloaded it.
TEST(MessageCatalogueEnglish, TextsReadEnglishBeforeAnyLanguageIsLoaded) {
    // The command line loads no language; a test process has loaded none yet either, or has
    // English installed: both read the English of the source.
    EXPECT_EQ(S::lookup("labelCancel"), QStringLiteral("Cancel"));
    // A count of 1 picks the singular form "file".
    EXPECT_EQ(S::labelFilesTotal(1, QStringLiteral("4 B")), QStringLiteral("1 file, 4 B in total"));
    // An unknown id comes back unchanged as its own text.
    EXPECT_EQ(S::lookup("noSuchMessage"), QStringLiteral("noSuchMessage"));
    // englishText returns the raw source, with %n and %1 left in place.
    EXPECT_EQ(S::englishText(QStringLiteral("labelFilesTotal")),
              QStringLiteral("%n files, %1 in total"));
    EXPECT_EQ(S::englishText(QStringLiteral("labelCancel")), QStringLiteral("Cancel"));
}

// Every count text in the three languages, for the counts whose forms differ.
struct PluralCase {
    const char *language;
    int count;
    // Expected text for the count, with the size argument fixed at "3.0 KB".
    const char *files;
    const char *loaded;
    const char *notOnMap;
};

// Inherits LanguageFixture, so English is reloaded after every row.
class PluralForms : public LanguageFixture, public ::testing::WithParamInterface<PluralCase> {};

TEST_P(PluralForms, CountTextsTakeTheFormOfTheirCount) {
    const PluralCase &c = GetParam();
    AppLocalizationDelegate::load(QString::fromLatin1(c.language));
    EXPECT_EQ(S::labelFilesTotal(c.count, QStringLiteral("3.0 KB")), QString::fromUtf8(c.files));
    EXPECT_EQ(S::labelEventsLoaded(c.count), QString::fromUtf8(c.loaded));
    EXPECT_EQ(S::labelEventsNotOnMap(c.count), QString::fromUtf8(c.notOnMap));
}

// For English and Spanish, 0 and 2 take the plural and 1 the singular. Hungarian has one form, so
// 5 is checked as well.
INSTANTIATE_TEST_SUITE_P(
    Languages, PluralForms,
    ::testing::Values(PluralCase{"en", 0, "0 files, 3.0 KB in total", "0 events loaded",
                                 "0 events are not on the map"},
                      PluralCase{"en", 1, "1 file, 3.0 KB in total", "1 event loaded",
                                 "1 event is not on the map"},
                      PluralCase{"en", 2, "2 files, 3.0 KB in total", "2 events loaded",
                                 "2 events are not on the map"},
                      PluralCase{"es", 0, "0 archivos, 3.0 KB en total", "0 eventos cargados",
                                 "0 eventos no están en el mapa"},
                      PluralCase{"es", 1, "1 archivo, 3.0 KB en total", "1 evento cargado",
                                 "1 evento no está en el mapa"},
                      PluralCase{"es", 2, "2 archivos, 3.0 KB en total", "2 eventos cargados",
                                 "2 eventos no están en el mapa"},
                      // Hungarian keeps the noun singular after a number.
                      PluralCase{"hu", 0, "0 fájl, összesen 3.0 KB", "0 esemény betöltve",
                                 "0 esemény nincs a térképen"},
                      PluralCase{"hu", 1, "1 fájl, összesen 3.0 KB", "1 esemény betöltve",
                                 "1 esemény nincs a térképen"},
                      PluralCase{"hu", 2, "2 fájl, összesen 3.0 KB", "2 esemény betöltve",
                                 "2 esemény nincs a térképen"},
                      PluralCase{"hu", 5, "5 fájl, összesen 3.0 KB", "5 esemény betöltve",
                                 "5 esemény nincs a térképen"}),
    [](const auto &info) {
        // Joins the language name and the count with an underscore, so each row gets a distinct
        // test name.
        return caseName(info.param.language) + "_" + std::to_string(info.param.count);
    });

TEST_F(LanguageFixture, CountsWithoutACountedNounKeepTheirWording) {
    AppLocalizationDelegate::load(QStringLiteral("en"));
    EXPECT_EQ(S::labelShowingOf(1, 1), QStringLiteral("Showing 1 of 1"));
    EXPECT_EQ(S::labelShowingOf(20, 57), QStringLiteral("Showing 20 of 57"));
    EXPECT_EQ(S::labelStarRating(1), QStringLiteral("1 of 5 stars"));
    AppLocalizationDelegate::load(QStringLiteral("es"));
    EXPECT_EQ(S::labelShowingOf(20, 57), QStringLiteral("Mostrando 20 de 57"));
    EXPECT_EQ(S::labelStarRating(1), QStringLiteral("1 de 5 estrellas"));
    AppLocalizationDelegate::load(QStringLiteral("hu"));
    // Hungarian puts the numbers before the verb.
    EXPECT_EQ(S::labelShowingOf(20, 57), QStringLiteral("20 / 57 látható"));
    // "%Ln": the count in the locale's digits, as the wizard's overlay showed it before.
    AppLocalizationDelegate::load(QStringLiteral("en"));
    // %Ln formats the count with the locale's group separator: 12345 becomes "12,345" in English.
    EXPECT_EQ(S::labelAddingFiles(12345), QStringLiteral("Adding files: 12,345"));
}
