// The screen check: every page, dialog and state a user meets, in English, Spanish and
// Hungarian, in the light and the dark theme, at the window sizes people use, looked at on
// the rendered pixels and the widgets (see screen_inspector.h for what is looked for). Each
// group of screens is one test, so the groups run side by side.
//
// With HALVORA_SCREENS_DIR set, every state is also written there as a PNG picture with a line
// in index.tsv, for a person to look through (`./dev screens`).
#include "screen_inspector.h"
#include "screen_tour.h"

#include "app_frame.h"
#include "presentation/language_service.h"
#include "presentation/theme_service.h"
#include "router/app_router.h"
#include "shell/service_registry.h"

#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QMap>
#include <QPainter>
#include <QPushButton>
#include <QRegularExpression>
#include <QTest>
#include <QXmlStreamReader>

#include <gtest/gtest.h>

using namespace screen_check;

namespace {

struct Group {
    const char *name;
    QList<Stop> (*stops)();
};

// The group's name in test listings instead of its bytes.
void PrintTo(const Group &group, std::ostream *out) {
    *out << group.name;
}

const Group kGroups[] = {
    {"SignIn", signInStops}, {"Home", homeStops},         {"Wizard", wizardStops},
    {"Open", openStops},     {"Libraries", libraryStops}, {"Reports", reportStops},
    {"Users", userStops},
};

const char *const kLanguages[] = {"en", "es", "hu"};

QString sourceFile(const QString &relative) {
    return QStringLiteral(HALVORA_SOURCE_DIR "/") + relative;
}

// Texts that read the same in English and in the other languages: one per line, # comments,
// "re:" before a pattern of such texts.
QStringList sameInEnglishLines() {
    QStringList texts;
    QFile file(sourceFile(QStringLiteral("tests/screens/same_in_every_language.txt")));
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        return texts;
    for (const QByteArray &raw : file.readAll().split('\n')) {
        const QString line = QString::fromUtf8(raw).trimmed();
        if (!line.isEmpty() && !line.startsWith(QLatin1Char('#')))
            texts << line;
    }
    return texts;
}

// The texts of one .ts file: its English sources, or its translations (plural forms included).
// Texts with arguments are left out: their English pieces show in the per-widget comparison.
QSet<QString> tsTexts(const QString &language, bool sources) {
    QSet<QString> texts;
    QFile file(sourceFile(QStringLiteral("translations/halvora_%1.ts").arg(language)));
    if (!file.open(QIODevice::ReadOnly))
        return texts;
    QXmlStreamReader xml(&file);
    while (!xml.atEnd()) {
        if (xml.readNext() != QXmlStreamReader::StartElement)
            continue;
        const auto name = xml.name();
        const bool wanted = sources ? name == QLatin1String("source")
                                    : (name == QLatin1String("translation") ||
                                       name == QLatin1String("numerusform"));
        if (!wanted)
            continue;
        const QString text =
            xml.readElementText(QXmlStreamReader::IncludeChildElements).simplified();
        if (!text.isEmpty() && !text.contains(QLatin1Char('%')))
            texts.insert(text);
    }
    return texts;
}

// Every text of a language's catalogue; for English, the sources of every table and the English
// table's own forms.
QSet<QString> catalogue(const QString &language) {
    if (language != QLatin1String("en"))
        return tsTexts(language, false);
    QSet<QString> english = tsTexts(QStringLiteral("en"), false);
    for (const char *code : kLanguages)
        english.unite(tsTexts(QString::fromLatin1(code), true));
    return english;
}

QString fileSafe(QString text) {
    text.replace(QRegularExpression(QStringLiteral("[^A-Za-z0-9]+")), QStringLiteral("-"));
    return text.toLower();
}

class ScreenCheck : public ::testing::TestWithParam<Group> {
protected:
    void SetUp() override {
        m_screens = qEnvironmentVariable("HALVORA_SCREENS_DIR");
        if (!m_screens.isEmpty())
            QDir().mkpath(m_screens);
        for (const QString &line : sameInEnglishLines()) {
            if (line.startsWith(QLatin1String("re:")))
                m_options.sameInEnglishPatterns << QRegularExpression(line.mid(3));
            else
                m_options.sameInEnglish.insert(line);
        }
        m_options.englishTexts = catalogue(QStringLiteral("en"));
        for (const char *code : kLanguages)
            m_translations.insert(QString::fromLatin1(code), catalogue(QString::fromLatin1(code)));
    }

