#pragma once

#include "models/get_nolt_dto.h"
#include "models/paginated_dto.h"

#include <QCoroTask>
#include <QList>
#include <QObject>
#include <QString>

class ApiService;
class AsyncProcessor;

// What the two Nolt libraries (owned, shared with the user) have in common: the list of Nolts
// read page by page from the server, and the download of a hosted Nolt. Every change is
// announced with changed().
//
// A page is added only when it answers the offset the list expects now, for the same list and
// the same signed-in user. An answer that arrives after the list was cleared (the page was left
// and entered again, another user signed in) is dropped; when it was the request that kept a
// new one out, the fetch it displaced is sent then.
class NoltLibraryProvider : public QObject {
    Q_OBJECT
public:
    const QList<GetNoltDto> &nolts() const { return m_nolts; }
    qint64 skip() const { return m_skip; }
    bool isLoading() const { return m_isLoading; }
    bool hasMore() const { return m_hasMore; }
    int pageSize() const { return m_pageSize; }
    // How many Nolts the server lists in all (from the last page received), -1 before any.
    qint64 totalCount() const { return m_totalCount; }
    // The last page request failed (until the list is cleared or a page arrives).
    bool lastFetchFailed() const { return m_lastFetchFailed; }
    // Changes whenever the list starts again; between two changes records are only added at
    // the end or reloaded in place.
    quint64 listGeneration() const { return m_generation; }

    // Requests the next page unless one is under way, none is left or the list is being reloaded.
    // Never fails: a failure is written to the standard output.
    QCoro::Task<> fetchNolts();
    // Starts the list again from the first page.
    QCoro::Task<> clearData();
    // Hands a download job of the Nolt to the job processor.
    QCoro::Task<quint64> downloadNolt(QString label, QString noltId, QString noltName);

signals:
    void changed();
    // One record was read again and replaced in place (announced before changed()).
    void recordReloaded(const QString &noltId);
    // A transfer started, ended or failed: what the cards offer may change (before changed()).
    void transfersChanged();

protected:
    // clearStopsLoading: clearData also clears isLoading (so the next fetch is sent at once).
    NoltLibraryProvider(ApiService &apiService, AsyncProcessor &processor, int pageSize,
                        bool clearStopsLoading, QObject *parent);

    virtual QCoro::Task<PaginatedDto<GetNoltDto>> requestPage(qint64 skip) = 0;
    // Whether fetched records are appended and changes announced.
    virtual bool isActiveHolder() const { return true; }

    void notify();
    // Announces a started, ended or failed transfer, then the change.
    void notifyTransfers();
    // Forgets the list and starts a new one; requests under way no longer add to it.
    void resetList();
    // Takes the page's records in as the next page of the list.
    void acceptPage(const PaginatedDto<GetNoltDto> &page, bool append);

    ApiService &m_apiService;
    AsyncProcessor &m_processor;
    QList<GetNoltDto> m_nolts;
    qint64 m_skip = 0;
    bool m_isLoading = false;
    bool m_hasMore = true;
    bool m_lastFetchFailed = false;
    qint64 m_totalCount = -1;
    // The whole list is being read again (a deletion); page fetches wait.
    bool m_reloading = false;

private:
    const int m_pageSize;
    const bool m_clearStopsLoading;
    quint64 m_generation = 1;    // bumped by every reset of the list
    quint64 m_requestSerial = 0; // of the newest page request of fetchNolts
};
