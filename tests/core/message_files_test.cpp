// The message tables in translations/ against the source: they are exactly what lupdate makes of
// the texts written there, Spanish and Hungarian translate every message, and English is written
// only once (in the source; its file holds nothing but the plural forms).
#include "l10n/s.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QSet>
#include <QTemporaryDir>
#include <QXmlStreamReader>

#include <gtest/gtest.h>

namespace {

// The source tree is two levels above the test data directory given at build time; cleanPath folds
// the "..".
const QString kSourceDir = QDir::cleanPath(QStringLiteral(HALVORA_TEST_DATA_DIR "/../.."));
// Appended to failure messages that a rerun of the update script would clear.
const char *const kRegenerate =
    "Run ./dev texts (scripts/update-texts) to bring translations/*.ts up to date with the "
    "source; it keeps the translations already made and marks new or changed texts "
    "type=\"unfinished\".";

// One <message> element: its id attribute, its English source, whether it is counted, whether its
// translation is marked unfinished, and either the single translation or the plural forms.
struct TsMessage {
    QString id;
    QString source;
    bool numerus = false;
    bool unfinished = false;
    QString translation;
    QStringList forms;
};

// Streams the file and builds one entry per <message>. A failed open or parse is recorded as a
// failure without stopping, so the caller still gets whatever was read.
QList<TsMessage> readTs(const QString &path) {
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << path.toStdString();
    QList<TsMessage> messages;
    QXmlStreamReader xml(&file);
    while (!xml.atEnd()) {
        xml.readNext();
        if (!xml.isStartElement())
            continue;
        // A <message> starts a new entry; the <source>, <translation> and <numerusform> elements
        // that follow fill in the last one.
        if (xml.name() == QLatin1String("message")) {
            TsMessage message;
            message.id = xml.attributes().value(QLatin1String("id")).toString();
            message.numerus =
                xml.attributes().value(QLatin1String("numerus")) == QLatin1String("yes");
            messages.append(message);
        } else if (messages.isEmpty()) {
            continue;
        } else if (xml.name() == QLatin1String("source")) {
            messages.last().source = xml.readElementText();
        } else if (xml.name() == QLatin1String("translation")) {
            messages.last().unfinished =
                xml.attributes().value(QLatin1String("type")) == QLatin1String("unfinished");
            // A counted translation holds <numerusform> children. Reading its text would stop at
            // them, so it is skipped and the loop reaches each form instead.
            if (!messages.last().numerus)
                messages.last().translation = xml.readElementText();
        } else if (xml.name() == QLatin1String("numerusform")) {
            messages.last().forms.append(xml.readElementText());
        }
    }
    // A malformed file fails here, with its path and the reader's error.
    EXPECT_FALSE(xml.hasError()) << path.toStdString() << ": " << xml.errorString().toStdString();
    return messages;
}

QString tsPath(const QString &folder, const QString &language) {
    // For example, folder "/t" and "es" give "/t/halvora_es.ts".
    return folder + QStringLiteral("/halvora_%1.ts").arg(language);
}

// When an id occurs twice, the later message replaces the earlier one.
QHash<QString, TsMessage> byId(const QList<TsMessage> &messages) {
    QHash<QString, TsMessage> index;
    for (const TsMessage &message : messages)
        index.insert(message.id, message);
    return index;
}

std::string listed(QStringList ids) {
    // Sorts a copy so that failure messages list ids in a stable order.
    ids.sort();
    return ids.join(QStringLiteral(", ")).toStdString();
}

// "%1" … "%9" of a text, which every translation must keep.
QSet<QString> arguments(const QString &text) {
    QSet<QString> found;
    // Compiled once and reused. %n and %Ln do not match, and "%12" counts as "%1".
    static const QRegularExpression marker(QStringLiteral("%[1-9]"));
    for (auto it = marker.globalMatch(text); it.hasNext();)
        found.insert(it.next().captured());
    return found;
}

// Qt's plural rules: English and Spanish tell one from many, Hungarian has one form.
qsizetype pluralForms(const QString &language) {
    // Any language other than "hu" is given two forms.
    return language == QLatin1String("hu") ? 1 : 2;
}

// Only called with "es" or "hu"; any other value reads as Hungarian.
QString languageName(const QString &language) {
    return language == QLatin1String("es") ? QStringLiteral("Spanish")
                                           : QStringLiteral("Hungarian");
}

} // namespace