    LanguageService &language() { return ServiceRegistry::instance().get<LanguageService>(); }
    ThemeService &theme() { return ServiceRegistry::instance().get<ThemeService>(); }

    void setLanguage(Tour &tour, const QString &code) {
        if (language().language() != code)
            language().setLanguage(code);
        Tour::settle();
        Q_UNUSED(tour);
    }

    void setDark(Tour &tour, bool dark) {
        if (theme().isDark() != dark)
            theme().setDark(dark);
        // The picture of the old look fades out first.
        Tour::waitFor([&] { return !tour.frame().themeFade(); }, 5000);
    }

    void setSize(Tour &tour, QSize size) {
        tour.frame().resize(size);
        Tour::waitFor([&] { return tour.frame().size() == size; }, 5000);
        Tour::settle();
    }

    // The page or dialog a keyboard rule is about: the topmost dialog, else the shown page.
    static QWidget *keyboardScope(Tour &tour) {
        for (QWidget *window : shownWindows())
            if (window != &tour.frame() && qobject_cast<QDialog *>(window))
                return window;
        AppRouter *router = tour.frame().router();
        const QList<QWidget *> pushed = router->pushedPages();
        return pushed.isEmpty() ? router->currentPage() : pushed.last();
    }

    // Problems are grouped by their kind and widget (texts and figures aside), so one fault seen
    // in many states, languages and sizes is told once, with every place it was seen.
    void record(const Stop &stop, const QString &context, const QString &problem) {
        QString key = problem;
        key.replace(QRegularExpression(QStringLiteral("\"[^\"]*\"")), QStringLiteral("\"…\""));
        key.replace(QRegularExpression(QStringLiteral("[0-9.]+")), QStringLiteral("#"));
        key.replace(QRegularExpression(QStringLiteral("#[0-9a-f]{6}")), QStringLiteral("#"));
        if (!m_failures.contains(key)) {
            m_order << key;
            m_samples[key] = problem;
        }
        m_failures[key][stop.screen + QStringLiteral(" | ") + stop.state] << context;
    }

    // Looks at every shown window of the current state.
    void inspect(Tour &tour, const Stop &stop, const QString &lang, bool dark, QSize size,
                 QHash<QString, QStringList> &english) {
        const QString context = lang +
                                (dark ? QStringLiteral(" dark ") : QStringLiteral(" light ")) +
                                QStringLiteral("%1x%2").arg(size.width()).arg(size.height());
        const QList<QWidget *> windows = shownWindows();
        // Behind a dialog the window is dimmed on purpose (by its dimming layer).
        auto *scrim = tour.frame().findChild<QWidget *>(QStringLiteral("modalScrim"));
        bool modalShown = scrim && scrim->isVisible();
        for (QWidget *window : windows)
            if (window != &tour.frame() && window->isModal())
                modalShown = true;
        int problems = 0;
        for (QWidget *window : windows) {
            Options options = m_options;
            options.english = lang == QLatin1String("en");
            options.englishByWidget = &english;
            options.translations = m_translations.value(lang);
            for (const QString &data : tour.dataTexts())
                if (data.contains(QLatin1Char('<')))
                    options.markupData << data;
            // Behind a modal dialog the window is dimmed on purpose.
            options.checkContrast = !(modalShown && window == &tour.frame());
            for (const QString &problem : inspectWindow(window, options)) {
                if (!isData(tour, problem))
                    record(stop, context, problem);
                ++problems;
            }
            if (options.english) {
                recordTexts(window, english);
                english[widgetKey(window)] += shownTexts(window);
            }
        }
        if (!m_screens.isEmpty())
            savePicture(tour, stop, lang, dark, size, problems);
    }

