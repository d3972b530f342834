#pragma once

#include "providers/nolt_library_provider.h"

// The Nolts other users shared with the signed-in user, ten a page. The first page is
// requested as soon as the holder exists.
class NoltsSharedWithMeProvider : public NoltLibraryProvider {
    Q_OBJECT
public:
    static constexpr int kPageSize = 10;

    // Both services must outlive the holder.
    NoltsSharedWithMeProvider(ApiService &apiService, AsyncProcessor &processor,
                              QObject *parent = nullptr);

protected:
    QCoro::Task<PaginatedDto<GetNoltDto>> requestPage(qint64 skip) override;
};
