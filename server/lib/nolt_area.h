#pragma once

#include "route_table.h"
#include "server_context.h"

// Nolts and their objects: registration, the catalogue, details, changes, deletion, and the
// keys of objects.
class NoltArea {
public:
    explicit NoltArea(ServerContext &context)
        : m_context(context) {}
    void addRoutes(RouteTable &routes);

private:
    void registerNolt(Call &call);
    void list(Call &call, bool owned);
    void details(Call &call);
    void update(Call &call);
    void remove(Call &call);
    void objects(Call &call);
    void updateObject(Call &call);
    void key(Call &call);
    QJsonObject noltJson(const std::string &noltId);
    // The objects of a registration, checked and with their keys sealed.
    std::vector<ObjectRecord> parseObjects(const QJsonArray &objects, const std::string &noltId);

    ServerContext &m_context;
};
