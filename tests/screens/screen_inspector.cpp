/*
 * Checks one shown window against screen rules, each failure being a string "described widget:
 * problem": text and icon contrast measured on grabbed pixels, edge contrast of fields and check
 * boxes, a 24 px clickable minimum, texts cut by their own width or by an ancestor, data shown as
 * markup, and English left in a non-English window. inspectWindow builds a WindowInspector, which
 * grabs the window once into an RGB32 image; run walks the window's visible child widgets and
 * sends each, by type, to its checks, all of which read that one picture. The exported helpers
 * (shownTexts, widgetKey, recordTexts, shownWindows, firstField) are the ones the English
 * comparison and the keyboard checks need. For the per-widget English comparison,
 * Options.englishByWidget must already hold texts that recordTexts gathered, keyed by widgetKey,
 * in an English pass over the same state.
 */
#include "screen_inspector.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAbstractScrollArea>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QScrollBar>
#include <QSlider>
#include <QSpinBox>
#include <QStyleOptionButton>
#include <QTabBar>
#include <QTableView>
#include <QTextDocument>
#include <QTextEdit>
#include <QToolButton>
#include <QTreeView>
#include <QtMath>

#include <algorithm>

namespace screen_check {

namespace {

// Pixels, for both width and height: applied to enabled clickable widgets, to tab heights and to
// menu item heights.
constexpr int kMinimumTarget = 24;
constexpr double kTextRatio = 4.5;
constexpr double kLargeTextRatio = 3.0;
constexpr double kBoundaryRatio = 3.0;

// Turns one sRGB component in 0..1 into linear light, as the WCAG relative-luminance formula does:
// 0 gives 0, 1 gives 1.
double channel(double c) {
    return c <= 0.03928 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
}

// Relative luminance from the three linear components, with green weighted most: white is 1.0,
// black 0.0.
double luminance(const QColor &color) {
    return 0.2126 * channel(color.redF()) + 0.7152 * channel(color.greenF()) +
           0.0722 * channel(color.blueF());
}

// Removes every '&', so a keyboard mark and an escaped "&&" both vanish, then collapses
// whitespace; texts are compared in this form.
QString strip(const QString &text) {
    QString plain = text;
    plain.remove(QLatin1Char('&'));
    return plain.simplified();
}

// A text without any letter (a number, a symbol) belongs to no language, so the English check
// skips it.
bool hasLetters(const QString &text) {
    for (const QChar c : text)
        if (c.isLetter())
            return true;
    return false;
}

// The part of a widget that its ancestors let be seen, in the window's coordinates.
QRect visibleRect(const QWidget *widget, const QWidget *window) {
    // The window itself is whole by definition; without this it would be intersected with nothing
    // and left unclipped.
    if (widget == window)
        return window->rect();
    // Starts from the widget's own rectangle in window coordinates and narrows it by each ancestor
    // below the window, so a row scrolled out of a viewport ends up empty.
    QRect seen(widget->mapTo(window, QPoint(0, 0)), widget->size());
    for (const QWidget *up = widget->parentWidget(); up && up != window; up = up->parentWidget())
        seen &= QRect(up->mapTo(window, QPoint(0, 0)), up->size());
    return seen & window->rect();
}

// True when another widget lies over the middle of this one (a sheet, a dimming layer).
bool covered(const QWidget *widget, QWidget *window, const QRect &seen) {
    // Only the middle point is tested, with childAt, which returns the deepest widget there.
    const QPoint middle = seen.center();
    const QWidget *top = window->childAt(middle);
    // Nothing there, the widget itself or one of its children means the widget shows at its
    // middle.
    if (!top || top == widget || widget->isAncestorOf(top))
        return false;
    // A widget found there that is an ancestor is not counted as covering; any other widget is.
    return !top->isAncestorOf(widget);
}

// Is this a scroll area's viewport? Content inside it may scroll out of sight on purpose.
bool isViewport(const QWidget *widget) {
    // True only when the parent is a scroll area and this widget is exactly its viewport.
    const auto *area = qobject_cast<const QAbstractScrollArea *>(widget->parentWidget());
    return area && area->viewport() == widget;
}

// The ancestor that cuts a widget off, or null when the widget is whole.
const QWidget *cutBy(const QWidget *widget, const QWidget *window) {
    // The widget's rectangle is compared with each ancestor's, all in window coordinates, with a 1
    // px allowance: own columns 10..109 inside an ancestor spanning 0..100 gives 109 > 101, so
    // that ancestor is returned.
    const QRect own(widget->mapTo(window, QPoint(0, 0)), widget->size());
    for (const QWidget *up = widget->parentWidget(); up; up = up->parentWidget()) {
        const QRect room(up->mapTo(window, QPoint(0, 0)), up->size());
        // At the first viewport the walk stops: only the sides are judged there, and ancestors
        // above it are not looked at.
        if (isViewport(up)) {
            // A scrolled list may hide rows above or below; it may not cut a row's side.
            if (own.left() < room.left() - 1 || own.right() > room.right() + 1)
                return up;
            return nullptr;
        }
        // The one-pixel margin keeps rounding in layouts from being reported as a cut.
        if (!room.adjusted(-1, -1, 1, 1).contains(own))
            return up;
        // The walk ends at the window; run only passes widgets whose window() is this window, so
        // it is always met.
        if (up == window)
            break;
    }
    return nullptr;
}

// A text cut on purpose has the whole of it as its tooltip: one with an ellipsis, or one that a
// widget draws shortened itself.
bool elidedOnPurpose(const QWidget *widget, const QString &text) {
    // Without a tooltip no shortened text counts as intentional.
    if (widget->toolTip().isEmpty())
        return false;
    const bool elided = text.contains(QChar(0x2026)) || text.contains(QLatin1String("..."));
    // The tooltip may be rich text; it is turned into plain text before searching it for the shown
    // text.
    QTextDocument tip;
    tip.setHtml(widget->toolTip());
    // Either the shown text carries an ellipsis, or the tooltip contains the shown text whole.
    return elided || tip.toPlainText().contains(text);
}

// Most frequent colour in the area, alpha forced to opaque so that equal colours count together.
// Ties go to whichever colour the hash yields first; an empty area gives black.
QColor mostCommon(const QImage &image, const QRect &area) {
    QHash<QRgb, int> counts;
    const QRect r = area & image.rect();
    for (int y = r.top(); y <= r.bottom(); ++y) {
        const auto *line = reinterpret_cast<const QRgb *>(image.constScanLine(y));
        for (int x = r.left(); x <= r.right(); ++x)
            ++counts[line[x] | 0xff000000u];
    }
    QRgb best = 0;
    int most = -1;
    for (auto it = counts.cbegin(); it != counts.cend(); ++it)
        if (it.value() > most) {
            most = it.value();
            best = it.key();
        }
    return QColor::fromRgb(best);
}

// The colours of a ring `from` .. `to` pixels outside (positive) or inside (negative) a
// rectangle, sampled along the middle of its four sides.
QList<QColor> ringColors(const QImage &image, const QRect &rect, int from, int to) {
    QList<QColor> colors;
    const QRect bounds = image.rect();
    const int cx = rect.center().x();
    const int cy = rect.center().y();
    const int spanX = std::max(1, rect.width() / 4);
    const int spanY = std::max(1, rect.height() / 4);
    auto take = [&](int x, int y) {
        if (bounds.contains(x, y))
            colors << QColor::fromRgb(image.pixel(x, y) | 0xff000000u);
    };
    // d runs from the smaller bound to the larger, so (-2, 0) samples the edge and the two pixels
    // inside it, and (2, 3) the two rows just outside.
    for (int d = std::min(from, to); d <= std::max(from, to); ++d) {
        for (int x = cx - spanX; x <= cx + spanX; ++x) {
            take(x, rect.top() - d);
            take(x, rect.bottom() + d);
        }
        for (int y = cy - spanY; y <= cy + spanY; ++y) {
            take(rect.left() - d, y);
            take(rect.right() + d, y);
        }
    }
    return colors;
}

// Same counting as mostCommon, but over sampled colours; an empty list gives black.
QColor modeOf(const QList<QColor> &colors) {
    QHash<QRgb, int> counts;
    for (const QColor &c : colors)
        ++counts[c.rgb()];
    QRgb best = 0;
    int most = -1;
    for (auto it = counts.cbegin(); it != counts.cend(); ++it)
        if (it.value() > most) {
            most = it.value();
            best = it.key();
        }
    return QColor::fromRgb(best);
}

// Starts at 1.0, the lowest possible ratio, so an empty list yields 1.0 and fails any boundary
// check.
double bestAgainst(const QList<QColor> &colors, const QColor &against) {
    double best = 1.0;
    for (const QColor &c : colors)
        best = std::max(best, contrast(c, against));
    return best;
}

// How well a control's edge stands out: its border or its fill against what is around it.
double boundaryRatio(const QImage &image, const QRect &rect) {
    // Surroundings are the most common colour 2 to 3 px outside, which keeps focus rings and
    // shadows right at the edge from deciding it.
    const QColor outside = modeOf(ringColors(image, rect, 2, 3));
    // Any single pixel of the band from the edge to 2 px inside may count as the border, so a thin
    // line is enough.
    const double border = bestAgainst(ringColors(image, rect, -2, 0), outside);
    // The fill is sampled 4 px inside, away from the border and the rounded corners.
    const QColor fill = mostCommon(image, rect.adjusted(4, 4, -4, -4));
    return std::max(border, contrast(fill, outside));
}

// Two decimals: 4.496 becomes "4.50:1".
QString ratioText(double ratio) {
    return QString::number(ratio, 'f', 2) + QStringLiteral(":1");
}

// Holds one grabbed picture of the window and collects failures while run walks its widgets; the
// picture is taken once at construction, so widgets that change afterwards are judged as they
// were.
class WindowInspector {
public:
    // Options are held by reference and must outlive the inspector; RGB32 keeps every scan line in
    // 32-bit QRgb form for the direct reads below.
    WindowInspector(QWidget *window, const Options &options)
        : m_window(window)
        , m_options(options)
        , m_image(window->grab().toImage().convertToFormat(QImage::Format_RGB32)) {}

