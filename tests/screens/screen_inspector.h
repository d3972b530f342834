#pragma once

#include <QColor>
#include <QHash>
#include <QImage>
#include <QPointer>
#include <QRect>
#include <QRegularExpression>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QWidget>

// Looks at what a window shows, on its rendered pixels and its widgets, and answers what a
// person would find wrong with it: buttons without a visible text or icon, texts cut by their
// widget or a parent, horizontal scroll bars, text and boundaries that do not stand out from
// what is drawn behind them, controls too small to hit, and, in another language than English,
// texts left in English.
namespace screen_check {

// The WCAG contrast ratio of two colours (1 .. 21).
double contrast(const QColor &a, const QColor &b);

// The colour that covers most of `area`, and the colour within it that differs from that one
// the most (seen at least `minimumPixels` times, so stray anti-aliasing does not count).
struct Ink {
    QColor background;
    QColor foreground;
    double ratio = 1.0;
    bool empty = true; // nothing in the area
};
Ink inkOf(const QImage &image, const QRect &area, int minimumPixels = 2);

// Text at 18 point, or bold at 14 point, counts as large: 3:1 is enough there.
bool isLargeText(const QFont &font);

// A short name of a widget for messages: its class, object name and text, with the names of
// its named ancestors.
QString describe(const QWidget *widget);

// Every text a widget shows (its own text, placeholder, items of its model that are in sight).
QStringList shownTexts(const QWidget *widget);

struct Options {
    bool english = true;         // the language shown is English
    QSet<QString> sameInEnglish; // texts that may read the same in every language
    QList<QRegularExpression> sameInEnglishPatterns; // and texts of these forms (sizes, units)
    QSet<QString> englishTexts;                      // every English text of the catalogue
    // The texts each widget showed in English, to compare with this language.
    const QHash<QString, QStringList> *englishByWidget = nullptr; // by widgetKey
    QSet<QString> translations; // every text of the shown language's catalogue
    bool checkContrast = true;  // false for a window dimmed behind a modal dialog
    QStringList markupData;     // data texts that look like markup: always shown as written
};

// What is wrong with one window as it is drawn now.
QStringList inspectWindow(QWidget *window, const Options &options);

// Records what each shown widget of a window says (in English), for a later language.
void recordTexts(QWidget *window, QHash<QString, QStringList> &into);

// Where a widget sits in its window (names and places of it and its ancestors): the same for a
// dialog opened again.
QString widgetKey(const QWidget *widget);

// The windows now shown: the program's window and the dialogs and pop-ups over it, without the
// tool tips and the passing pictures of a theme change.
QList<QWidget *> shownWindows();

// The first widget of `scope`, in tab order, where a person types or chooses (a text field, a
// text area, a drop-down), or null when it has none.
QWidget *firstField(QWidget *scope);

} // namespace screen_check
