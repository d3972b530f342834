#include "providers/nolts_shared_with_me_provider.h"

#include "api/api_service.h"
#include "jobs/async_processor.h"

NoltsSharedWithMeProvider::NoltsSharedWithMeProvider(ApiService &apiService,
                                                     AsyncProcessor &processor, QObject *parent)
    // A cleared list keeps a request under way: its page may still fill the new list.
    : NoltLibraryProvider(apiService, processor, kPageSize, false, parent) {
    // A finished download makes the open action of its card appear.
    connect(&processor, &AsyncProcessor::downloadFinished, this, [this] { notifyTransfers(); });
    fetchNolts(); // never fails; runs on by itself
}

QCoro::Task<PaginatedDto<GetNoltDto>> NoltsSharedWithMeProvider::requestPage(qint64 skip) {
    co_return co_await m_apiService.getNoltsSharedWithMe(skip);
}
