#pragma once

#include "route_table.h"
#include "server_context.h"

// Sharing and signatures: who owns a Nolt and whom it is shared with, the licences it carries
// and their signing.
class SharingArea {
public:
    explicit SharingArea(ServerContext &context)
        : m_context(context) {}
    void addRoutes(RouteTable &routes);

private:
    void licenses(Call &call);
    void addLicenses(Call &call);
    void sign(Call &call);
    void people(Call &call, bool owners);
    void share(Call &call);

    ServerContext &m_context;
};