    // Returns every failure found; nothing stops at the first one.
    QStringList run() {
        // A menu window is not among its own children, so its actions are checked here before the
        // walk.
        if (auto *menu = qobject_cast<QMenu *>(m_window)) {
            checkEnglish(menu);
            inspectMenu(menu);
        }
        // findChildren is recursive; widgets hidden or belonging to another top-level window are
        // skipped.
        for (QWidget *widget : m_window->findChildren<QWidget *>()) {
            if (!widget->isVisible() || widget->window() != m_window)
                continue;
            // Widgets clipped away entirely by their ancestors are not judged.
            const QRect seen = visibleRect(widget, m_window);
            if (seen.isEmpty())
                continue;
            inspect(widget, seen);
        }
        return m_failures;
    }

private:
    // Prefixes the problem with describe's path, which the caller groups on.
    void fail(const QWidget *widget, const QString &problem) {
        m_failures << describe(widget) + QStringLiteral(": ") + problem;
    }

    // Widget-local rectangle to window coordinates, which are also the grabbed image's pixel
    // coordinates.
    QRect inWindow(const QWidget *widget, QRect local) const {
        return local.translated(widget->mapTo(m_window, QPoint(0, 0)));
    }

    // Ratio needed is 3.0 for large text and 4.5 otherwise; the area is the widget's text box in
    // window coordinates.
    void checkText(const QWidget *widget, QRect area, const QFont &font) {
        // Only the part that shows: a row scrolled half out of sight is judged on its visible half.
        const QRect whole = area;
        area &= visibleRect(widget, m_window);
        // Skipped when contrast is switched off for this window (dimmed behind a dialog) or when
        // something lies over the area's middle.
        if (area.isEmpty() || !m_options.checkContrast || covered(widget, m_window, area))
            return;
        const Ink ink = inkOf(m_image, area);
        // A text scrolled nearly out of sight may show only the blank strip above or below its
        // glyphs: nothing there is read, so there is nothing to judge.
        if (ink.empty && area != whole)
            return;
        // A 14 pt bold font counts as large and needs 3.0; a 12 pt regular one needs 4.5.
        const double needed = isLargeText(font) ? kLargeTextRatio : kTextRatio;
        // The 0.005 allowance matches ratioText's rounding, so no failure prints the needed value
        // as its own.
        if (ink.ratio + 0.005 >= needed)
            return;
        fail(widget, QStringLiteral("text contrast %1 (needs %2; %3 on %4)")
                         .arg(ratioText(ink.ratio), ratioText(needed), ink.foreground.name(),
                              ink.background.name()));
        // With HALVORA_SCREENS_DEBUG set to a folder, the area looked at is saved there.
        if (!qEnvironmentVariableIsEmpty("HALVORA_SCREENS_DEBUG")) {
            // The crop counter makes each saved file name unique within this inspector.
            m_image.copy(area).save(
                qEnvironmentVariable("HALVORA_SCREENS_DEBUG") +
                QStringLiteral("/crop-%1-%2.png").arg(widget->objectName()).arg(++m_crops));
        }
    }

