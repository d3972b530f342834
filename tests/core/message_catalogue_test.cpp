#include "l10n/app_localization_delegate.h"
#include "l10n/s.h"

#include <QDir>
#include <QFile>
#include <QMap>
#include <QSet>
#include <QXmlStreamReader>

#include <gtest/gtest.h>

namespace {

const QString kSourceDir = QDir::cleanPath(QStringLiteral(HALVORA_TEST_DATA_DIR "/../.."));

// The messages each language leaves to English.
const QSet<QString> kSpanishGaps{"labelCompletedSucessfully", "labelDownload",
                                 "labelDownloadProcessStarted", "labelView", "labelWhoCanSee"};
const QSet<QString> kHungarianGaps{"labelAnd",
                                   "labelconfirmDeleteTitle",
                                   "labelFeedbackRateYourExperience",
                                   "labelFeedbackYourThoughts",
                                   "labelGiveUsYourOpinion",
                                   "labelSignLicense",
                                   "labelSize"};

struct TsEntry {
    QString source;
    QString translation;
    bool unfinished = false;
};

QMap<QString, TsEntry> readTs(const QString &language) {
    QFile file(kSourceDir + QStringLiteral("/translations/halvora_%1.ts").arg(language));
    EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << file.fileName().toStdString();
    QMap<QString, TsEntry> entries;
    QXmlStreamReader xml(&file);
    QString id;
    TsEntry entry;
    while (!xml.atEnd()) {
        xml.readNext();
        if (xml.isStartElement() && xml.name() == QLatin1String("message")) {
            id = xml.attributes().value(QLatin1String("id")).toString();
            entry = {};
        } else if (xml.isStartElement() && xml.name() == QLatin1String("source")) {
            entry.source = xml.readElementText();
        } else if (xml.isStartElement() && xml.name() == QLatin1String("translation")) {
            entry.unfinished =
                xml.attributes().value(QLatin1String("type")) == QLatin1String("unfinished");
            entry.translation = xml.readElementText();
        } else if (xml.isEndElement() && xml.name() == QLatin1String("message")) {
            EXPECT_FALSE(entries.contains(id)) << "duplicate id " << id.toStdString();
            entries.insert(id, entry);
        }
    }
    EXPECT_FALSE(xml.hasError()) << xml.errorString().toStdString();
    return entries;
}

class LanguageFixture : public ::testing::Test {
protected:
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
    const QStringList keys = S::keys();
    EXPECT_EQ(keys.size(), 196 + kShellKeys.size() + 4 /* the users page */ + 11 /* creation */ +
                               10 /* libraries */ + 8 /* reports; "Back" is shared */ +
                               1 /* feedback */ + 4 /* opening a Nolt */ + 11 /* the wizard */);
    EXPECT_EQ(QSet<QString>(keys.begin(), keys.end()).size(), keys.size());
    for (const QString &key : kShellKeys) {
        EXPECT_TRUE(keys.contains(key)) << key.toStdString();
    }
    // Case matters: these are two different messages.
    EXPECT_NE(S::englishText("labelNOLTRegistered"), S::englishText("labelNoltRegistered"));
}

TEST(MessageCatalogueFiles, EveryTableHoldsEveryKeyExceptItsGaps) {
    const QStringList keys = S::keys();
    const struct {
        const char *language;
        QSet<QString> gaps;
    } tables[] = {{"en", {}}, {"es", kSpanishGaps}, {"hu", kHungarianGaps}};
    for (const auto &table : tables) {
        SCOPED_TRACE(table.language);
        const auto entries = readTs(QString::fromLatin1(table.language));
        for (const QString &key : keys) {
            SCOPED_TRACE(key.toStdString());
            if (table.gaps.contains(key)) {
                EXPECT_FALSE(entries.contains(key)) << "a listed gap has an entry";
                continue;
            }
            ASSERT_TRUE(entries.contains(key)) << "missing";
            const TsEntry &entry = entries.value(key);
            EXPECT_FALSE(entry.translation.trimmed().isEmpty()) << "empty translation";
            EXPECT_FALSE(entry.unfinished) << "unfinished translation";
            EXPECT_EQ(entry.source, S::englishText(key)) << "source differs from the default";
            if (entry.source.contains(QLatin1String("%1"))) {
                EXPECT_TRUE(entry.translation.contains(QLatin1String("%1"))) << "argument lost";
            }
        }
        for (auto it = entries.cbegin(); it != entries.cend(); ++it) {
            EXPECT_TRUE(keys.contains(it.key())) << "unknown id " << it.key().toStdString();
        }
    }
}

TEST(MessageCatalogueFiles, EnglishTableEqualsTheDefaults) {
    const auto entries = readTs(QStringLiteral("en"));
    for (auto it = entries.cbegin(); it != entries.cend(); ++it) {
        EXPECT_EQ(it.value().translation, S::englishText(it.key())) << it.key().toStdString();
    }
}

struct LocaleNameCase {
    const char *language;
    const char *region;
    const char *name;
    bool supported;
    const char *table;
};

class LocaleRules : public ::testing::TestWithParam<LocaleNameCase> {};

TEST_P(LocaleRules, NameSupportAndTable) {
    const auto &c = GetParam();
    const QString language = QString::fromLatin1(c.language);
    const QString name =
        AppLocalizationDelegate::localeName(language, QString::fromLatin1(c.region));
    EXPECT_EQ(name, QString::fromLatin1(c.name));
    EXPECT_EQ(AppLocalizationDelegate::isSupported(language), c.supported);
    EXPECT_EQ(AppLocalizationDelegate::tableLanguageFor(name), QString::fromLatin1(c.table));
}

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
                                           LocaleNameCase{"fr", "ZR", "fr_CD", false, "en"}));

