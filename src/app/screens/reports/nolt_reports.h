#pragma once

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
class QToolButton;
class TileLoader;

// The report page of one Nolt, "NOLT Insights": a back arrow, the title and one
// tab, "NOLT Activity Map", that shows the loading progress ("n events loaded"),
// the failure with a retry button, "No events available", or the map. The events
// are read page by page from the moment the page is made; leaving the page stops
// after the page in flight and cancels the tile requests. Event details open over
// the page; their back arrow returns to the map with its sheets as they were.
//
// The page is self-contained: push it as any page with
//   auto *page = new NoltReports(noltId, api);
//   connect(page, &NoltReports::closeRequested, ... pop it ...);
class NoltReports : public QWidget {
    Q_OBJECT
public:
    NoltReports(QString noltId, ApiService &api, QWidget *parent = nullptr);
    ~NoltReports() override;

    QString noltId() const { return m_noltId; }
    MapScreen *mapScreen() const { return m_map; }
    EventDetailScreen *detailScreen() const { return m_details; }
    // The text the tab shows while not on the map (progress, error, empty).
    QString statusText() const;
    int eventsLoaded() const { return m_loaded; }
    // Loads again (the retry button).
    void reload();
    void showEventDetails(const EventModel &event, const SeverityColors &colors);
    void closeEventDetails();

signals:
    void closeRequested();

protected:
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
    QToolButton *m_back;
    QLabel *m_title;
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
    QString m_failure;
};