    // Unlike checkText, the rectangle is not clipped to the visible part first.
    void checkBoundary(const QWidget *widget, const QRect &rect, const QString &what) {
        if (!m_options.checkContrast || covered(widget, m_window, rect))
            return;
        const double ratio = boundaryRatio(m_image, rect);
        // Same rounding allowance as for text, against 3.0.
        if (ratio + 0.005 < kBoundaryRatio)
            fail(widget, what + QStringLiteral(" boundary contrast ") + ratioText(ratio));
    }

    // Disabled widgets cannot be clicked, so their size is not judged. The full widget size
    // counts, not its visible part: 20x30 fails.
    void checkTarget(const QWidget *widget) {
        if (!widget->isEnabled())
            return;
        if (widget->width() < kMinimumTarget || widget->height() < kMinimumTarget)
            fail(widget, QStringLiteral("clickable area %1x%2 (needs 24x24)")
                             .arg(widget->width())
                             .arg(widget->height()));
    }

    // Reports only the nearest ancestor that cuts the widget.
    void checkCut(const QWidget *widget) {
        if (const QWidget *by = cutBy(widget, m_window))
            fail(widget, QStringLiteral("cut by ") + describe(by));
    }

    // Compares the texts a widget shows in a non-English run against English texts: whole texts
    // first, then whole-word English pieces inside longer texts.
    void checkEnglish(const QWidget *widget) {
        // A notice of a few seconds keeps the language it was shown in.
        if (m_options.english || widget->objectName() == QLatin1String("snackBar"))
            return;
        // Texts the same widget (by widgetKey) showed in the English run; empty when no such map
        // was given.
        const QStringList english = m_options.englishByWidget
                                        ? m_options.englishByWidget->value(widgetKey(widget))
                                        : QStringList();
        for (const QString &raw : shownTexts(widget)) {
            // A step's number or tick before its title is no word of any language.
            static const QRegularExpression mark(QStringLiteral("^([0-9]+|\u2713)\\s+"));
            // Stripped first, then the leading mark removed: "2  Choose" becomes "Choose".
            const QString text = strip(raw).remove(mark);
            // Texts listed as the same in every language are allowed as they stand.
            if (!hasLetters(text) || m_options.sameInEnglish.contains(text))
                continue;
            bool allowed = false;
            for (const QRegularExpression &pattern : m_options.sameInEnglishPatterns)
                allowed = allowed || pattern.match(text).hasMatch();
            if (allowed)
                continue;
            // A whole text found among the English catalogue texts or among this widget's English
            // texts is reported once and not searched for pieces.
            if (m_options.englishTexts.contains(text) || english.contains(text)) {
                fail(widget, QStringLiteral("text left in English: \"") + text + QLatin1Char('"'));
                continue;
            }
            // An English piece inside a longer text ("... and ...").
            for (const QString &piece : m_options.englishTexts) {
                // Skipped: pieces under 3 characters, pieces that are also a translation in this
                // language, pieces allowed in every language and pieces without letters; each of
                // these would be reported in correct translations.
                if (piece.size() < 3 || m_options.translations.contains(piece) ||
                    m_options.sameInEnglish.contains(piece) || !hasLetters(piece))
                    continue;
                // Only the first occurrence of each piece is tested.
                const qsizetype at = text.indexOf(piece);
                if (at < 0)
                    continue;
                const qsizetype end = at + piece.size();
                // Word bounds keep pieces inside longer words from matching: "Open" in "Opening"
                // has the letter 'i' after it, so it is not reported.
                const bool wordStart = at == 0 || !text.at(at - 1).isLetter();
                const bool wordEnd = end >= text.size() || !text.at(end).isLetter();
                // At most one piece is reported per text.
                if (wordStart && wordEnd) {
                    fail(widget, QStringLiteral("English \"%1\" in: \"%2\"").arg(piece, text));
                    break;
                }
            }
        }
    }