// Copies the committed files into a temporary folder, runs the update script on the copies, and
// requires them to come back byte for byte the same. When a file differs, its ids are compared to
// say what changed.
TEST(MessageFiles, AreWhatLupdateMakesOfTheSource) {
    QTemporaryDir made;
    ASSERT_TRUE(made.isValid());
    const QStringList languages{QStringLiteral("en"), QStringLiteral("es"), QStringLiteral("hu")};
    // The script works on the copies, so the committed files are never rewritten by the test.
    for (const QString &language : languages)
        ASSERT_TRUE(QFile::copy(tsPath(kSourceDir + QStringLiteral("/translations"), language),
                                tsPath(made.path(), language)));

    QProcess update;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // The script receives the lupdate tool's path, set at build time, through the LUPDATE
    // variable.
    environment.insert(QStringLiteral("LUPDATE"), QStringLiteral(HALVORA_LUPDATE));
    update.setProcessEnvironment(environment);
    update.start(QStringLiteral("bash"),
                 {kSourceDir + QStringLiteral("/scripts/update-texts"), made.path()});
    // If the script does not finish within 120000 ms (two minutes), the test stops.
    ASSERT_TRUE(update.waitForFinished(120000));
    ASSERT_EQ(update.exitCode(), 0) << update.readAllStandardError().toStdString();

    for (const QString &language : languages) {
        const QString committedPath =
            tsPath(kSourceDir + QStringLiteral("/translations"), language);
        QFile committedFile(committedPath), madeFile(tsPath(made.path(), language));
        ASSERT_TRUE(committedFile.open(QIODevice::ReadOnly));
        ASSERT_TRUE(madeFile.open(QIODevice::ReadOnly));
        // Byte-identical files need no further checks.
        if (committedFile.readAll() == madeFile.readAll())
            continue;

        const auto committed = byId(readTs(committedPath));
        const auto fresh = byId(readTs(tsPath(made.path(), language)));
        QStringList added, gone, changed;
        // An id counts as changed when its English source or its counted flag differs. A changed
        // translation does not count.
        for (auto it = fresh.cbegin(); it != fresh.cend(); ++it) {
            if (!committed.contains(it.key()))
                added.append(it.key());
            else if (committed.value(it.key()).source != it.value().source ||
                     committed.value(it.key()).numerus != it.value().numerus)
                changed.append(it.key());
        }
        for (auto it = committed.cbegin(); it != committed.cend(); ++it) {
            if (!fresh.contains(it.key()))
                gone.append(it.key());
        }
        std::string what;
        if (!added.isEmpty())
            what += "\n  texts in the source that the file lacks: " + listed(added);
        if (!changed.isEmpty())
            what += "\n  texts whose English changed in the source: " + listed(changed);
        if (!gone.isEmpty())
            what += "\n  texts the source no longer has: " + listed(gone);
        // When the id lists agree, the difference lies in formatting or translations.
        if (what.empty())
            what = "\n  the same messages, written differently (edited by hand?)";
        ADD_FAILURE() << "translations/halvora_" << language.toStdString()
                      << ".ts is not what lupdate makes of the source:" << what << "\n"
                      << kRegenerate;
    }
}

