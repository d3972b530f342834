#pragma once

#include "models/async_job.h"

#include <QFont>
#include <QRect>
#include <QSize>
#include <QString>

class QPainter;
class QPalette;
class QRegion;

// One job of the jobs page on a card with rounded corners: its name in bold (elided, never read
// as markup), a progress bar, the percentage with one decimal and the state label, the reason of
// a failure, and the text button "Dismiss" for completed and failed jobs.
//
// A tile is drawn, not built from widgets, so that a list of a thousand jobs opens at once and a
// progress report repaints one row only. The jobs page lays the tiles out and passes clicks on
// "Dismiss" on.
class JobTile {
public:
    explicit JobTile(const AsyncJob &job);

    const AsyncJob &job() const { return m_job; }

    // "42.5%": the progress times 100 with one decimal, from 0.0% to at most 100.0%; a value that
    // is no number counts as 0.
    static QString percentText(double progress);
    // How full the bar is: the progress between 0 and 1; a value that is no number counts as 0.
    static double barFraction(double progress);
    // "Waiting to start...", "Processing...", "Done!" or "Something went wrong!".
    static QString stateLabel(JobState state);

    QString percent() const { return percentText(m_job.progress); }
    QString state() const { return stateLabel(m_job.state); }
    bool hasDismiss() const { return m_job.isFinished(); }
    // The failure's reason as the card shows it; empty unless the job failed with one.
    QString reason() const;

    // The tile's height, the gap below the card included.
    int height(const QFont &font) const;
    // Draws the tile at `rect`. With an `exposed` region that lies inside the card, only the
    // pieces it reaches are drawn (a progress report redraws the bar and the percentage alone);
    // otherwise, and with an empty region, the whole tile is.
    void paint(QPainter *painter, const QRect &rect, const QPalette &palette, const QFont &font,
               bool dismissHovered, const QRegion &exposed) const;
    // What a change of the progress alone redraws: the bar and the line of the percentage.
    QRect progressRect(const QRect &rect, const QFont &font) const;
    // Where "Dismiss" is drawn in a tile at `rect`; empty when the job has none.
    QRect dismissRect(const QRect &rect, const QFont &font) const;
    // Where the name and the reason are drawn, and whether they had to be shortened.
    QRect nameRect(const QRect &rect, const QFont &font) const;
    QRect reasonRect(const QRect &rect, const QFont &font) const;
    bool isNameElided(const QRect &rect, const QFont &font) const;
    bool isReasonElided(const QRect &rect, const QFont &font) const;

    static constexpr int kGap = 8;      // between two tiles
    static constexpr int kPadding = 16; // inside the card
    static constexpr int kRadius = 12;

private:
    AsyncJob m_job;
};
