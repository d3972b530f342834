#pragma once

#include "models/async_job.h"

#include <QFont>
#include <QList>
#include <QRect>
#include <QSize>
#include <QString>

class QPainter;
class QPalette;
class QRegion;

// One job of the jobs page on a card with rounded corners: its name in bold (elided, never read
// as markup), a progress bar, the percentage with one decimal and the state label, a line with
// the phase and its figures (bytes, speed, time left) while it runs or the reason of a failure
// once it failed, and its text buttons: "Cancel" while it can be stopped, "Show in folder" for a
// completed download or extraction, "Dismiss" for finished jobs.
//
// A tile is drawn, not built from widgets, so that a list of a thousand jobs opens at once and a
// progress report repaints one row only. The jobs page lays the tiles out and passes clicks on
// the buttons on.
class JobTile {
public:
    enum class Action { dismiss, cancel, showInFolder };
    struct Button {
        Action action;
        QRect rect;
    };

    explicit JobTile(const AsyncJob &job);

    const AsyncJob &job() const { return m_job; }

    // "42.5%": the progress times 100 with one decimal, from 0.0% to at most 100.0%; a value that
    // is no number counts as 0.
    static QString percentText(double progress);
    // How full the bar is: the progress between 0 and 1; a value that is no number counts as 0.
    static double barFraction(double progress);
    // "Waiting to start...", "Processing...", "Done!" or "Something went wrong!".
    static QString stateLabel(JobState state);
    static QString buttonText(Action action);

    QString percent() const { return percentText(m_job.progress); }
    // The state label; "Cancelled" for a job the user stopped.
    QString state() const;
    bool hasDismiss() const { return m_job.isFinished(); }
    // The actions the tile offers now, in the order they are drawn.
    QList<Action> actions() const;
    // The failure's reason as the card shows it; empty unless the job failed with one.
    QString reason() const;
    // The line under the percentage: the running phase and its figures, the reason of a
    // failure, or what a completed job left out; empty when there is nothing to tell.
    QString detail() const;

    // The tile's height, the gap below the card included.
    int height(const QFont &font) const;
    // Draws the tile at `rect`. With an `exposed` region that lies inside the card, only the
    // pieces it reaches are drawn (a progress report redraws the bar and the lines under it);
    // otherwise, and with an empty region, the whole tile is.
    void paint(QPainter *painter, const QRect &rect, const QPalette &palette, const QFont &font,
               int hoveredButton, const QRegion &exposed) const;
    // What a change of the progress alone redraws: the bar and the lines under it.
    QRect progressRect(const QRect &rect, const QFont &font) const;
    // The buttons of a tile at `rect`, in the order of actions().
    QList<Button> buttons(const QRect &rect, const QFont &font) const;
    // Where "Dismiss" is drawn in a tile at `rect`; empty when the job has none.
    QRect dismissRect(const QRect &rect, const QFont &font) const;
    QRect buttonRect(Action action, const QRect &rect, const QFont &font) const;
    // Where the name and the detail are drawn, and whether they had to be shortened.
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
