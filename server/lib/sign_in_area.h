#pragma once

#include "route_table.h"
#include "server_context.h"

// Sign-in: the work challenge, the password check that hands out a token, and the details of
// users the caller may see.
class SignInArea {
public:
    explicit SignInArea(ServerContext &context)
        : m_context(context) {}
    void addRoutes(RouteTable &routes);

private:
    void challenge(Call &call);
    void login(Call &call);
    void userDetails(Call &call);

    ServerContext &m_context;
};
