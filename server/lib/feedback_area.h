#pragma once

#include "route_table.h"
#include "server_context.h"

// Feedback about the program, capped per user and hour.
class FeedbackArea {
public:
    explicit FeedbackArea(ServerContext &context)
        : m_context(context) {}
    void addRoutes(RouteTable &routes);

private:
    void post(Call &call);

    ServerContext &m_context;
};
