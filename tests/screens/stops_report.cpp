// The report of a Nolt with 5,000 events: the map, the filter panel with every category open,
// the cluster and type sheets, the details of an event, the legend, the timelapse, the colour
// modes and their menu.
#include "screen_tour.h"

#include "app_frame.h"
#include "map/event_clusterer.h"
#include "reports/map_screen_state.h"
#include "screens/reports/map_screen.h"
#include "screens/reports/nolt_reports.h"
#include "widgets/map/cluster_event_sheets.h"
#include "widgets/map/legend_panel.h"
#include "widgets/map/sliding_filter_panel.h"
#include "widgets/map/slippy_map_view.h"
#include "widgets/nolt_card.h"
#include "widgets/nolt_card_list.h"

#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QTest>
#include <QToolButton>

namespace screen_check {

namespace {

// Sizes given to the `sizes` field of the plain, panel, legend and timelapse stops below; the
// other stops leave that field as it is.
const QList<QSize> kWide = {QSize(800, 800), QSize(1280, 900), QSize(1920, 1080)};

// Turns a check into the result a stop action returns: an empty string when the state was reached,
// otherwise the reason text given by the caller.
QString ok(bool reached, const char *why) {
    return reached ? QString() : QString::fromLatin1(why);
}

// Looks the map screen up by its object name; it can be null, so every caller checks it before
// use.
MapScreen *map(Tour &tour) {
    return tour.shown<MapScreen>(QStringLiteral("mapScreen"));
}

// Clicks the cluster with the most members among those drawn well inside the map, then waits up to
// 5 seconds for the cluster sheet to be visible. Returns "no map", "no cluster in sight", "no
// cluster sheet" or an empty string.
QString clickCluster(Tour &tour) {
    MapScreen *screen = map(tour);
    if (!screen)
        return QStringLiteral("no map");
    SlippyMapView *view = screen->mapView();
    const ClusterLevel &level = view->currentClusters();
    const MapCluster *biggest = nullptr;
    // Only clusters at least 60 pixels inside every edge count: on an 800×800 view, a point must
    // lie in 60..739 on both axes.
    for (const MapCluster &cluster : level.clusters) {
        const QPointF at = view->screenPointOf(cluster);
        if (!view->rect().adjusted(60, 60, -60, -60).contains(at.toPoint()))
            continue;
        // The comparison is strict, so when two clusters have the same member count the one that
        // comes first in the level wins.
        if (!biggest || cluster.memberCount > biggest->memberCount)
            biggest = &cluster;
    }
    if (!biggest)
        return QStringLiteral("no cluster in sight");
    QTest::mouseClick(view, Qt::LeftButton, {}, view->screenPointOf(*biggest).toPoint());
    return ok(
        Tour::waitFor([&] { return screen->clusterSheet() && screen->clusterSheet()->isVisible(); },
                      5000),
        "no cluster sheet");
}

} // namespace

// Builds the report stops in the order they run, each with a title, a subtitle, an action that
// returns an empty string or a reason, and sometimes a closing action. Later stops start from the
// state the earlier ones leave behind: the first one signs in and opens the map, the details stop
// expects the type sheet left open, and the timelapse stop undoes the last colour mode.
QList<Stop> reportStops() {
    QList<Stop> stops;
    // Signs in as the admin, registers one Nolt, adds 5,000 events to it, opens the list of Nolts
    // and then its reports. The map can take up to 60 seconds to show more than 1,000 of the
    // events.
    Stop plain{QStringLiteral("NOLT Insights"), QStringLiteral("5,000 events"), [](Tour &tour) {
                   if (!tour.signIn(Tour::kAdmin))
                       return QStringLiteral("sign-in failed");
                   const QString id = tour.registerNolt(QStringLiteral("Atlas of the world"));
                   if (!tour.addEvents(id, 5000))
                       return QStringLiteral("the events were not added");
                   tour.useDrawer(QStringLiteral("myNOltsMenu"));
                   if (!Tour::waitFor([&] {
                           auto *list = tour.shown<NoltCardList>(QStringLiteral("noltCardList"));
                           // The reports button is clicked only once there is exactly one card and
                           // its context gate is Ready.
                           return list && list->records().size() == 1 &&
                                  list->context().gate == NoltCardContext::State::Ready;
                       }))
                       return QStringLiteral("no card");
                   if (!tour.click(QStringLiteral("noltReportsButton")))
                       return QStringLiteral("no reports button");
                   return ok(Tour::waitFor(
                                 [&] {
                                     // The screen is looked up again on every poll, because it may
                                     // not exist yet when the wait begins.
                                     return map(tour) &&
                                            map(tour)->state().shownEvents().size() > 1000;
                                 },
                                 60000),
                             "the map did not show the events");
               }};
    plain.sizes = kWide;
    stops << plain;

    Stop panel{QStringLiteral("NOLT Insights"), QStringLiteral("filters, every category open"),
               [](Tour &tour) {
                   if (!tour.click(QStringLiteral("buttonFilters")))
                       return QStringLiteral("no Filters button");
                   MapScreen *screen = map(tour);
                   if (!screen)
                       return QStringLiteral("no map");
                   // Every tool button in the filter panel whose name starts with "filterCategory"
                   // counts as a category header and is clicked once.
                   int opened = 0;
                   for (QToolButton *header : screen->filterPanel()->findChildren<QToolButton *>())
                       if (header->objectName().startsWith(QLatin1String("filterCategory"))) {
                           QTest::mouseClick(header, Qt::LeftButton);
                           ++opened;
                       }
                   // Lets the clicks take effect before the stop reports. The stop succeeds only
                   // if exactly 4 headers were found; a fifth header would make it fail too.
                   Tour::settle();
                   return ok(opened == 4, "not every category opened");
               },
               [](Tour &tour) {
                   // The closing action presses the close button of the filter panel.
                   tour.click(QStringLiteral("buttonCloseFilters"));
               }};
    panel.sizes = kWide;
    // Names the sliding filter panel in escapeCloses; the cluster, type and details stops below
    // name their own sheet or screen, and the menu stop clears the field.
    panel.escapeCloses = QStringLiteral("slidingFilterPanel");
    stops << panel;

    Stop legend{QStringLiteral("NOLT Insights"), QStringLiteral("legend open"),
                [](Tour &tour) {
                    // Succeeds as soon as the toggle is clicked; the closing action clicks it a
                    // second time to fold the legend away.
                    return ok(tour.click(QStringLiteral("buttonLegendToggle")), "no legend");
                },
                [](Tour &tour) {
                    tour.click(QStringLiteral("buttonLegendToggle"));
                }};
    legend.sizes = kWide;
    stops << legend;

    Stop cluster{QStringLiteral("Cluster sheet"), QStringLiteral("events in a cluster"),
                 [](Tour &tour) { return clickCluster(tour); },
                 [](Tour &tour) {
                     // closeTopOverlay is called until it returns false, so stacked sheets close
                     // one after another, the top one first.
                     if (MapScreen *screen = map(tour))
                         while (screen->closeTopOverlay()) {
                         }
                 }};
    cluster.escapeCloses = QStringLiteral("clusterEventListSheet");
    stops << cluster;

    Stop type{QStringLiteral("Type sheet"),
              QStringLiteral("events of one type"),
              [](Tour &tour) {
                  // Opens the cluster sheet again with the same rule as the cluster stop, then
                  // clicks the centre of the first type row.
                  const QString why = clickCluster(tour);
                  if (!why.isEmpty())
                      return why;
                  auto *rows = tour.shown<QListWidget>(QStringLiteral("clusterTypeRows"));
                  if (!rows || rows->count() == 0)
                      return QStringLiteral("no rows");
                  // The click goes to the list's viewport, at the centre of the first row's
                  // rectangle, because list rows are not widgets of their own.
                  QTest::mouseClick(rows->viewport(), Qt::LeftButton, {},
                                    rows->visualItemRect(rows->item(0)).center());
                  return ok(Tour::waitFor(
                                [&] {
                                    return tour.shown(QStringLiteral("clusterEventTypeSheet")) !=
                                           nullptr;
                                },
                                5000),
                            "no type sheet");
              },
              {}};
    type.escapeCloses = QStringLiteral("clusterEventTypeSheet");
    stops << type;

    // Has no closing action, like the type stop before it, so the event details stay open for the
    // menu stop, which closes them first.
    Stop details{QStringLiteral("Event details"),
                 QStringLiteral("from the type sheet"),
                 [](Tour &tour) {
                     auto *title = tour.shown<QLabel>(QStringLiteral("eventRowTitle"));
                     if (!title) {
                         // Escape took the type sheet away: open it again.
                         auto *rows = tour.shown<QListWidget>(QStringLiteral("clusterTypeRows"));
                         if (rows && rows->count() > 0)
                             QTest::mouseClick(rows->viewport(), Qt::LeftButton, {},
                                               rows->visualItemRect(rows->item(0)).center());
                         // Uses a settle instead of a timed wait; if the row title still cannot be
                         // found, the stop fails with "no event row".
                         Tour::settle();
                         title = tour.shown<QLabel>(QStringLiteral("eventRowTitle"));
                     }
                     if (!title)
                         return QStringLiteral("no event row");
                     // Clicks 4 pixels in from the left edge of the title, at half its height.
                     QTest::mouseClick(title, Qt::LeftButton, {}, QPoint(4, title->height() / 2));
                     return ok(Tour::waitFor(
                                   [&] {
                                       return tour.shown(QStringLiteral("eventDetailScreen")) !=
                                              nullptr;
                                   },
                                   5000),
                               "no details");
                 },
                 {}};
    details.escapeCloses = QStringLiteral("eventDetailScreen");
    stops << details;

    Stop modes{QStringLiteral("Colour modes"), QStringLiteral("menu"),
               [](Tour &tour) {
                   // Empties the overlay stack left by the details stop before the accessibility
                   // button is looked up.
                   if (MapScreen *screen = map(tour))
                       while (screen->closeTopOverlay()) {
                       }
                   auto *button = tour.shown<QToolButton>(QStringLiteral("buttonColorBlindMode"));
                   if (!button)
                       return QStringLiteral("no accessibility button");
                   // As the button opens it, without the nested loop of QMenu::exec.
                   button->menu()->popup(button->mapToGlobal(QPoint(0, button->height())));
                   // The menu is a popup, so the check waits up to 5 seconds for it to become
                   // visible.
                   return ok(Tour::waitFor([&] { return button->menu()->isVisible(); }, 5000),
                             "no menu");
               },
               [](Tour &tour) {
                   // The closing action closes the menu through the tour's dialog closing.
                   tour.closeDialogs();
               }};
    modes.escapeCloses = QString(); // a menu of the toolkit's own
    stops << modes;

    // Makes one stop per colour mode from this list, with the mode's name in the subtitle, for
    // example "Tritanopia, legend open".
    for (const auto &[mode, name] : {std::pair{ColorBlindMode::Tritanopia, "Tritanopia"},
                                     std::pair{ColorBlindMode::Protanopia, "Protanopia"}}) {
        Stop coloured{QStringLiteral("NOLT Insights"),
                      QStringLiteral("%1, legend open").arg(QString::fromLatin1(name)),
                      [chosen = mode](Tour &tour) {
                          MapScreen *screen = map(tour);
                          if (!screen)
                              return QStringLiteral("no map");
                          screen->chooseMode(chosen);
                          // The toggle is clicked only when the legend is folded, because clicking
                          // it while open would close it. The action never fails once the map is
                          // found, and the chosen mode is left in place.
                          if (!screen->legend()->isExpanded())
                              tour.click(QStringLiteral("buttonLegendToggle"));
                          return QString();
                      },
                      {}};
        stops << coloured;
    }

    Stop timelapse{QStringLiteral("NOLT Insights"), QStringLiteral("timelapse running"),
                   [](Tour &tour) {
                       // Sets the Default mode first, so this stop does not show the Protanopia
                       // colours left by the stop before.
                       if (MapScreen *screen = map(tour))
                           screen->chooseMode(ColorBlindMode::Default);
                       if (!tour.click(QStringLiteral("buttonTimelapse")))
                           return QStringLiteral("no timelapse button");
                       // The slider is checked right after the click, with no wait.
                       return ok(tour.shown(QStringLiteral("timelapseSlider")) != nullptr,
                                 "no slider");
                   },
                   [](Tour &tour) {
                       // The closing action clicks the timelapse button again to stop the
                       // timelapse.
                       tour.click(QStringLiteral("buttonTimelapse"));
                   }};
    timelapse.sizes = kWide;
    stops << timelapse;

    Stop reset{QStringLiteral("NOLT Insights"),
               QStringLiteral("reset notice"),
               [](Tour &tour) {
                   MapScreen *screen = map(tour);
                   if (!screen)
                       return QStringLiteral("no map");
                   // Resetting the view must bring up the snack bar, which is checked right away.
                   // This last stop has no closing action.
                   screen->resetMapView();
                   return ok(tour.shown(QStringLiteral("snackBar")) != nullptr, "no notice");
               },
               {}};
    stops << reset;
    return stops;
}

} // namespace screen_check