// Goes through every id of the English file and sorts each Spanish or Hungarian problem into one
// of four lists, reported once per language.
TEST(MessageFiles, SpanishAndHungarianTranslateEveryMessage) {
    const QString folder = kSourceDir + QStringLiteral("/translations");
    const QList<TsMessage> english = readTs(tsPath(folder, QStringLiteral("en")));
    ASSERT_FALSE(english.isEmpty());
    for (const QString &language : {QStringLiteral("es"), QStringLiteral("hu")}) {
        const auto table = byId(readTs(tsPath(folder, language)));
        QStringList missing, unfinished, wrongForms, lostArguments;
        for (const TsMessage &source : english) {
            if (!table.contains(source.id)) {
                missing.append(source.id);
                continue;
            }
            const TsMessage &message = table.value(source.id);
            // A counted message is checked through its forms, any other through its single
            // translation.
            const QStringList texts =
                message.numerus ? message.forms : QStringList{message.translation};
            const bool empty = std::any_of(texts.cbegin(), texts.cend(), [](const QString &text) {
                return text.trimmed().isEmpty();
            });
            // A message is unfinished when it is marked so, when a counted message has no forms,
            // or when any text is blank after trimming.
            if (message.unfinished || texts.isEmpty() || empty) {
                unfinished.append(source.id);
                continue;
            }
            // For example, a Hungarian counted text must have exactly 1 form, and a Spanish one
            // exactly 2.
            if (message.numerus && texts.size() != pluralForms(language))
                wrongForms.append(source.id);
            for (const QString &text : texts) {
                // Compares sets, so order and repetition do not matter: "%n files, %1 in total"
                // needs {"%1"} in every form.
                if (arguments(text) != arguments(source.source)) {
                    lostArguments.append(source.id);
                    break;
                }
            }
        }
        const std::string file = "translations/halvora_" + language.toStdString() + ".ts";
        const std::string name = languageName(language).toStdString();
        EXPECT_TRUE(missing.isEmpty())
            << file << " lacks the messages " << listed(missing) << ". " << kRegenerate;
        EXPECT_TRUE(unfinished.isEmpty())
            << file << " has no finished " << name << " translation of " << listed(unfinished)
            << ". Write the " << name << " text in its <translation> (each <numerusform> of a "
            << "counted text) and remove type=\"unfinished\".";
        EXPECT_TRUE(wrongForms.isEmpty())
            << file << ": " << name << " counted texts take " << pluralForms(language)
            << " plural form(s); these have another number: " << listed(wrongForms);
        EXPECT_TRUE(lostArguments.isEmpty())
            << file << ": these " << name << " translations do not keep the %1, %2, … of their "
            << "English text: " << listed(lostArguments);
    }
}

// English lives in the source; its file may hold only the plural forms of counted texts.
TEST(MessageFiles, EnglishIsWrittenOnlyInTheSource) {
    const QList<TsMessage> english =
        readTs(tsPath(kSourceDir + QStringLiteral("/translations"), QStringLiteral("en")));
    QStringList withoutSource, repeated, withoutForms;
    for (const TsMessage &message : english) {
        if (message.source.isEmpty())
            withoutSource.append(message.id);
        // A text that is not counted must leave its English translation empty.
        if (!message.numerus && !message.translation.isEmpty())
            repeated.append(message.id);
        // A counted text needs exactly two forms, none of them empty, and no unfinished mark.
        const bool formsDone =
            message.forms.size() == 2 && !message.unfinished && !message.forms.contains(QString());
        if (message.numerus && !formsDone)
            withoutForms.append(message.id);
    }
    EXPECT_TRUE(withoutSource.isEmpty())
        << "No English text in the source for " << listed(withoutSource)
        << ": write it as a //% \"…\" line above the id in its accessor.";
    EXPECT_TRUE(repeated.isEmpty())
        << "translations/halvora_en.ts repeats the English of " << listed(repeated)
        << ": English is written only in the source (the //% line); empty these translations.";
    EXPECT_TRUE(withoutForms.isEmpty())
        << "translations/halvora_en.ts lacks the English singular and plural forms of the counted "
        << "texts " << listed(withoutForms) << ": write both <numerusform>s and remove "
        << "type=\"unfinished\".";
}

TEST(MessageFiles, EveryIdIsOneMessageOfTheCatalogue) {
    const QList<TsMessage> english =
        readTs(tsPath(kSourceDir + QStringLiteral("/translations"), QStringLiteral("en")));
    QStringList ids;
    for (const TsMessage &message : english)
        ids.append(message.id);
    // QStringList equality also compares order, so the file and S::keys() must list ids in the
    // same sequence.
    EXPECT_EQ(ids, S::keys()) << "the embedded list of ids is that of the file";
    // No id may occur twice in the file.
    EXPECT_EQ(QSet<QString>(ids.cbegin(), ids.cend()).size(), ids.size());
}
