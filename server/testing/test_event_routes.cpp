// The test-only bulk events route: many events of a Nolt at once, given or generated.

#include "call.h"
#include "json_body.h"
#include "server_context.h"
#include "server_crypto.h"
#include "store.h"

#include <QDateTime>
#include <QJsonArray>

#include <random>

namespace {

// A place that generated events gather around when spread is "cities"; weight is its share of the
// picks out of 100.
struct City {
    const char *name;
    const char *country;
    double latitude;
    double longitude;
    int weight;
};

// The weights add up to 100, so a pick in 0..99 lands on exactly one city: pick 72 passes Budapest
// (72-50=22) and Madrid (22-20=2), then 2 < 15 picks New York.
constexpr City kCities[] = {{"Budapest", "Hungary", 47.4979, 19.0402, 50},
                            {"Madrid", "Spain", 40.4168, -3.7038, 20},
                            {"New York", "United States", 40.7128, -74.0060, 15},
                            {"Tokyo", "Japan", 35.6762, 139.6503, 10},
                            {"Sydney", "Australia", -33.8688, 151.2093, 5}};

// Generated event i gets kTypes[i % 9], so events 0, 9 and 18 are all NoltAccess.
constexpr const char *kTypes[] = {"NoltAccess",     "KeyAccess",         "NoltDownload",
                                  "LicenseSigned",  "SharedUserChanged", "NoltRegistered",
                                  "LicenseUpdated", "OwnershipChanged",  "MetaDataUpdate"};

// Absent and null both give nullopt, so the caller can fill in a default with value_or. Any other
// non-text value throws BodyError, and the whole request is refused.
std::optional<std::string> text(const QJsonObject &object, const char *key) {
    const QJsonValue value = object.value(QLatin1String(key));
    if (value.isUndefined() || value.isNull())
        return std::nullopt;
    if (!value.isString())
        throw BodyError(std::string(key) + " must be a text or null");
    return value.toString().toStdString();
}

// Fills one EventRecord from its parts; the texts are taken by value and moved in.
EventRecord eventOf(std::string eventId, std::string noltId, std::string timestamp,
                    std::optional<std::string> objectId, std::optional<std::string> userId,
                    std::optional<std::string> ipAddress, std::optional<std::string> message,
                    std::string severity, std::string type, std::optional<std::string> country,
                    std::optional<std::string> city, double latitude, double longitude) {
    EventRecord e;
    e.eventId = std::move(eventId);
    e.noltId = std::move(noltId);
    e.timestamp = std::move(timestamp);
    e.objectId = std::move(objectId);
    e.userId = std::move(userId);
    e.ipAddress = std::move(ipAddress);
    e.message = std::move(message);
    e.severity = std::move(severity);
    e.eventType = std::move(type);
    e.countryName = std::move(country);
    e.cityName = std::move(city);
    e.latitude = latitude;
    e.longitude = longitude;
    return e;
}

} // namespace

