/*
 * Builds the report tab of one Nolt and drives its loading. `reload` bumps a generation counter
 * and starts `load` as a coroutine. `load` reads event pages until the page guard stops, fetches
 * the objects, prepares the map on a pool thread and then swaps in a `MapScreen`. After every
 * await, the coroutine checks the `QPointer` and the generation, so a destroyed widget or a newer
 * reload makes the older run return without touching state. Until the map is there, `showStatus`
 * puts the status panel on top, and `retranslate` rebuilds its text from `m_state`, `m_loaded` and
 * `m_failure`. Event details are a second page of `m_pages` over the main page, and they or the
 * map's overlays claim Escape first.
 */
#include "screens/reports/nolt_reports.h"

#include "api/api_service.h"
#include "api/event_page_guard.h"
#include "exceptions/halvora_exception.h"
#include "jobs/background_task.h"
#include "l10n/s.h"
#include "map/tile_loader.h"
#include "platform/timer_wait.h"
#include "reports/map_screen_state.h"
#include "screens/reports/event_detail_screen.h"
#include "screens/reports/map_screen.h"
#include "shell/guarded_zone.h"
#include "widgets/halvora_progress_indicator.h"
#include "widgets/map/slippy_map_view.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QStackedWidget>
#include <QStandardPaths>
#include <QTabWidget>
#include <QVBoxLayout>

namespace {

// Events asked for per request; `skip` grows by this amount after each accepted page, so the third
// request asks for skip 100.
constexpr qint64 kPageSize = 50;

// Joins the pages and does the map's heavy work on a pool thread.
QCoro::Task<std::shared_ptr<PreparedMap>> prepareMap(QList<QList<EventModel>> pages,
                                                     QList<ObjectInfoDto> objects) {
    // The lambda takes both lists by move, so the job owns them without copying the pages.
    return runInBackground<std::shared_ptr<PreparedMap>>(
        [pages = std::move(pages), objects = std::move(objects)]() mutable {
            return PreparedMap::make(std::move(pages), std::move(objects));
        });
}

} // namespace

NoltReports::NoltReports(QString noltId, ApiService &api, QWidget *parent)
    : QWidget(parent)
    , m_noltId(std::move(noltId))
    , m_api(api)
    , m_tiles(new TileLoader(QStandardPaths::writableLocation(QStandardPaths::CacheLocation) +
                                 QStringLiteral("/map-tiles"),
                             api._getUserAgent(), this)) {
    setObjectName(QStringLiteral("noltReports"));
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    // Index 0 is always the main page added below; details pages are added after it, and
    // `closeEventDetails` returns to index 0.
    m_pages = new QStackedWidget(this);
    outer->addWidget(m_pages);

    auto *main = new QWidget(m_pages);
    auto *column = new QVBoxLayout(main);
    column->setContentsMargins(0, 8, 0, 0);
    // The body: centred, at most 1200 wide.
    auto *centre = new QHBoxLayout;
    m_tabs = new QTabWidget(main);
    m_tabs->setObjectName(QStringLiteral("reportTabs"));
    // With zero-factor stretches on both sides and factor 1 for the tabs, any width beyond 1200
    // goes to the stretches, which keeps the tabs centred.
    m_tabs->setMaximumWidth(1200);
    centre->addStretch(0);
    centre->addWidget(m_tabs, 1);
    centre->addStretch(0);
    column->addLayout(centre, 1);
    // The single tab's content: first the status panel, later also the map, switched by
    // `setCurrentWidget`.
    m_tabView = new QStackedWidget(m_tabs);
    // The tab text is left empty here and set by `retranslate`, so it follows language changes.
    m_tabs->addTab(m_tabView, QString());

    m_status = new QWidget(m_tabView);
    auto *statusColumn = new QVBoxLayout(m_status);
    statusColumn->addStretch(1);
    m_busy = new HalvoraProgressIndicator(50, m_status);
    statusColumn->addWidget(m_busy, 0, Qt::AlignHCenter);
    m_statusText = new QLabel(m_status);
    m_statusText->setObjectName(QStringLiteral("labelReportStatus"));
    // Plain text, so an error message from the server is never read as rich text.
    m_statusText->setTextFormat(Qt::PlainText);
    m_statusText->setWordWrap(true);
    m_statusText->setAlignment(Qt::AlignCenter);
    statusColumn->addWidget(m_statusText);
    m_retry = new QPushButton(m_status);
    m_retry->setObjectName(QStringLiteral("buttonRetryReport"));
    // Retry goes through `reload`, which starts a fresh generation and resets the count.
    connect(m_retry, &QPushButton::clicked, this, &NoltReports::reload);
    statusColumn->addWidget(m_retry, 0, Qt::AlignHCenter);
    statusColumn->addStretch(1);
    m_tabView->addWidget(m_status);
    m_pages->addWidget(main);

    // Labels get their text before loading starts; loading begins as soon as the page is built.
    retranslate();
    reload();
}

