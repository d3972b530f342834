// The test-only bulk events route: present only with --test-faults.

#include "halvora_server.h"
#include "json_body.h"
#include "server_crypto.h"

#include <QDateTime>
#include <QJsonArray>

#include <random>

namespace {

struct City {
    const char *name;
    const char *country;
    double latitude;
    double longitude;
    int weight;
};

// The weights add up to 100, one share for each percent of the generated events placed in cities.
constexpr City kCities[] = {{"Budapest", "Hungary", 47.4979, 19.0402, 50},
                            {"Madrid", "Spain", 40.4168, -3.7038, 20},
                            {"New York", "United States", 40.7128, -74.0060, 15},
                            {"Tokyo", "Japan", 35.6762, 139.6503, 10},
                            {"Sydney", "Australia", -33.8688, 151.2093, 5}};

constexpr const char *kTypes[] = {"NoltAccess",     "KeyAccess",         "NoltDownload",
                                  "LicenseSigned",  "SharedUserChanged", "NoltRegistered",
                                  "LicenseUpdated", "OwnershipChanged",  "MetaDataUpdate"};

// Reads an optional text field: missing or null gives nullopt, so the caller's default applies;
// any other non-text value rejects the whole request with BodyError.
std::optional<std::string> text(const QJsonObject &object, const char *key) {
    const QJsonValue value = object.value(QLatin1String(key));
    if (value.isUndefined() || value.isNull())
        return std::nullopt;
    if (!value.isString())
        throw BodyError(std::string(key) + " must be a text or null");
    return value.toString().toStdString();
}

} // namespace

void HalvoraServer::handleBulkEvents(Call &call) {
    const QJsonObject body = json_body::parseObject(call.body);
    // Every listed and generated event is written under this one nolt_id.
    const std::string noltId = json_body::string(body, "nolt_id");
    const int64_t added = m_db->transaction([&] {
        // Four columns are always NULL; the thirteen bound values fill the rest in order, for both
        // listed and generated events.
        auto insert = m_db->prepare(
            "INSERT INTO events (event_id, nolt_id, timestamp, object_id, user_id, ip_address, "
            "message, severity, event_type, country_code, country_name, region_name, city_name, "
            "latitude, longitude, zip_code, file_type) "
            "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, NULL, ?, NULL, ?, ?, ?, NULL, NULL)");
        int64_t count = 0;
        for (const QJsonValue &item : body.value(QLatin1String("events")).toArray()) {
            const QJsonObject event = item.toObject();
            // A missing location reads as an empty object, so its names are null and its
            // coordinates become 0.
            const QJsonObject place = event.value(QLatin1String("location")).toObject();
            // Resetting lets the one prepared statement take each row's values in turn.
            insert.reset();
            // Defaults: a fresh random id, the current time, severity Information and type
            // NoltAccess.
            insert.bindAll(text(event, "event_id").value_or(server_crypto::randomHex(16)), noltId,
                           text(event, "timestamp").value_or(nowIso()), text(event, "object_id"),
                           text(event, "user_id"), text(event, "ip_address"),
                           text(event, "message"), text(event, "severity").value_or("Information"),
                           text(event, "event_type").value_or("NoltAccess"),
                           text(place, "country_name"), text(place, "city_name"),
                           place.value(QLatin1String("latitude")).toDouble(),
                           place.value(QLatin1String("longitude")).toDouble());
            insert.run();
            ++count;
        }
        const QJsonObject generate = body.value(QLatin1String("generate")).toObject();
        // A missing count reads as 0, which generates nothing.
        const int64_t wanted = generate.value(QLatin1String("count")).toInteger();
        if (wanted < 0 || wanted > 1000000)
            throw BodyError("count must be between 0 and 1000000");
        // A missing seed gives 1, so the same request always yields the same coordinates and
        // cities.
        std::mt19937_64 random(uint64_t(generate.value(QLatin1String("seed")).toInteger(1)));
        const bool cities =
            generate.value(QLatin1String("spread")).toString() == QLatin1String("cities");
        std::uniform_real_distribution<double> unit(0, 1);
        const QDateTime start = QDateTime(QDate(2024, 1, 1), QTime(0, 0), Qt::UTC);
        for (int64_t i = 0; i < wanted; ++i) {
            // Without spread set to cities, points fall uniformly between latitude -60 and 70 and
            // longitude -180 and 180.
            double latitude = unit(random) * 130 - 60;
            double longitude = unit(random) * 360 - 180;
            const City *city = nullptr;
            if (cities) {
                // pick runs from 0 to 99 and walks the weights: for 75, Budapest takes away 50
                // leaving 25, Madrid takes 20 leaving 5, and 5 is under New York's 15.
                int pick = int(unit(random) * 100);
                for (const City &c : kCities) {
                    if (pick < c.weight) {
                        city = &c;
                        break;
                    }
                    pick -= c.weight;
                }
                city = city ? city : &kCities[0];
                // Jitter of up to 0.1 degrees either way scatters the points around the city
                // centre.
                latitude = city->latitude + (unit(random) - 0.5) * 0.2;
                longitude = city->longitude + (unit(random) - 0.5) * 0.2;
            }
            insert.reset();
            // Generated rows are one minute apart from a fixed start and cycle through 50 users
            // and the event types. They are marked Warning when i%7==3, else Error when i%29==5:
            // i=3 is a Warning and i=5 an Error.
            insert.bindAll(
                server_crypto::randomHex(16), noltId,
                start.addSecs(i * 60).toString(Qt::ISODateWithMs).toStdString(),
                std::optional<std::string>(), "user" + std::to_string(i % 50) + "@example.org",
                std::optional<std::string>(), "Generated event " + std::to_string(i),
                i % 7 == 3 ? "Warning" : (i % 29 == 5 ? "Error" : "Information"),
                kTypes[i % std::size(kTypes)],
                city ? std::optional<std::string>(city->country)
                     : std::optional<std::string>("Earth"),
                city ? std::optional<std::string>(city->name) : std::optional<std::string>(),
                latitude, longitude);
            insert.run();
        }
        // The reply counts both the listed events and the generated ones.
        return count + wanted;
    });
    sendJson(call, QJsonObject{{"added", qint64(added)}});
}