    // The English check runs for every widget; the type checks after it return at the first match,
    // so their order decides which check a subclass gets.
    void inspect(QWidget *widget, const QRect &seen) {
        checkEnglish(widget);
        // A vertical scroll bar is accepted and a horizontal one reported; neither gets further
        // checks.
        if (auto *bar = qobject_cast<QScrollBar *>(widget)) {
            if (bar->orientation() == Qt::Horizontal)
                fail(widget, QStringLiteral("horizontal scroll bar"));
            return;
        }
        if (auto *label = qobject_cast<QLabel *>(widget)) {
            inspectLabel(label, seen);
            return;
        }
        if (auto *button = qobject_cast<QAbstractButton *>(widget)) {
            inspectButton(button, seen);
            return;
        }
        if (auto *edit = qobject_cast<QLineEdit *>(widget)) {
            // A line inside a drop-down is the drop-down's.
            if (qobject_cast<QComboBox *>(edit->parentWidget()))
                return;
            checkTarget(edit);
            checkCut(edit);
            checkBoundary(edit, inWindow(edit, edit->rect()), QStringLiteral("field"));
            // The hint is only judged while the field is empty; 24 px are left for the frame and
            // padding.
            const QString shown = edit->text().isEmpty() ? edit->placeholderText() : QString();
            if (!shown.isEmpty() &&
                edit->fontMetrics().horizontalAdvance(shown) > edit->width() - 24)
                fail(edit, QStringLiteral("hint cut: \"") + shown + QLatin1Char('"'));
            const QString text = edit->text().isEmpty() ? edit->placeholderText() : edit->text();
            // Password and other masked modes are left out, as their glyphs are not the text; the
            // area is inset by 4 px from the frame.
            if (!text.isEmpty() && edit->echoMode() == QLineEdit::Normal)
                checkText(edit, inWindow(edit, edit->rect().adjusted(4, 4, -4, -4)), edit->font());
            return;
        }
        if (auto *combo = qobject_cast<QComboBox *>(widget)) {
            checkTarget(combo);
            checkCut(combo);
            checkBoundary(combo, inWindow(combo, combo->rect()), QStringLiteral("drop-down"));
            const QString text = combo->currentText();
            // 40 px are left for the arrow and padding; a tooltip excuses a cut choice.
            if (!text.isEmpty() &&
                combo->fontMetrics().horizontalAdvance(text) > combo->width() - 40 &&
                combo->toolTip().isEmpty())
                fail(combo, QStringLiteral("choice cut: \"") + text + QLatin1Char('"'));
            // The right 24 px, where the arrow sits, are left out of the contrast area.
            if (!text.isEmpty())
                checkText(combo, inWindow(combo, combo->rect().adjusted(4, 4, -24, -4)),
                          combo->font());
            return;
        }
        // Text areas get only the cut and edge checks; their contents are not measured.
        if (qobject_cast<QTextEdit *>(widget) || qobject_cast<QPlainTextEdit *>(widget)) {
            checkCut(widget);
            checkBoundary(widget, inWindow(widget, widget->rect()), QStringLiteral("text area"));
            return;
        }
        if (auto *slider = qobject_cast<QSlider *>(widget)) {
            checkTarget(slider);
            return;
        }
        if (auto *tabs = qobject_cast<QTabBar *>(widget)) {
            for (int i = 0; i < tabs->count(); ++i) {
                const QRect tab = tabs->tabRect(i);
                // Each tab needs its text width plus 16 px; a tab tooltip excuses a cut text.
                const int needed = tabs->fontMetrics().horizontalAdvance(tabs->tabText(i)) + 16;
                if (tab.width() < needed && tabs->tabToolTip(i).isEmpty())
                    fail(tabs,
                         QStringLiteral("tab text cut: \"") + tabs->tabText(i) + QLatin1Char('"'));
                if (tab.height() < kMinimumTarget)
                    fail(tabs, QStringLiteral("tab too low: %1").arg(tab.height()));
                // checkText clips each tab to what is visible, so tabs scrolled out of the bar are
                // skipped.
                checkText(tabs, inWindow(tabs, tab.adjusted(6, 4, -6, -4)), tabs->font());
            }
            return;
        }
        // QHeaderView is an item view too, so a header met on its own is checked here.
        if (auto *view = qobject_cast<QAbstractItemView *>(widget)) {
            inspectItems(view);
            return;
        }
        if (auto *menu = qobject_cast<QMenu *>(widget)) {
            inspectMenu(menu);
            return;
        }
    }