TEST(LocaleRulesQLocale, RegionIsIgnoredForSupport) {
    EXPECT_TRUE(AppLocalizationDelegate::isSupported(QLocale(QStringLiteral("es_MX"))));
    EXPECT_TRUE(AppLocalizationDelegate::isSupported(QLocale(QStringLiteral("hu_HU"))));
    EXPECT_FALSE(AppLocalizationDelegate::isSupported(QLocale(QStringLiteral("fr_FR"))));
}

TEST_F(LanguageFixture, EnglishTextsAndArguments) {
    AppLocalizationDelegate::load(QStringLiteral("en"));
    EXPECT_EQ(S::appNameTM(), QStringLiteral("Halvora Vantrel+™"));
    EXPECT_EQ(S::labelEventsForType(QStringLiteral("NOLT Opened")),
              QStringLiteral("Events for NOLT Opened"));
    EXPECT_EQ(S::showingEventsUpTo(QStringLiteral("2024-01-02")),
              QStringLiteral("Showing events up to: 2024-01-02"));
    EXPECT_TRUE(S::labelTwinComingSoon().endsWith(QStringLiteral("conditions.  Coming soon!")));
    EXPECT_EQ(AppLocalizationDelegate::currentLocaleName(), QStringLiteral("en"));
}

TEST_F(LanguageFixture, SpanishTableAndItsGaps) {
    EXPECT_EQ(AppLocalizationDelegate::load(QStringLiteral("es"), QStringLiteral("MX")),
              QStringLiteral("es_MX"));
    EXPECT_EQ(S::listItemHome(), QStringLiteral("Inicio"));
    EXPECT_EQ(S::labelEventsForType(QStringLiteral("X")), QStringLiteral("Eventos: X"));
    EXPECT_EQ(S::appNameTM(), QStringLiteral("Halvora Vantrel+™"));
    for (const QString &gap : kSpanishGaps) {
        const QByteArray id = gap.toLatin1();
        EXPECT_EQ(S::lookup(id.constData(), "unused"), S::englishText(gap)) << id.constData();
    }
    EXPECT_EQ(S::labelDownload(), QStringLiteral("Download"));
    EXPECT_EQ(S::labelWhoCanSee(), QStringLiteral("Who can see"));
}

TEST_F(LanguageFixture, HungarianTableAndItsGaps) {
    AppLocalizationDelegate::load(QStringLiteral("hu"));
    EXPECT_EQ(S::listItemHome(), QStringLiteral("Kezdőlap"));
    EXPECT_EQ(S::labelSize(), QStringLiteral("Size"));
    EXPECT_EQ(S::labelconfirmDeleteTitle(), QStringLiteral("Confirmation"));
    EXPECT_EQ(S::labelAnd(), QStringLiteral("and"));
    // Spanish words do not linger after a switch.
    EXPECT_NE(S::labelYes(), QStringLiteral("Sí"));
    EXPECT_EQ(S::labelYes(), QStringLiteral("Igen"));
}

TEST_F(LanguageFixture, UnsupportedLocaleShowsEnglish) {
    AppLocalizationDelegate::load(QStringLiteral("es"));
    EXPECT_EQ(AppLocalizationDelegate::load(QStringLiteral("fr"), QStringLiteral("FR")),
              QStringLiteral("fr_FR"));
    EXPECT_EQ(S::listItemHome(), QStringLiteral("Home"));
    EXPECT_EQ(AppLocalizationDelegate::currentLocaleName(), QStringLiteral("fr_FR"));
}
