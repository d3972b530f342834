/*
 * Lays out and paints the tile of one job: its name, progress bar, percentage and state, a detail
 * line and its text buttons. The texts and the list of actions come from the job alone, and every
 * geometry query (height, buttons, name, reason and progress rectangles) and paint computes the
 * same layout from the font again, so hit areas match what is drawn. Function-level caches keep
 * font measures, button text widths and prepared state labels for the last font seen. Painting can
 * be limited to the pieces an exposed region reaches.
 */
#include "screens/jobs/job_tile.h"

#include "l10n/error_texts.h"
#include "l10n/s.h"
#include "presentation/format_bytes.h"
#include "presentation/job_texts.h"

#include <QFontMetrics>
#include <QHash>
#include <QPainter>
#include <QPainterPath>
#include <QPalette>
#include <QRegion>
#include <QStaticText>
#include <algorithm>
#include <cmath>

namespace {

// Vertical measures in pixels: the bar's height, the gap after the name and after the bar, and the
// gap before the detail line and before the buttons.
constexpr int kBarHeight = 8;
constexpr int kSpacing = 8;
constexpr int kLineGap = 4;
// A button is its text width plus 16 on each side, and the line height plus 8 above and below.
constexpr int kButtonPaddingX = 16;
constexpr int kButtonPaddingY = 8;
constexpr int kButtonGap = 4;

// Used both to measure and to draw the name, so the two agree.
QFont boldOf(const QFont &font) {
    QFont bold = font;
    bold.setBold(true);
    return bold;
}

// Where each piece of a tile goes.
struct TileLayout {
    // card is the drawn tile without the gap below it; detail stays empty when the tile has no
    // detail line; buttons follow the order of actions().
    QRect card, name, bar, line, detail;
    QList<JobTile::Button> buttons;
    int height = 0;
};

// The measures of text a tile's layout needs, kept for the last font and language: a list lays
// out a thousand tiles in one font, and a progress report looks its tile's layout up again.
struct TextMeasures {
    int line = 0;
    int boldLine = 0;
};

// Only one font is kept: any different font measures again, so alternating two fonts measures on
// every call.
TextMeasures measuresFor(const QFont &font) {
    static QFont measuredFont;
    static TextMeasures measured;
    static bool valid = false;
    if (!valid || font != measuredFont) {
        measuredFont = font;
        measured.line = QFontMetrics(font).height();
        measured.boldLine = QFontMetrics(boldOf(font)).height();
        valid = true;
    }
    return measured;
}

// The width of a button's text, kept per font and text (a handful of texts per language).
int buttonTextWidth(const QFont &font, const QString &text) {
    static QFont measuredFont;
    static QHash<QString, int> widths;
    if (font != measuredFont) {
        widths.clear();
        measuredFont = font;
    }
    auto found = widths.constFind(text);
    if (found == widths.cend()) {
        if (widths.size() >= 32)
            widths.clear(); // the texts of an earlier language
        found = widths.insert(text, QFontMetrics(font).horizontalAdvance(text));
    }
    return *found;
}

// The state label, one of a few texts, laid out once per font and language: a progress report
// redraws it with the percentage.
const QStaticText &preparedState(const QString &text, const QFont &font) {
    static QFont preparedFont;
    static QHash<QString, QStaticText> prepared;
    if (font != preparedFont) {
        prepared.clear();
        preparedFont = font;
    }
    auto found = prepared.constFind(text);
    if (found == prepared.cend()) {
        if (prepared.size() >= 16) {
            prepared.clear(); // the labels of an earlier language
        }
        QStaticText label(text);
        label.setTextFormat(Qt::PlainText);
        label.prepare(QTransform(), font);
        found = prepared.insert(text, label);
    }
    return *found;
}

// Stacks the pieces from the top: padding, bold name line, 8, bar of 8, 8, percentage line, then
// an optional detail line (4 plus a line) and an optional button row, then padding. Only font
// measures add height, so the width never changes it.
TileLayout layoutTile(const JobTile &tile, const QRect &rect, const QFont &font) {
    const TextMeasures measures = measuresFor(font);
    TileLayout layout;
    const int left = rect.left() + JobTile::kPadding;
    const int width = qMax(0, rect.width() - 2 * JobTile::kPadding);
    int y = rect.top() + JobTile::kPadding;
    layout.name = QRect(left, y, width, measures.boldLine);
    y += measures.boldLine + kSpacing;
    layout.bar = QRect(left, y, width, kBarHeight);
    y += kBarHeight + kSpacing;
    layout.line = QRect(left, y, width, measures.line);
    y += measures.line;
    // A running job keeps its line for the phase's figures, so its height does not change
    // while it reports.
    if (!tile.job().isFinished() || !tile.detail().isEmpty()) {
        y += kLineGap;
        layout.detail = QRect(left, y, width, measures.line);
        y += measures.line;
    }
    const QList<JobTile::Action> actions = tile.actions();
    if (!actions.isEmpty()) {
        y += kLineGap;
        const int buttonHeight = measures.line + 2 * kButtonPaddingY;
        // Starts half a button padding past the content's right edge, so the outermost button's
        // text, not its rect, lines up with the content.
        int right = left + width + kButtonPaddingX / 2;
        // Drawn from the trailing edge: the last action outermost.
        for (auto action = actions.crbegin(); action != actions.crend(); ++action) {
            const int buttonWidth =
                buttonTextWidth(font, JobTile::buttonText(*action)) + 2 * kButtonPaddingX;
            // Walking backwards while prepending keeps the list in actions() order: for
            // showInFolder and dismiss, dismiss is placed rightmost yet stays at index 1.
            layout.buttons.prepend(
                {*action, QRect(right - buttonWidth, y, buttonWidth, buttonHeight)});
            right -= buttonWidth + kButtonGap;
        }
        // The button's last 4 pixels overlap the bottom padding.
        y += buttonHeight - kButtonPaddingY / 2;
    }
    y += JobTile::kPadding;
    layout.card = QRect(rect.left(), rect.top(), rect.width(), y - rect.top());
    // The gap after the card counts in the row's height but is not painted.
    layout.height = layout.card.height() + JobTile::kGap;
    return layout;
}

} // namespace