    // Action rectangles come from the menu in its own coordinates; separators, hidden and textless
    // actions are skipped.
    void inspectMenu(QMenu *menu) {
        for (QAction *action : menu->actions()) {
            if (!action->isVisible() || action->isSeparator() || action->text().isEmpty())
                continue;
            const QRect item = menu->actionGeometry(action);
            if (item.height() < kMinimumTarget)
                fail(menu, QStringLiteral("menu item too low: \"%1\" %2 px")
                               .arg(strip(action->text()))
                               .arg(item.height()));
            // Text width plus 16 px must fit the item: 110 px of text in a 120 px item fails.
            if (menu->fontMetrics().horizontalAdvance(strip(action->text())) + 16 > item.width())
                fail(menu, QStringLiteral("menu item cut: \"") + strip(action->text()) +
                               QLatin1Char('"'));
            // Disabled items are not held to the contrast ratio.
            if (action->isEnabled())
                checkText(menu, inWindow(menu, item.adjusted(4, 2, -4, -2)), menu->font());
        }
    }

    // Links are judged as click targets even when they show nothing else to check.
    void inspectLabel(QLabel *label, const QRect &seen) {
        Q_UNUSED(seen);
        const bool hasPicture = !label->pixmap().isNull() || label->movie();
        const QString text = label->text();
        // A label counts as a link by its class name or by having mouse-accessible links together
        // with an anchor in its text.
        const bool isLink = label->inherits("LinkLabel") ||
                            (label->textInteractionFlags() & Qt::LinksAccessibleByMouse &&
                             text.contains(QLatin1String("<a")));
        if (isLink)
            checkTarget(label);
        // Pictures and empty texts have no glyphs to measure.
        if (hasPicture || strip(text).isEmpty())
            return;
        // AutoText follows Qt::mightBeRichText, the same guess QLabel uses to choose how it
        // displays the text.
        const bool rich = label->textFormat() == Qt::RichText ||
                          (label->textFormat() == Qt::AutoText && Qt::mightBeRichText(text));
        // A data text holding '<' that shows up raw inside a rich label would be parsed as markup.
        for (const QString &data : m_options.markupData)
            if (rich && text.contains(data))
                fail(label, QStringLiteral("data read as markup: \"") + data + QLatin1Char('"'));
        checkCut(label);
        const QSize hint = label->sizeHint();
        // Wrapped labels are judged on height at their current width; the others on width, unless
        // elided on purpose.
        if (label->wordWrap()) {
            const int needed = label->heightForWidth(label->width());
            // One pixel of allowance: needing 41 px in a 40 px label passes.
            if (needed > label->height() + 1)
                fail(label, QStringLiteral("wrapped text cut: needs %1 px high, has %2")
                                .arg(needed)
                                .arg(label->height()));
        } else if (!elidedOnPurpose(label, text)) {
            // Width is checked before height, so a label too narrow is not reported for glyph
            // height as well.
            if (hint.width() > label->width() + 1)
                fail(label, QStringLiteral("text cut: needs %1 px wide, has %2")
                                .arg(hint.width())
                                .arg(label->width()));
            else if (label->fontMetrics().height() > label->contentsRect().height() + 1)
                fail(label, QStringLiteral("glyphs cut: needs %1 px high, has %2")
                                .arg(label->fontMetrics().height())
                                .arg(label->contentsRect().height()));
        }
        // The contents rectangle leaves out the frame and margins.
        checkText(label, inWindow(label, label->contentsRect()), label->font());
    }