    // A message about a text the tour made itself (a title, an address): not a translation.
    static bool isData(Tour &tour, const QString &problem) {
        if (!problem.contains(QLatin1String("left in English")) &&
            !problem.contains(QLatin1String("English \"")))
            return false;
        // Texts are compared as shown, without the "&" of keyboard marks.
        const auto plain = [](QString text) {
            return text.remove(QLatin1Char('&')).simplified();
        };
        for (const QString &text : tour.dataTexts())
            if (!text.isEmpty() && problem.contains(plain(text)))
                return true;
        // A data text shortened with an ellipsis.
        static const QRegularExpression quoted(QStringLiteral("\"([^\"]*)(…|\\.\\.\\.)\""));
        auto match = quoted.globalMatch(problem);
        while (match.hasNext()) {
            const QString start = match.next().captured(1);
            if (start.size() < 4)
                continue;
            for (const QString &text : tour.dataTexts())
                if (plain(text).startsWith(start) || start.startsWith(plain(text)))
                    return true;
        }
        return false;
    }

    void savePicture(Tour &tour, const Stop &stop, const QString &lang, bool dark, QSize size,
                     int problems) {
        QImage picture = tour.frame().grab().toImage();
        QPainter painter(&picture);
        const QPoint origin = tour.frame().geometry().topLeft();
        for (QWidget *window : shownWindows()) {
            if (window == &tour.frame())
                continue;
            painter.drawPixmap(window->geometry().topLeft() - origin, window->grab());
        }
        painter.end();
        const QString name = QStringLiteral("%1-%2-%3-%4-%5-%6x%7.png")
                                 .arg(QString::fromLatin1(GetParam().name).toLower())
                                 .arg(m_stopNumber, 2, 10, QLatin1Char('0'))
                                 .arg(fileSafe(stop.screen + QLatin1Char(' ') + stop.state), lang,
                                      dark ? QStringLiteral("dark") : QStringLiteral("light"))
                                 .arg(size.width())
                                 .arg(size.height());
        picture.save(m_screens + QLatin1Char('/') + name);
        QFile index(m_screens + QStringLiteral("/index.tsv"));
        if (index.open(QIODevice::Append | QIODevice::Text))
            index.write(QStringList{QString::fromLatin1(GetParam().name), stop.screen, stop.state,
                                    lang, dark ? QStringLiteral("dark") : QStringLiteral("light"),
                                    QStringLiteral("%1x%2").arg(size.width()).arg(size.height()),
                                    name, QString::number(problems)}
                            .join(QLatin1Char('\t'))
                            .toUtf8() +
                        '\n');
    }

    void checkKeyboardOnArrival(Tour &tour, const Stop &stop) {
        const QString context = QStringLiteral("en light 800x800 keyboard");
        if (stop.firstFocusOnField) {
            QWidget *scope = keyboardScope(tour);
            QWidget *expected = scope ? firstField(scope) : nullptr;
            QWidget *focus = QApplication::focusWidget();
            // The first field, or another control of the page before it (a rating's stars):
            // anything but a place outside the page or none at all.
            const bool inPage = focus && scope->isAncestorOf(focus);
            if (expected && focus != expected && !inPage)
                record(stop, context,
                       QStringLiteral("first focus on %1 instead of the first field %2")
                           .arg(focus ? describe(focus) : QStringLiteral("nothing"),
                                describe(expected)));
        }
        if (!stop.safeDefault.isEmpty()) {
            auto *safe = tour.shown<QPushButton>(stop.safeDefault);
            if (!safe)
                record(stop, context, QStringLiteral("no button ") + stop.safeDefault);
            else if (!safe->isDefault() || !safe->hasFocus())
                record(stop, context,
                       QStringLiteral("the safe choice %1 is not the default button with the focus")
                           .arg(describe(safe)));
        }
    }

    void checkEscape(Tour &tour, const Stop &stop) {
        if (stop.escapeCloses.isEmpty())
            return;
        // Where a key goes: to the open pop-up, else into the modal dialog, else to the focus.
        QWidget *target = QApplication::activePopupWidget();
        if (!target)
            target = QApplication::activeModalWidget();
        if (target && target->focusWidget())
            target = target->focusWidget();
        if (!target)
            target = QApplication::focusWidget();
        if (!target)
            target = tour.shownWidgets(stop.escapeCloses).value(0);
        if (!target) {
            record(stop, QStringLiteral("en light 800x800 keyboard"),
                   stop.escapeCloses + QStringLiteral(" is not shown before Escape"));
            return;
        }
        QTest::keyClick(target, Qt::Key_Escape);
        if (!Tour::waitFor([&] { return tour.shownWidgets(stop.escapeCloses).isEmpty(); }, 3000))
            record(stop, QStringLiteral("en light 800x800 keyboard"),
                   QStringLiteral("Escape leaves ") + stop.escapeCloses + QStringLiteral(" open"));
    }