JobTile::JobTile(const AsyncJob &job)
    : m_job(job) {}

// Clamped like the bar: NaN shows as 0 and 1.7 as 100.
QString JobTile::percentText(double progress) {
    return formatPercent(barFraction(progress) * 100.0);
}

double JobTile::barFraction(double progress) {
    if (std::isnan(progress)) {
        return 0.0;
    }
    return std::clamp(progress, 0.0, 1.0);
}

// A value outside the listed states gives an empty label.
QString JobTile::stateLabel(JobState state) {
    switch (state) {
    case JobState::scheduled:
        return S::labelJobScheduled();
    case JobState::inProgress:
        return S::labelJobInProgress();
    case JobState::completed:
        return S::labelJobCompleted();
    case JobState::failed:
        return S::labelJobFailed();
    }
    return {};
}

QString JobTile::buttonText(Action action) {
    switch (action) {
    case Action::dismiss:
        return S::labelDismiss();
    case Action::cancel:
        return S::labelCancel();
    case Action::showInFolder:
        return S::labelJobShowInFolder();
    }
    return {};
}

QString JobTile::state() const {
    // A cancelled job shows the cancellation text in place of its state's label.
    return m_job.isCancelled() ? ErrorTexts::cancelled().toString() : stateLabel(m_job.state);
}

