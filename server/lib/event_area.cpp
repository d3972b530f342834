/*
 * Serves the events of one Nolt as a paged JSON list, to its owners only. list reads the paging
 * values, checks the caller's role through requireNolt, fetches one page from the store and turns
 * each EventRecord into JSON with eventJson.
 */
#include "event_area.h"

namespace {

QJsonValue text(const std::string &value) {
    return QJsonValue(QString::fromStdString(value));
}

// An absent value becomes JSON null rather than an empty string, so a client can tell a missing
// field from an empty one.
QJsonValue text(const std::optional<std::string> &value) {
    return value ? text(*value) : QJsonValue(QJsonValue::Null);
}

} // namespace

void EventArea::addRoutes(RouteTable &routes) {
    routes.add("GET", "/api/v1/nolts/{nolt}/events", [this](Call &c) { list(c); });
}

// ip_address appears twice, at the top level and inside location. Latitude and longitude go out as
// plain numbers, and every optional field missing from the record is null.
QJsonObject EventArea::eventJson(const EventRecord &e) {
    return QJsonObject{{"event_id", text(e.eventId)},
                       {"timestamp", text(e.timestamp)},
                       {"nolt_id", text(e.noltId)},
                       {"object_id", text(e.objectId)},
                       {"user_id", text(e.userId)},
                       {"ip_address", text(e.ipAddress)},
                       {"message", text(e.message)},
                       {"severity", text(e.severity)},
                       {"event_type", text(e.eventType)},
                       {"location", QJsonObject{{"ip_address", text(e.ipAddress)},
                                                {"country_code", text(e.countryCode)},
                                                {"country_name", text(e.countryName)},
                                                {"region_name", text(e.regionName)},
                                                {"city_name", text(e.cityName)},
                                                {"latitude", e.latitude},
                                                {"longitude", e.longitude},
                                                {"zip_code", text(e.zipCode)}}},
                       {"file_type", text(e.fileType)}};
}

void EventArea::list(Call &call) {
    const auto [skip, limit] = call.paging();
    const std::string &noltId = call.arg("nolt");
    // Any role other than Owner gets 403, even one that may open the Nolt.
    if (m_context.requireNolt(call, noltId) != Role::Owner) {
        throw HttpError(403, "only an owner may read the events of this Nolt");
    }
    const auto page = m_context.store.events(noltId, skip, limit);
    QJsonArray data;
    for (const auto &event : page.items) {
        data.append(eventJson(event));
    }
    // count is the number of events on this page, while total_count is the number across all
    // pages. For example, skip 20, limit 10 and 25 events in all give count 5.
    call.sendJson(QJsonObject{{"skip", qint64(skip)},
                              {"limit", qint64(limit)},
                              {"count", data.size()},
                              {"total_count", qint64(page.total)},
                              {"data", data}});
}
