#pragma once

#include "l10n/user_text.h"
#include "models/event_model.h"
#include "reports/color_scheme.h"

#include <QCoroTask>
#include <QPointer>
#include <QString>
#include <QWidget>

class ApiService;
class EventDetailScreen;
class MapScreen;
class QLabel;
class QPushButton;
class QStackedWidget;
class QTabWidget;
class TileLoader;

// The body of the report page of one Nolt, "NOLT Insights": one tab, "NOLT Activity
// Map", that shows the loading progress ("n events loaded"),
// the failure with a retry button, "No events available", or the map. The events
// are read page by page from the moment the page is made; leaving the page stops
// after the page in flight and cancels the tile requests. Event details open over
// the page; their back arrow returns to the map with its sheets as they were.
//
// The router's pushed page gives it the back arrow and the title; Escape closes the
// details, a sheet or the filter panel first, and only then reaches the page's back.
class NoltReports : public QWidget {
    Q_OBJECT
public:
    NoltReports(QString noltId, ApiService &api, QWidget *parent = nullptr);
    ~NoltReports() override;

    QString noltId() const { return m_noltId; }
    MapScreen *mapScreen() const;
    EventDetailScreen *detailScreen() const;
    // The text the tab shows while not on the map (progress, error, empty).
    QString statusText() const;
    int eventsLoaded() const { return m_loaded; }
    // Loads again (the retry button).
    void reload();
    void showEventDetails(const EventModel &event, const SeverityColors &colors);
    void closeEventDetails();

protected:
    bool event(QEvent *event) override;
    void changeEvent(QEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    QCoro::Task<> load(int generation);
    void showStatus(const QString &text, bool busy, bool retry);
    void retranslate();

    QString m_noltId;
    ApiService &m_api;
    TileLoader *m_tiles;
    QStackedWidget *m_pages;
    QTabWidget *m_tabs;
    QStackedWidget *m_tabView;
    QWidget *m_status;
    QWidget *m_busy;
    QLabel *m_statusText;
    QPushButton *m_retry;
    QPointer<MapScreen> m_map;
    QPointer<EventDetailScreen> m_details;
    int m_generation = 0;
    int m_loaded = 0;
    enum class Status { Loading, Failed, Empty, Map } m_state = Status::Loading;
    UserText m_failure; // why the events could not be shown
};