// Handles the bulk events request: the events listed under "events" are stored first, then
// `generate.count` made-up ones, all inside one store.transaction call, and the answer gives the
// total added. "nolt_id" is required and is set on every event, given or generated. A missing
// "generate" object reads as an empty one, so count is 0 and only the listed events are stored.
void addBulkEvents(Call &call, Store &store) {
    const QJsonObject body = call.jsonBody();
    const std::string noltId = json_body::string(body, "nolt_id");
    const QJsonObject generate = body.value(QLatin1String("generate")).toObject();
    // count outside 0..1000000 is refused before anything is stored.
    const int64_t wanted = generate.value(QLatin1String("count")).toInteger();
    if (wanted < 0 || wanted > 1000000)
        throw BodyError("count must be between 0 and 1000000");
    std::vector<EventRecord> given;
    // An item that is not an object reads as an empty one and gets every default. The argument of
    // value_or is evaluated even when the field is given, so a random id and the current time are
    // made for every listed event. A missing latitude or longitude becomes 0.
    for (const QJsonValue &item : body.value(QLatin1String("events")).toArray()) {
        const QJsonObject event = item.toObject();
        const QJsonObject place = event.value(QLatin1String("location")).toObject();
        given.push_back(
            eventOf(text(event, "event_id").value_or(server_crypto::randomHex(16)), noltId,
                    text(event, "timestamp").value_or(ServerContext::nowIso()),
                    text(event, "object_id"), text(event, "user_id"), text(event, "ip_address"),
                    text(event, "message"), text(event, "severity").value_or("Information"),
                    text(event, "event_type").value_or("NoltAccess"), text(place, "country_name"),
                    text(place, "city_name"), place.value(QLatin1String("latitude")).toDouble(),
                    place.value(QLatin1String("longitude")).toDouble()));
    }
    // The same seed gives the same positions and city picks; without one the seed is 1. Event ids
    // come from server_crypto::randomHex, not from this generator, so they differ between runs.
    std::mt19937_64 random(uint64_t(generate.value(QLatin1String("seed")).toInteger(1)));
    // Any spread other than "cities", including none, scatters events evenly instead.
    const bool cities =
        generate.value(QLatin1String("spread")).toString() == QLatin1String("cities");
    std::uniform_real_distribution<double> unit(0, 1);
    // Event i is stamped i minutes after this fixed start: i = 90 comes 1h30 later.
    const QDateTime start = QDateTime(QDate(2024, 1, 1), QTime(0, 0), Qt::UTC);
    store.transaction([&] {
        store.addEvents(given);
        // Written in batches, so that a million events do not sit in memory at once.
        std::vector<EventRecord> batch;
        for (int64_t i = 0; i < wanted; ++i) {
            // Even spread: latitude in [-60, 70) and longitude in [-180, 180).
            double latitude = unit(random) * 130 - 60;
            double longitude = unit(random) * 360 - 180;
            const City *city = nullptr;
            if (cities) {
                // unit is below 1, so pick is 0..99.
                int pick = int(unit(random) * 100);
                for (const City &c : kCities) {
                    if (pick < c.weight) {
                        city = &c;
                        break;
                    }
                    pick -= c.weight;
                }
                // Falls back to the first city should no weight catch the pick.
                city = city ? city : &kCities[0];
                // Each coordinate is moved up to 0.1 degrees either way around the city's point.
                latitude = city->latitude + (unit(random) - 0.5) * 0.2;
                longitude = city->longitude + (unit(random) - 0.5) * 0.2;
            }
            // Users cycle through 50 addresses. Severity is Warning when i % 7 == 3, otherwise
            // Error when i % 29 == 5, otherwise Information: i = 10 is a Warning and i = 34 an
            // Error. Evenly spread events get country "Earth" and no city.
            batch.push_back(eventOf(
                server_crypto::randomHex(16), noltId,
                start.addSecs(i * 60).toString(Qt::ISODateWithMs).toStdString(), std::nullopt,
                "user" + std::to_string(i % 50) + "@example.org", std::nullopt,
                "Generated event " + std::to_string(i),
                i % 7 == 3 ? "Warning" : (i % 29 == 5 ? "Error" : "Information"),
                kTypes[i % std::size(kTypes)],
                city ? std::optional<std::string>(city->country)
                     : std::optional<std::string>("Earth"),
                city ? std::optional<std::string>(city->name) : std::nullopt, latitude, longitude));
            // Flushing at 10000 caps the generated records held in memory at that many.
            if (batch.size() == 10000) {
                store.addEvents(batch);
                batch.clear();
            }
        }
        // Stores the last partial batch, which may be empty.
        store.addEvents(batch);
    });
    // The count is listed plus requested: 3 listed with count 5 answers 8.
    call.sendJson(QJsonObject{{"added", qint64(int64_t(given.size()) + wanted)}});
}