    // Icon-only buttons get an icon contrast check instead of a text one; check boxes and radio
    // buttons go to their own text checks.
    void inspectButton(QAbstractButton *button, const QRect &seen) {
        Q_UNUSED(seen);
        const QString text = strip(button->text());
        // A button may show its text and icon through labels of its own (the drawer's entries).
        bool ownLabels = false;
        for (const QLabel *label : button->findChildren<QLabel *>())
            ownLabels = ownLabels || (label->isVisible() && (!strip(label->text()).isEmpty() ||
                                                             !label->pixmap().isNull()));
        // A check box shows its box; its meaning may stand beside it in the row.
        const bool check =
            qobject_cast<QCheckBox *>(button) || qobject_cast<QRadioButton *>(button);
        // A disabled button that takes no focus only keeps a row's shape (a card's inert open).
        const bool spacer = !button->isEnabled() && button->focusPolicy() == Qt::NoFocus;
        // Each exemption accounts for a button that still shows something or is meant to show
        // nothing.
        if (text.isEmpty() && button->icon().isNull() && !ownLabels && !check && !spacer)
            fail(button, QStringLiteral("button with neither text nor icon"));
        checkTarget(button);
        checkCut(button);
        const QSize hint = button->sizeHint();
        // The raw text, '&' included, is given to elidedOnPurpose, so a tooltip is searched for it
        // with its mark.
        if (!text.isEmpty() && hint.width() > button->width() + 1 &&
            !elidedOnPurpose(button, button->text()))
            fail(button, QStringLiteral("text cut: needs %1 px wide, has %2")
                             .arg(hint.width())
                             .arg(button->width()));
        if (auto *box = qobject_cast<QCheckBox *>(button)) {
            inspectCheck(box);
            return;
        }
        if (auto *radio = qobject_cast<QRadioButton *>(button)) {
            // The left 24 px, where the radio indicator is drawn, are left out.
            if (!text.isEmpty())
                checkText(radio, inWindow(radio, radio->rect().adjusted(24, 0, 0, 0)),
                          radio->font());
            return;
        }
        if (!button->isEnabled())
            return; // inactive controls need not stand out
        // A 3 px inset keeps the button's border out of the ink measure.
        const QRect inner = inWindow(button, button->rect().adjusted(3, 3, -3, -3));
        if (!text.isEmpty()) {
            checkText(button, inner, button->font());
        } else if (const QRect shown = inner & visibleRect(button, m_window);
                   m_options.checkContrast && !shown.isEmpty() &&
                   !covered(button, m_window, shown)) {
            // Judged on the part that shows; a sliver at a list's edge without the icon, not.
            const Ink ink = inkOf(m_image, shown);
            // Only a partly shown icon may be blank; a fully shown button without ink fails with
            // ratio below the boundary.
            if (ink.empty && shown != inner)
                return;
            // Icons need the 3.0 of boundaries, not the 4.5 of text.
            if (ink.ratio + 0.005 < kBoundaryRatio)
                fail(button, QStringLiteral("icon contrast ") + ratioText(ink.ratio));
        }
    }

    void inspectCheck(QCheckBox *box) {
        // The option is filled as the box would fill it for painting, so the style returns the
        // indicator where it is drawn.
        QStyleOptionButton option;
        option.initFrom(box);
        option.text = box->text();
        option.iconSize = box->iconSize();
        const QRect indicator =
            box->style()->subElementRect(QStyle::SE_CheckBoxIndicator, &option, box);
        checkBoundary(box, inWindow(box, indicator), QStringLiteral("check box"));
        if (!strip(box->text()).isEmpty() && box->isEnabled()) {
            QRect textArea = box->rect();
            // Text starts 3 px right of the indicator; disabled boxes are not held to the text
            // ratio.
            textArea.setLeft(indicator.right() + 3);
            checkText(box, inWindow(box, textArea), box->font());
        }
    }

    void inspectItems(QAbstractItemView *view) {
        QAbstractItemModel *model = view->model();
        if (!model)
            return;
        const QRect viewport = view->viewport()->rect();
        const QFontMetrics metrics(view->font());
        // Every row and column of the root is visited, so time grows with the model, though only
        // cells in the viewport are judged.
        for (int row = 0; row < model->rowCount(view->rootIndex()); ++row) {
            for (int column = 0; column < model->columnCount(view->rootIndex()); ++column) {
                const QModelIndex index = model->index(row, column, view->rootIndex());
                const QRect cell = view->visualRect(index);
                if (!cell.isValid() || !viewport.intersects(cell))
                    continue;
                const QString text = index.data(Qt::DisplayRole).toString();
                if (text.isEmpty())
                    continue;
                // 12 px of padding, plus the icon width and 4 px (or 20 when no icon size is set),
                // plus 20 for a check box: an 80 px text with a 16 px icon needs 112 px.
                int needed = metrics.horizontalAdvance(text) + 12;
                if (!index.data(Qt::DecorationRole).isNull())
                    needed += view->iconSize().isValid() ? view->iconSize().width() + 4 : 20;
                if (index.flags() & Qt::ItemIsUserCheckable)
                    needed += 20;
                // A tooltip on the cell excuses a cut text.
                if (needed > cell.width() && index.data(Qt::ToolTipRole).toString().isEmpty())
                    fail(view, QStringLiteral("cell text cut: \"") + text + QLatin1Char('"'));
                // Cells are in viewport coordinates, so they are moved by the viewport's offset in
                // the window.
                const QRect area = cell.adjusted(2, 2, -2, -2)
                                       .translated(view->viewport()->mapTo(m_window, QPoint(0, 0)));
                checkText(view, area & visibleRect(view->viewport(), m_window), view->font());
            }
        }
        if (auto *table = qobject_cast<QTableView *>(view))
            inspectHeader(table->horizontalHeader());
        else if (auto *tree = qobject_cast<QTreeView *>(view))
            inspectHeader(tree->header());
    }

    void inspectHeader(QHeaderView *header) {
        // A hidden header, or one without a model, has nothing to judge.
        if (!header || !header->isVisible() || !header->model())
            return;
        const QFontMetrics metrics(header->font());
        for (int section = 0; section < header->count(); ++section) {
            if (header->isSectionHidden(section))
                continue;
            const QString text =
                header->model()->headerData(section, header->orientation()).toString();
            if (text.isEmpty())
                continue;
            const int size = header->sectionSize(section);
            // Section size is compared with text width plus 12 px of padding, regardless of
            // orientation.
            if (metrics.horizontalAdvance(text) + 12 > size)
                fail(header, QStringLiteral("heading cut: \"") + text + QLatin1Char('"'));
            const int left = header->sectionViewportPosition(section);
            // The area is in the header viewport's coordinates, inset by 2 px on each side.
            const QRect area(left + 2, 2, size - 4, header->height() - 4);
            checkText(header, inWindow(header->viewport(), area), header->font());
        }
    }

