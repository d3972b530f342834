#pragma once

#include <cstdint>
#include <string>

#include "route_table.h"
#include "server_context.h"

// The object store: single-use upload links, streamed uploads checked by length and SHA-1,
// registration of a stored file with its Nolt, and signed, short-lived download links that are
// checked against current access when used.
class ObjectStoreArea {
public:
    explicit ObjectStoreArea(ServerContext &context)
        : m_context(context) {}
    void addRoutes(RouteTable &routes);

private:
    class PendingUpload;
    void uploadLink(Call &call);
    void upload(Call &call);
    void registerUpload(Call &call);
    void downloadLink(Call &call);
    void download(Call &call);
    std::string downloadSignature(const std::string &fileId, int64_t expires,
                                  const std::string &grantId) const;

    ServerContext &m_context;
};
