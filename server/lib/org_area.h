#pragma once

#include "route_table.h"
#include "server_context.h"

// Organisations: the caller's organisations, their members and permissions, and their licences.
class OrgArea {
public:
    explicit OrgArea(ServerContext &context)
        : m_context(context) {}
    void addRoutes(RouteTable &routes);

    // Adds a licence, or a new revision of it when the id exists. Answers the revision; 409
    // when the id belongs to another organisation.
    int64_t putLicense(const std::string &orgId, const std::string &licenseId,
                       const std::string &title, const std::string &body, bool isRequired,
                       const std::string &creator);
    // A licence as the protocol shows it; 404 when there is none.
    static QJsonObject licenseJson(Store &store, const std::string &licenseId,
                                   int64_t revision = -1);

private:
    void orgs(Call &call);
    void members(Call &call);
    void addMember(Call &call);
    void permissions(Call &call);
    void licenses(Call &call);
    void saveLicense(Call &call, const std::string &licenseId);

    ServerContext &m_context;
};