    void visit(Tour &tour, const Stop &stop) {
        setLanguage(tour, QStringLiteral("en"));
        setDark(tour, false);
        setSize(tour, QSize(800, 800));
        const QString why = stop.reach(tour);
        if (!why.isEmpty()) {
            ADD_FAILURE() << (stop.screen + QStringLiteral(" | ") + stop.state +
                              QStringLiteral(": not reached: ") + why)
                                 .toStdString();
            tour.closeDialogs();
            return;
        }
        checkKeyboardOnArrival(tour, stop);
        // A dialog or pop-up cannot have the language or theme switched under it: it is opened
        // again in each.
        bool reopen = false;
        for (QWidget *window : stop.reopenable ? shownWindows() : QList<QWidget *>())
            reopen = reopen || window != &tour.frame();
        QHash<QString, QStringList> english;
        bool first = true;
        for (const char *code : kLanguages) {
            const QString lang = QString::fromLatin1(code);
            for (const bool dark : {false, true}) {
                for (const QSize size : stop.sizes) {
                    if (reopen && !first) {
                        // Closed, then opened again in this language, theme and size.
                        if (stop.leave)
                            stop.leave(tour);
                        tour.closeDialogs();
                    }
                    setLanguage(tour, lang);
                    setDark(tour, dark);
                    setSize(tour, size);
                    if (reopen && !first) {
                        const QString again = stop.reach(tour);
                        if (!again.isEmpty()) {
                            record(stop, lang, QStringLiteral("not opened again: ") + again);
                            continue;
                        }
                    }
                    first = false;
                    inspect(tour, stop, lang, dark, size, english);
                }
            }
        }
        if (reopen) {
            if (stop.leave)
                stop.leave(tour);
            tour.closeDialogs();
            setLanguage(tour, QStringLiteral("en"));
            setDark(tour, false);
            setSize(tour, QSize(800, 800));
            stop.reach(tour);
        }
        setLanguage(tour, QStringLiteral("en"));
        setDark(tour, false);
        setSize(tour, QSize(800, 800));
        checkEscape(tour, stop);
        if (stop.leave)
            stop.leave(tour);
    }

    QString m_screens;
    Options m_options;
    QHash<QString, QMap<QString, QStringList>> m_failures; // kind -> place -> contexts
    QHash<QString, QString> m_samples;
    QHash<QString, QSet<QString>> m_translations;
    QStringList m_order;
    int m_stopNumber = 0;
};

TEST_P(ScreenCheck, EveryStateInEveryLanguageThemeAndSize) {
    Tour tour;
    const QString failure = tour.start();
    ASSERT_TRUE(failure.isEmpty()) << failure.toStdString();
    for (const Stop &stop : GetParam().stops()) {
        ++m_stopNumber;
        visit(tour, stop);
        if (HasFatalFailure())
            break;
    }
    QStringList lines;
    for (const QString &key : std::as_const(m_order)) {
        QStringList places;
        const QMap<QString, QStringList> &where = m_failures[key];
        for (auto it = where.cbegin(); it != where.cend(); ++it) {
            QStringList contexts = it.value();
            contexts.removeDuplicates();
            places << QStringLiteral("    ") + it.key() + QStringLiteral(" [") +
                          contexts.join(QStringLiteral(", ")) + QLatin1Char(']');
        }
        lines << m_samples.value(key) + QLatin1Char('\n') + places.join(QLatin1Char('\n'));
    }
    if (!m_screens.isEmpty()) {
        QFile out(m_screens + QStringLiteral("/problems-") +
                  QString::fromLatin1(GetParam().name).toLower() + QStringLiteral(".txt"));
        if (out.open(QIODevice::WriteOnly | QIODevice::Text))
            out.write(lines.join(QLatin1Char('\n')).toUtf8() + '\n');
    }
    EXPECT_TRUE(lines.isEmpty()) << lines.size() << " problems:\n"
                                 << lines.join(QLatin1Char('\n')).toStdString();
}

INSTANTIATE_TEST_SUITE_P(Screens, ScreenCheck, ::testing::ValuesIn(kGroups),
                         [](const ::testing::TestParamInfo<Group> &info) {
                             return std::string(info.param.name);
                         });

} // namespace
