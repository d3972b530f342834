#include "providers/nolt_library_provider.h"

#include "api/api_service.h"
#include "jobs/async_processor.h"

#include <QPointer>
#include <cstdio>
#include <optional>

NoltLibraryProvider::NoltLibraryProvider(ApiService &apiService, AsyncProcessor &processor,
                                         int pageSize, bool clearStopsLoading, QObject *parent)
    : QObject(parent)
    , m_apiService(apiService)
    , m_processor(processor)
    , m_pageSize(pageSize)
    , m_clearStopsLoading(clearStopsLoading) {}

void NoltLibraryProvider::notify() {
    if (isActiveHolder())
        emit changed();
}

void NoltLibraryProvider::notifyTransfers() {
    if (!isActiveHolder())
        return;
    emit transfersChanged();
    emit changed();
}

void NoltLibraryProvider::resetList() {
    ++m_generation;
    m_nolts = {};
    m_skip = 0;
    m_hasMore = true;
    m_lastFetchFailed = false;
}

void NoltLibraryProvider::acceptPage(const PaginatedDto<GetNoltDto> &page, bool append) {
    if (append)
        m_nolts.append(page.data);
    m_skip += m_pageSize;
    m_hasMore = page.count == m_pageSize;
    m_totalCount = page.totalCount;
}

QCoro::Task<> NoltLibraryProvider::clearData() {
    if (m_clearStopsLoading)
        m_isLoading = false;
    resetList();
    notify();
    co_return;
}

QCoro::Task<> NoltLibraryProvider::fetchNolts() {
    if (m_isLoading || !m_hasMore || m_reloading)
        co_return;
    QPointer<NoltLibraryProvider> self(this);
    ApiService &api = m_apiService;
    const quint64 serial = ++m_requestSerial;
    const quint64 generation = m_generation;
    const qint64 offset = m_skip;
    m_isLoading = true;
    notify();

    std::optional<PaginatedDto<GetNoltDto>> page;
    std::optional<QString> userAtRequest, userAtAnswer;
    QString failure;
    try {
        userAtRequest = co_await api.getUserId();
        page = co_await requestPage(offset);
        userAtAnswer = co_await api.getUserId();
    } catch (const std::exception &error) {
        failure = QString::fromUtf8(error.what());
        if (failure.isEmpty())
            failure = QStringLiteral("unknown error");
    }
    if (!self)
        co_return;

    const bool current = serial == m_requestSerial;
    // This request kept the fetch of a newer list out: that fetch is sent once it is done,
    // unless its own page is the one the new list expects.
    bool refetch = current && generation != m_generation && !m_reloading;
    if (!page) {
        std::fputs(qPrintable(QStringLiteral("Error fetching NOLTs: ") + failure + '\n'), stdout);
        std::fflush(stdout);
        if (current && generation == m_generation)
            m_lastFetchFailed = true;
    } else {
        // The answer belongs here only if it is the page this list expects now: a cleared list
        // takes a first page (the request of the list it replaced may fill it), a growing one
        // only the next page of its own.
        const bool sameUser = userAtRequest == userAtAnswer;
        const bool expected = !m_reloading && sameUser && offset == m_skip &&
                              (generation == m_generation || (offset == 0 && m_nolts.isEmpty()));
        if (expected) {
            acceptPage(*page, isActiveHolder());
            m_lastFetchFailed = false;
            refetch = false;
        }
    }
    if (current)
        m_isLoading = false;
    notify();
    if (refetch)
        co_await fetchNolts();
}

QCoro::Task<quint64> NoltLibraryProvider::downloadNolt(QString label, QString noltId,
                                                       QString noltName) {
    co_return co_await m_processor.downloadNolt(label, noltId, noltName);
}
