#include "screens/jobs/job_tile.h"

#include "l10n/s.h"
#include "presentation/format_bytes.h"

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

constexpr int kBarHeight = 8;
constexpr int kSpacing = 8;
constexpr int kLineGap = 4;
constexpr int kButtonPaddingX = 16;
constexpr int kButtonPaddingY = 8;

QFont boldOf(const QFont &font) {
    QFont bold = font;
    bold.setBold(true);
    return bold;
}

// Where each piece of a tile goes.
struct TileLayout {
    QRect card, name, bar, line, reason, dismiss;
    int height = 0;
};

// The measures of text a tile's layout needs, kept for the last font and language: a list lays
// out a thousand tiles in one font, and a progress report looks its tile's layout up again.
struct TextMeasures {
    int line = 0;
    int boldLine = 0;
    int dismissWidth = 0;
};

TextMeasures measuresFor(const QFont &font, bool withDismiss) {
    static QFont measuredFont;
    static TextMeasures measured;
    static QString measuredDismiss;
    static bool valid = false;
    if (!valid || font != measuredFont) {
        measuredFont = font;
        measured.line = QFontMetrics(font).height();
        measured.boldLine = QFontMetrics(boldOf(font)).height();
        measuredDismiss.clear();
        valid = true;
    }
    if (withDismiss) {
        const QString dismiss = S::labelDismiss();
        if (dismiss != measuredDismiss || measuredDismiss.isEmpty()) {
            measuredDismiss = dismiss;
            measured.dismissWidth = QFontMetrics(font).horizontalAdvance(dismiss);
        }
    }
    return measured;
}

// The state label, one of four texts, laid out once per font and language: a progress report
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

TileLayout layoutTile(const JobTile &tile, const QRect &rect, const QFont &font) {
    const TextMeasures measures = measuresFor(font, tile.hasDismiss());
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
    if (!tile.reason().isEmpty()) {
        y += kLineGap;
        layout.reason = QRect(left, y, width, measures.line);
        y += measures.line;
    }
    if (tile.hasDismiss()) {
        y += kLineGap;
        const int buttonWidth = measures.dismissWidth + 2 * kButtonPaddingX;
        const int buttonHeight = measures.line + 2 * kButtonPaddingY;
        layout.dismiss =
            QRect(left + width - buttonWidth + kButtonPaddingX / 2, y, buttonWidth, buttonHeight);
        y += buttonHeight - kButtonPaddingY / 2;
    }
    y += JobTile::kPadding;
    layout.card = QRect(rect.left(), rect.top(), rect.width(), y - rect.top());
    layout.height = layout.card.height() + JobTile::kGap;
    return layout;
}

} // namespace

JobTile::JobTile(const AsyncJob &job)
    : m_job(job) {}

QString JobTile::percentText(double progress) {
    return formatPercent(barFraction(progress) * 100.0);
}

double JobTile::barFraction(double progress) {
    if (std::isnan(progress)) {
        return 0.0;
    }
    return std::clamp(progress, 0.0, 1.0);
}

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

QString JobTile::reason() const {
    return m_job.state == JobState::failed ? m_job.error.toString().simplified() : QString();
}

int JobTile::height(const QFont &font) const {
    return layoutTile(*this, QRect(0, 0, 400, 0), font).height;
}

QRect JobTile::dismissRect(const QRect &rect, const QFont &font) const {
    return layoutTile(*this, rect, font).dismiss;
}

QRect JobTile::nameRect(const QRect &rect, const QFont &font) const {
    return layoutTile(*this, rect, font).name;
}

QRect JobTile::reasonRect(const QRect &rect, const QFont &font) const {
    return layoutTile(*this, rect, font).reason;
}

bool JobTile::isNameElided(const QRect &rect, const QFont &font) const {
    return QFontMetrics(boldOf(font)).horizontalAdvance(m_job.name) > nameRect(rect, font).width();
}

bool JobTile::isReasonElided(const QRect &rect, const QFont &font) const {
    return QFontMetrics(font).horizontalAdvance(reason()) > reasonRect(rect, font).width();
}

QRect JobTile::progressRect(const QRect &rect, const QFont &font) const {
    const TileLayout layout = layoutTile(*this, rect, font);
    return layout.bar.united(layout.line);
}

void JobTile::paint(QPainter *painter, const QRect &rect, const QPalette &palette,
                    const QFont &font, bool dismissHovered, const QRegion &exposed) const {
    const TileLayout layout = layoutTile(*this, rect, font);
    // Inside the card, away from its rounded corners and border, the card is its plain colour:
    // a part exposed there is filled with it and only the pieces it reaches are drawn again.
    const QRect inside =
        layout.card.adjusted(kRadius, kRadius, -kRadius, -kRadius).intersected(rect);
    const QRect reached = exposed.isEmpty() ? QRect() : (exposed & rect).boundingRect();
    const bool whole = exposed.isEmpty() || !inside.contains(reached);
    if (!whole && reached.isEmpty()) {
        return;
    }
    const auto draws = [&](const QRect &piece) {
        return whole || exposed.intersects(piece);
    };
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing);

    // The card.
    if (whole) {
        QColor border = palette.color(QPalette::Mid);
        border.setAlpha(90);
        painter->setPen(QPen(border, 1));
        painter->setBrush(palette.color(QPalette::Base));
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
        painter->drawStaticText(
            QPointF(layout.line.right() + 1 - label.size().width(), layout.line.top()), label);
    }

    // Why it failed.
    if (!layout.reason.isEmpty() && draws(layout.reason)) {
        painter->setFont(font);
        painter->setPen(palette.color(QPalette::BrightText));
        painter->drawText(
            layout.reason, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine,
            QFontMetrics(font).elidedText(reason(), Qt::ElideRight, layout.reason.width()));
    }

    // "Dismiss", a text button.
    if (!layout.dismiss.isEmpty() && draws(layout.dismiss)) {
        if (dismissHovered) {
            painter->setPen(Qt::NoPen);
            painter->setBrush(palette.color(QPalette::AlternateBase));
            painter->drawRoundedRect(QRectF(layout.dismiss), kRadius, kRadius);
        }
        painter->setFont(font);
        painter->setPen(palette.color(QPalette::Link));
        painter->drawText(layout.dismiss, Qt::AlignCenter | Qt::TextSingleLine, S::labelDismiss());
    }
    painter->restore();
}