    QWidget *m_window;
    const Options &m_options;
    QImage m_image;
    QStringList m_failures;
    // Numbers the debug crops so each saved file is distinct.
    int m_crops = 0;
};

} // namespace

// Ratio of the lighter luminance plus 0.05 to the darker plus 0.05, symmetric in its arguments,
// from 1 for equal colours to 21 for black on white (1.05 / 0.05).
double contrast(const QColor &a, const QColor &b) {
    const double la = luminance(a);
    const double lb = luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

// The most common colour is the background; the ink is the colour reached when pixels are taken in
// falling contrast until minimumPixels are counted. If the total never reaches minimumPixels,
// foreground stays the background and ratio keeps its default.
Ink inkOf(const QImage &image, const QRect &area, int minimumPixels) {
    Ink ink;
    const QRect r = area & image.rect();
    // An area outside the image returns a default Ink.
    if (r.isEmpty())
        return ink;
    QHash<QRgb, int> counts;
    for (int y = r.top(); y <= r.bottom(); ++y) {
        const auto *line = reinterpret_cast<const QRgb *>(image.constScanLine(y));
        for (int x = r.left(); x <= r.right(); ++x)
            ++counts[line[x] | 0xff000000u];
    }
    QRgb background = 0;
    int most = -1;
    for (auto it = counts.cbegin(); it != counts.cend(); ++it)
        if (it.value() > most) {
            most = it.value();
            background = it.key();
        }
    ink.background = QColor::fromRgb(background);
    ink.foreground = ink.background;
    // A single colour means the area shows no ink at all.
    ink.empty = counts.size() <= 1;
    // The ink is what stands out most, once stray pixels are set aside: the contrast that at
    // least `minimumPixels` pixels reach (the thin strokes of a "/" are all of different shades,
    // so single colours are not counted).
    QList<std::pair<double, QRgb>> byContrast;
    for (auto it = counts.cbegin(); it != counts.cend(); ++it)
        byContrast.append({contrast(QColor::fromRgb(it.key()), ink.background), it.key()});
    std::sort(byContrast.begin(), byContrast.end(),
              [](const auto &a, const auto &b) { return a.first > b.first; });
    int seen = 0;
    // With 900 white, 3 black and 40 grey pixels and a minimum of 10, black's 3 are not enough and
    // adding grey reaches 43, so the grey's ratio is taken.
    for (const auto &[ratio, rgb] : byContrast) {
        seen += counts.value(rgb);
        if (seen >= minimumPixels) {
            ink.ratio = ratio;
            ink.foreground = QColor::fromRgb(rgb);
            break;
        }
    }
    return ink;
}

bool isLargeText(const QFont &font) {
    double points = font.pointSizeF();
    // pointSizeF is not positive for a font set in pixels; 0.75 converts pixels to points at 96
    // dpi, so 24 px gives 18 pt and counts as large.
    if (points <= 0)
        points = font.pixelSize() * 0.75;
    // 14 pt counts as large only when bold: 19 px bold is 14.25 pt and large.
    return points >= 18.0 || (font.bold() && points >= 14.0);
}

QString describe(const QWidget *widget) {
    QStringList path;
    // Named ancestors only, skipping Qt's internal "qt_" names; only the nearest three are kept.
    for (const QWidget *up = widget->parentWidget(); up; up = up->parentWidget())
        if (!up->objectName().isEmpty() && !up->objectName().startsWith(QLatin1String("qt_")))
            path.prepend(up->objectName());
    while (path.size() > 3)
        path.removeFirst();
    QString own = QString::fromLatin1(widget->metaObject()->className());
    if (!widget->objectName().isEmpty())
        own += QLatin1Char('#') + widget->objectName();
    QString text;
    if (const auto *label = qobject_cast<const QLabel *>(widget))
        text = shownTexts(label).value(0);
    else if (const auto *button = qobject_cast<const QAbstractButton *>(widget))
        text = button->text().isEmpty() ? button->toolTip() : button->text();
    else if (const auto *edit = qobject_cast<const QLineEdit *>(widget))
        text = edit->text().isEmpty() ? edit->placeholderText() : edit->text();
    text = strip(text);
    // Long texts are cut to 57 characters plus "...", 60 in all.
    if (text.size() > 60)
        text = text.left(57) + QStringLiteral("...");
    if (!text.isEmpty())
        own += QStringLiteral(" \"") + text + QLatin1Char('"');
    path << own;
    return path.join(QLatin1Char('/'));
}

QStringList shownTexts(const QWidget *widget) {
    QStringList texts;
    // Tags are stripped by a plain regex; entities such as "&amp;" stay as written.
    if (const auto *label = qobject_cast<const QLabel *>(widget)) {
        QString text = label->text();
        if (label->textFormat() != Qt::PlainText && Qt::mightBeRichText(text))
            text.remove(QRegularExpression(QStringLiteral("<[^>]*>")));
        texts << text;
    } else if (const auto *button = qobject_cast<const QAbstractButton *>(widget)) {
        texts << button->text();
    } else if (const auto *edit = qobject_cast<const QLineEdit *>(widget)) {
        // Only a placeholder counts; text typed in a field is data, not a shown label.
        if (edit->text().isEmpty())
            texts << edit->placeholderText();
    } else if (const auto *combo = qobject_cast<const QComboBox *>(widget)) {
        texts << combo->currentText();
    } else if (const auto *menu = qobject_cast<const QMenu *>(widget)) {
        for (const QAction *action : menu->actions())
            if (action->isVisible())
                texts << action->text();
    } else if (const auto *tabs = qobject_cast<const QTabBar *>(widget)) {
        for (int i = 0; i < tabs->count(); ++i)
            texts << tabs->tabText(i);
    } else if (const auto *header = qobject_cast<const QHeaderView *>(widget)) {
        if (header->model())
            for (int i = 0; i < header->count(); ++i)
                texts << header->model()->headerData(i, header->orientation()).toString();
    } else if (const auto *view = qobject_cast<const QAbstractItemView *>(widget)) {
        if (QAbstractItemModel *model = view->model()) {
            const QRect viewport = view->viewport()->rect();
            for (int row = 0; row < model->rowCount(view->rootIndex()); ++row)
                for (int column = 0; column < model->columnCount(view->rootIndex()); ++column) {
                    const QModelIndex index = model->index(row, column, view->rootIndex());
                    // Only cells that intersect the viewport are taken, as in inspectItems.
                    if (viewport.intersects(view->visualRect(index)))
                        texts << index.data(Qt::DisplayRole).toString();
                }
        }
    }
    // Empty entries are dropped, so an empty list means nothing shown.
    texts.removeAll(QString());
    return texts;
}

// Builds a key that is the same for the same widget across languages, themes and sizes, since it
// rests on names and structure rather than on texts or geometry.
QString widgetKey(const QWidget *widget) {
    QStringList parts;
    for (const QWidget *w = widget; w; w = w->isWindow() ? nullptr : w->parentWidget()) {
        QString part = w->objectName();
        // A named widget contributes its name; an unnamed one, or the window, contributes
        // ".Class[i]", where i counts earlier siblings of the exact same class: the third unnamed
        // label beside two others is ".QLabel[2]".
        if (part.isEmpty() || w->isWindow()) {
            part += QLatin1Char('.') + QString::fromLatin1(w->metaObject()->className());
            int index = 0;
            // A window has no parent in the key, so its index is always 0.
            if (const QWidget *parent = w->isWindow() ? nullptr : w->parentWidget())
                for (const QObject *sibling : parent->children()) {
                    if (sibling == w)
                        break;
                    if (sibling->metaObject() == w->metaObject())
                        ++index;
                }
            part += QLatin1Char('[') + QString::number(index) + QLatin1Char(']');
        }
        parts.prepend(part);
    }
    return parts.join(QLatin1Char('/'));
}

void recordTexts(QWidget *window, QHash<QString, QStringList> &into) {
    // Unlike run, widgets of child windows are not filtered out; texts are stripped and appended,
    // duplicates kept.
    for (QWidget *widget : window->findChildren<QWidget *>()) {
        if (!widget->isVisible())
            continue;
        QStringList texts;
        for (const QString &text : shownTexts(widget))
            texts << strip(text);
        if (!texts.isEmpty())
            into[widgetKey(widget)] += texts;
    }
}

QStringList inspectWindow(QWidget *window, const Options &options) {
    // The inspector lives only for this call, so the options it references need only last as long.
    return WindowInspector(window, options).run();
}

QList<QWidget *> shownWindows() {
    QList<QWidget *> windows;
    for (QWidget *widget : QApplication::topLevelWidgets()) {
        // Tooltips are top-level windows too and are left out by class name or window type.
        if (!widget->isVisible() || widget->inherits("QTipLabel") ||
            widget->windowType() == Qt::ToolTip)
            continue;
        windows << widget;
    }
    return windows;
}

// Follows the focus chain from the scope and returns the first visible, enabled, focusable widget
// inside it that takes input: an editable line edit not inside a drop-down, an editable text edit,
// or any drop-down or spin box; null when there is none.
QWidget *firstField(QWidget *scope) {
    QWidget *start = scope;
    QWidget *widget = scope->nextInFocusChain();
    int guard = 0;
    // Ends when the chain comes back to the scope, or after 5000 steps if it never does.
    while (widget && widget != start && guard++ < 5000) {
        if (scope->isAncestorOf(widget) && widget->isVisible() && widget->isEnabled() &&
            widget->focusPolicy() != Qt::NoFocus) {
            if (auto *edit = qobject_cast<QLineEdit *>(widget)) {
                // A read-only or drop-down's line edit is passed over and the walk goes on.
                if (!edit->isReadOnly() && !qobject_cast<QComboBox *>(edit->parentWidget()))
                    return edit;
            } else if (auto *text = qobject_cast<QTextEdit *>(widget)) {
                if (!text->isReadOnly())
                    return text;
            } else if (auto *plain = qobject_cast<QPlainTextEdit *>(widget)) {
                if (!plain->isReadOnly())
                    return plain;
            } else if (qobject_cast<QComboBox *>(widget) || qobject_cast<QSpinBox *>(widget)) {
                return widget;
            }
        }
        widget = widget->nextInFocusChain();
    }
    return nullptr;
}

} // namespace screen_check
