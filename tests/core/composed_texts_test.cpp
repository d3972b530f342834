/*
 * Checks that composed sentences (a greeting with a name, the sign-in footer and the open prompt)
 * come out whole in English, Spanish and Hungarian, and that callers can render the footer's
 * document names and the words between them. The parameterized fixture loads the case's language
 * before each run and English after it, so one case's language never carries over to the next
 * test.
 */
#include "l10n/app_localization_delegate.h"
#include "l10n/composed_texts.h"

#include <gtest/gtest.h>

namespace {

// The sentences as a reader sees them. The Hungarian footer keeps the English "and": that
// language's table has no entry for it.
struct ComposedCase {
    // Language code passed to AppLocalizationDelegate::load, also used as the suffix of each
    // instantiated test's name.
    const char *language;
    const char *greeting;
    const char *footer;
    const char *openPrompt;
};

class ComposedSentences : public ::testing::TestWithParam<ComposedCase> {
protected:
    void SetUp() override {
        AppLocalizationDelegate::load(QString::fromLatin1(GetParam().language));
    }
    // Restores English so later tests do not inherit the case's language.
    void TearDown() override { AppLocalizationDelegate::load(QStringLiteral("en")); }
};

} // namespace

TEST_P(ComposedSentences, ReadAsOneSentenceInEachLanguage) {
    const ComposedCase &c = GetParam();
    EXPECT_EQ(ComposedTexts::greeting(QStringLiteral("Ana")), QString::fromUtf8(c.greeting));
    EXPECT_EQ(ComposedTexts::signInFooter(), QString::fromUtf8(c.footer));
    EXPECT_EQ(ComposedTexts::openNoltPrompt(QStringLiteral("C:\\Nolts\\q3.nolt")),
              QString::fromUtf8(c.openPrompt));
}

INSTANTIATE_TEST_SUITE_P(
    Languages, ComposedSentences,
    ::testing::Values(
        ComposedCase{"en", "Hello, Ana. Welcome!",
                     "I agree to the Conditions of Use, Privacy Policy and User Master License",
                     "Would you like to to open: C:\\Nolts\\q3.nolt?"},
        ComposedCase{"es", "Hola, Ana. ¡Le damos la bienvenida!",
                     "Acepto los siguientes documentos: Condiciones de uso, Política de "
                     "privacidad y Licencia maestra de usuario",
                     "¿Desea abrir el siguiente archivo: C:\\Nolts\\q3.nolt?"},
        ComposedCase{"hu", "Üdvözöljük, Ana. Örülünk, hogy itt van!",
                     "Elfogadom a következőket: Felhasználási feltételek, Adatvédelmi "
                     "irányelvek és Felhasználói alaplicenc",
                     "Szeretné megnyitni a következő fájlt: C:\\Nolts\\q3.nolt?"}),
    [](const auto &info) { return std::string(info.param.language); });

// The footer takes one callback per document, given the shown name and the document's key, and one
// for each stretch of plain words; here the words are upper-cased and the links bracketed, so only
// text outside the brackets changes case.
TEST(ComposedFooter, LinksEachDocumentAndFormatsTheWordsBetween) {
    AppLocalizationDelegate::load(QStringLiteral("en"));
    const QString footer = ComposedTexts::signInFooter(
        [](const QString &name, const QString &document) {
            // arg(document, name) puts the key first, giving "[conditions|Conditions of Use]".
            return QStringLiteral("[%1|%2]").arg(document, name);
        },
        [](const QString &words) { return words.toUpper(); });
    EXPECT_EQ(footer, QStringLiteral("I AGREE TO THE [conditions|Conditions of Use], "
                                     "[privacy|Privacy Policy] AND [license|User Master License]"));
}