NoltReports::~NoltReports() {
    // Marks any run in flight as stale and stops outstanding tile requests before the children go
    // away.
    ++m_generation;
    m_tiles->cancelAll();
}

void NoltReports::reload() {
    // Each run remembers its own number; an older run sees the mismatch at its next check and
    // returns before adding to `m_loaded` or changing the view.
    const int generation = ++m_generation;
    m_loaded = 0;
    runGuarded(load(generation));
}

QCoro::Task<> NoltReports::load(int generation) {
    // Becomes null if the widget is destroyed while the coroutine is suspended; members are
    // touched only after checking it.
    QPointer<NoltReports> self(this);
    m_state = Status::Loading;
    showStatus(S::labelEventsLoaded(0), true, false);
    // Pages are kept as they come: one long list growing here would copy itself on the way.
    QList<QList<EventModel>> pages;
    QList<ObjectInfoDto> objects;
    std::shared_ptr<PreparedMap> prepared;
    try {
        // Copied into the coroutine frame so the requests never read the widget's member across a
        // suspension.
        const QString noltId = m_noltId;
        EventPageGuard guard;
        qint64 skip = 0;
        for (;;) {
            const PaginatedDto<EventModel> page =
                co_await m_api.getNoltEventsPage(noltId, skip, kPageSize);
            // Checked before the page is used, so a stale or destroyed page drops the result.
            if (!self || generation != m_generation)
                co_return;
            // The loop ends only here, when the guard rejects a page, or by an exception; a
            // rejected page is not added.
            if (!guard.accept(page.data, skip))
                break;
            m_loaded += int(page.data.size());
            pages.append(page.data);
            skip += kPageSize;
            showStatus(S::labelEventsLoaded(m_loaded), true, false);
        }
        // With no events, the run stops at Empty: no objects are fetched and no map is built.
        if (m_loaded == 0) {
            m_state = Status::Empty;
            showStatus(S::labelNoEventsAvailable(), false, false);
            co_return;
        }
        objects = co_await m_api.getNoltObjects(noltId);
        if (!self || generation != m_generation)
            co_return;
        // Both lists are moved into the background job and are empty locals afterwards.
        prepared = co_await prepareMap(std::move(pages), std::move(objects));
        if (!self || generation != m_generation)
            co_return;
    } catch (const std::exception &) {
        // A failure from a stale run is silent, so it cannot overwrite the state of a newer one.
        if (!self || generation != m_generation)
            co_return;
        m_state = Status::Failed;
        // The failure is kept apart from the sentence, so `retranslate` can rebuild the message in
        // another language.
        m_failure = userErrorText(std::current_exception());
        showStatus(S::labelError() + QLatin1Char(' ') + m_failure.toString(), false, true);
        co_return;
    }
    {
        // Making the map's widgets and showing them take some milliseconds each: the event
        // loop runs in between.
        QPointer<MapScreen> made = new MapScreen(std::move(prepared), m_tiles, m_tabView);
        // A zero delay hands control to the event loop between building the map and showing it;
        // meanwhile the page, the run or the map itself may be gone, and then the new map is
        // deleted (a null `QPointer` deletes nothing).
        co_await Delay(std::chrono::milliseconds(0));
        if (!self || generation != m_generation || !made) {
            delete made;
            co_return;
        }
        m_state = Status::Map;
        // Any map from an earlier successful run is replaced.
        delete m_map;
        m_map = made;
    }
    // Each new map is connected on its own, since the old one was deleted with its connections.
    connect(m_map, &MapScreen::eventDetailsRequested, this, &NoltReports::showEventDetails);
    m_tabView->addWidget(m_map);
    m_tabView->setCurrentWidget(m_map);
    // Keys go to the map (arrows, +/-, Escape for its overlays) once it is there.
    if (isVisible())
        m_map->mapView()->setFocus();
}

