#pragma once

#include "route_table.h"
#include "server_context.h"

// The events of a Nolt, page by page, for its owners.
class EventArea {
public:
    explicit EventArea(ServerContext &context)
        : m_context(context) {}
    void addRoutes(RouteTable &routes);
    static QJsonObject eventJson(const EventRecord &event);

private:
    void list(Call &call);

    ServerContext &m_context;
};