// A running job offers only cancel, and only when cancellable. A finished job always ends with
// dismiss, preceded by showInFolder for a completed download or extract whose result has a
// non-empty path.
QList<JobTile::Action> JobTile::actions() const {
    if (!m_job.isFinished())
        return m_job.cancellable ? QList<Action>{Action::cancel} : QList<Action>{};
    const bool showsFolder = m_job.state == JobState::completed && m_job.result &&
                             !m_job.result->path.isEmpty() &&
                             (m_job.kind == JobKind::download || m_job.kind == JobKind::extract);
    return showsFolder ? QList<Action>{Action::showInFolder, Action::dismiss}
                       : QList<Action>{Action::dismiss};
}

QString JobTile::reason() const {
    // Only a failure that was not a cancel has a reason; whitespace is collapsed so a multi-line
    // error fits one line.
    return m_job.state == JobState::failed && m_job.failure && !m_job.failure->cancelled
               ? m_job.failure->error.toString().simplified()
               : QString();
}

// A running job shows its progress line; a finished one shows its reason, else its outcome line.
QString JobTile::detail() const {
    if (!m_job.isFinished())
        return JobTexts::progressLine(m_job);
    const QString why = reason();
    if (!why.isEmpty())
        return why;
    // A cancelled job says so in its state label already.
    return m_job.isCancelled() ? QString() : JobTexts::outcomeLine(m_job);
}

int JobTile::height(const QFont &font) const {
    // Height does not depend on width, so any width serves here.
    return layoutTile(*this, QRect(0, 0, 400, 0), font).height;
}

QList<JobTile::Button> JobTile::buttons(const QRect &rect, const QFont &font) const {
    return layoutTile(*this, rect, font).buttons;
}

// Empty when the tile lacks the action, for example dismiss on a running job.
QRect JobTile::buttonRect(Action action, const QRect &rect, const QFont &font) const {
    for (const Button &button : buttons(rect, font)) {
        if (button.action == action)
            return button.rect;
    }
    return {};
}

QRect JobTile::dismissRect(const QRect &rect, const QFont &font) const {
    return buttonRect(Action::dismiss, rect, font);
}

QRect JobTile::nameRect(const QRect &rect, const QFont &font) const {
    return layoutTile(*this, rect, font).name;
}

QRect JobTile::reasonRect(const QRect &rect, const QFont &font) const {
    return layoutTile(*this, rect, font).detail;
}

bool JobTile::isNameElided(const QRect &rect, const QFont &font) const {
    // Measures the name as stored, in bold, against the name line's width.
    return QFontMetrics(boldOf(font)).horizontalAdvance(m_job.name) > nameRect(rect, font).width();
}

bool JobTile::isReasonElided(const QRect &rect, const QFont &font) const {
    // A finished tile with no detail has a zero-width detail rect and an empty text, so this is
    // false.
    return QFontMetrics(font).horizontalAdvance(detail()) > reasonRect(rect, font).width();
}

QRect JobTile::progressRect(const QRect &rect, const QFont &font) const {
    // Uniting with an empty detail rect leaves the bar and line union as it is.
    const TileLayout layout = layoutTile(*this, rect, font);
    return layout.bar.united(layout.line).united(layout.detail);
}