// `busy` shows the progress indicator and `retry` the button; the status panel is brought to the
// front even if a map was showing.
void NoltReports::showStatus(const QString &text, bool busy, bool retry) {
    m_busy->setVisible(busy);
    m_statusText->setText(text);
    m_retry->setVisible(retry);
    m_tabView->setCurrentWidget(m_status);
}

MapScreen *NoltReports::mapScreen() const {
    return m_map;
}

EventDetailScreen *NoltReports::detailScreen() const {
    return m_details;
}

QString NoltReports::statusText() const {
    return m_statusText->text();
}

void NoltReports::showEventDetails(const EventModel &event, const SeverityColors &colors) {
    // Any open details page is closed first, so at most one exists.
    closeEventDetails();
    // Details use the dark look when the window colour's lightness is below 0.5.
    const bool dark = palette().color(QPalette::Window).lightnessF() < 0.5;
    m_details = new EventDetailScreen(event, colors, dark, m_pages);
    connect(m_details, &EventDetailScreen::backRequested, this, &NoltReports::closeEventDetails);
    m_pages->addWidget(m_details);
    m_pages->setCurrentWidget(m_details);
    m_details->setFocus();
}

void NoltReports::closeEventDetails() {
    if (!m_details)
        return;
    m_pages->setCurrentIndex(0);
    // `deleteLater` rather than `delete`, since this can run inside the details screen's own
    // `backRequested` emission.
    m_details->deleteLater();
    m_details = nullptr;
    if (m_map)
        m_map->mapView()->setFocus();
}

void NoltReports::retranslate() {
    m_tabs->setTabText(0, S::labelMapTitle());
    m_retry->setText(S::labelRetry());
    switch (m_state) {
    case Status::Loading:
        m_statusText->setText(S::labelEventsLoaded(m_loaded));
        break;
    case Status::Failed:
        m_statusText->setText(S::labelError() + QLatin1Char(' ') + m_failure.toString());
        break;
    case Status::Empty:
        m_statusText->setText(S::labelNoEventsAvailable());
        break;
    // On the map the status text is not shown, so it is left as it is.
    case Status::Map:
        break;
    }
}

bool NoltReports::event(QEvent *event) {
    // Escape belongs to the details and the map's overlays while one is open, before the
    // page's own back shortcut.
    if (event->type() == QEvent::ShortcutOverride &&
        static_cast<QKeyEvent *>(event)->key() == Qt::Key_Escape &&
        (m_details || (m_map && m_map->hasOpenOverlay()))) {
        event->accept();
        return true;
    }
    return QWidget::event(event);
}

void NoltReports::changeEvent(QEvent *event) {
    if (event->type() == QEvent::LanguageChange)
        retranslate();
    QWidget::changeEvent(event);
}

void NoltReports::keyPressEvent(QKeyEvent *event) {
    if (event->key() == Qt::Key_Escape && m_details) {
        closeEventDetails();
        return;
    }
    // `closeTopOverlay` reports whether it closed anything; only then is Escape consumed here.
    if (event->key() == Qt::Key_Escape && m_map && m_map->closeTopOverlay())
        return;
    QWidget::keyPressEvent(event);
}