void JobTile::paint(QPainter *painter, const QRect &rect, const QPalette &palette,
                    const QFont &font, int hoveredButton, const QRegion &exposed) const {
    const TileLayout layout = layoutTile(*this, rect, font);
    // Inside the card, away from its rounded corners and border, the card is its plain colour:
    // a part exposed there is filled with it and only the pieces it reaches are drawn again.
    const QRect inside =
        layout.card.adjusted(kRadius, kRadius, -kRadius, -kRadius).intersected(rect);
    const QRect reached = exposed.isEmpty() ? QRect() : (exposed & rect).boundingRect();
    // The whole tile is drawn when no region is given or the exposed part leaves the plain
    // interior; an exposure of only the bar, inside the interior, is filled and redrawn piece by
    // piece.
    const bool whole = exposed.isEmpty() || !inside.contains(reached);
    // The exposed region misses this tile entirely.
    if (!whole && reached.isEmpty()) {
        return;
    }
    const auto draws = [&](const QRect &piece) {
        return whole || exposed.intersects(piece);
    };
    // Saved and restored so pen, brush, font and antialiasing do not carry over to the next tile.
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing);

    // The card.
    if (whole) {
        QColor border = palette.color(QPalette::Mid);
        border.setAlpha(90);
        painter->setPen(QPen(border, 1));
        painter->setBrush(palette.color(QPalette::Base));
        // Inset by half a pixel so the 1-pixel border falls on whole pixels.
        painter->drawRoundedRect(QRectF(layout.card).adjusted(0.5, 0.5, -0.5, -0.5), kRadius,
                                 kRadius);
    } else {
        painter->fillRect(reached, palette.color(QPalette::Base));
    }

    // The name, in bold, on one line; drawn as plain text, whatever it holds.
    if (draws(layout.name)) {
        const QFont bold = boldOf(font);
        painter->setFont(bold);
        painter->setPen(palette.color(QPalette::Text));
        // Newlines become spaces so the name stays on one line before eliding.
        const QString name = QFontMetrics(bold).elidedText(
            QString(m_job.name).replace(QLatin1Char('\n'), QLatin1Char(' ')), Qt::ElideRight,
            layout.name.width());
        painter->drawText(layout.name, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, name);
    }

    // The bar: the track and the filled part.
    if (draws(layout.bar)) {
        painter->setPen(Qt::NoPen);
        painter->setBrush(palette.color(QPalette::AlternateBase));
        const qreal barRadius = kBarHeight / 2.0;
        painter->drawRoundedRect(QRectF(layout.bar), barRadius, barRadius);
        const double fraction = barFraction(m_job.progress);
        if (fraction > 0.0) {
            QRectF filled(layout.bar);
            // At least as wide as the bar is high, so a small fraction still shows round ends: 1%
            // of a 300-wide bar gives 3, drawn as 8.
            filled.setWidth(qMax<qreal>(kBarHeight, filled.width() * fraction));
            painter->setBrush(palette.color(QPalette::Link));
            painter->drawRoundedRect(filled, barRadius, barRadius);
        }
    }

    // The percentage and the state.
    if (draws(layout.line)) {
        painter->setFont(font);
        painter->setPen(palette.color(QPalette::Text));
        painter->drawText(layout.line, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine,
                          percent());
        // Right-aligned on the line, as drawText(AlignRight | AlignVCenter) places it.
        const QStaticText &label = preparedState(state(), font);
        // QRect::right() is left + width - 1, hence the + 1.
        painter->drawStaticText(
            QPointF(layout.line.right() + 1 - label.size().width(), layout.line.top()), label);
    }

    // The phase and its figures, or why it failed.
    if (!layout.detail.isEmpty() && draws(layout.detail)) {
        const QString text = detail();
        painter->setFont(font);
        // A failure reason takes BrightText; progress and outcome lines take PlaceholderText.
        painter->setPen(
            palette.color(reason().isEmpty() ? QPalette::PlaceholderText : QPalette::BrightText));
        painter->drawText(
            layout.detail, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine,
            QFontMetrics(font).elidedText(text, Qt::ElideRight, layout.detail.width()));
    }

    // The text buttons.
    for (int i = 0; i < layout.buttons.size(); ++i) {
        const Button &button = layout.buttons.at(i);
        if (!draws(button.rect))
            continue;
        // hoveredButton is an index into the layout's button order; -1 matches no button.
        if (i == hoveredButton) {
            painter->setPen(Qt::NoPen);
            painter->setBrush(palette.color(QPalette::AlternateBase));
            painter->drawRoundedRect(QRectF(button.rect), kRadius, kRadius);
        }
        painter->setFont(font);
        painter->setPen(palette.color(QPalette::Link));
        painter->drawText(button.rect, Qt::AlignCenter | Qt::TextSingleLine,
                          buttonText(button.action));
    }
    painter->restore();
}
