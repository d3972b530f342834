// The year of access events of the demo Nolts; see demo_events.h.
#include "demo_events.h"

#include "database.h"
#include "server_crypto.h"

#include <QDateTime>
#include <QTimeZone>

#include <array>
#include <cmath>
#include <filesystem>
#include <memory>
#include <random>
#include <vector>

namespace {

// Only Nolts whose org_id equals this get a history.
const char *kDemoOrg = "demo";
// A Nolt with this many events or more already has its history.
constexpr int64_t kSeededThreshold = 100;
// The backdated creation lies this many days before now.
constexpr int kDaysOfHistory = 365;

// A place events appear to come from. weight is its share when a city is drawn at random, and
// utcOffsetHours decides which UTC times count as its working hours.
struct City {
    const char *countryCode;
    const char *country;
    const char *region;
    const char *name;
    double latitude;
    double longitude;
    int utcOffsetHours;  // standard time, near enough for working hours
    const char *address; // documentation range
    int weight;
};

// The server's own places first (the demo seeding registers their addresses), then other
// cities where the organisation's partners work.
constexpr std::array<City, 18> kCities = {{
    {"HU", "Hungary", "Budapest", "Budapest", 47.4979, 19.0402, 1, "127.0.0.1", 16},
    {"ES", "Spain", "Madrid", "Madrid", 40.4168, -3.7038, 1, "203.0.113.10", 10},
    {"US", "United States", "New York", "New York", 40.7128, -74.0060, -5, "198.51.100.20", 10},
    {"JP", "Japan", "Tokyo", "Tokyo", 35.6762, 139.6503, 9, "192.0.2.30", 7},
    {"AU", "Australia", "New South Wales", "Sydney", -33.8688, 151.2093, 10, "203.0.113.40", 5},
    {"BR", "Brazil", "Sao Paulo", "Sao Paulo", -23.5505, -46.6333, -3, "198.51.100.50", 5},
    {"GB", "United Kingdom", "England", "London", 51.5074, -0.1278, 0, "203.0.113.61", 8},
    {"DE", "Germany", "Hamburg", "Hamburg", 53.5511, 9.9937, 1, "203.0.113.62", 6},
    {"NL", "Netherlands", "South Holland", "Rotterdam", 51.9244, 4.4777, 1, "203.0.113.63", 7},
    {"CA", "Canada", "Quebec", "Montreal", 45.5019, -73.5674, -5, "198.51.100.64", 3},
    {"MX", "Mexico", "Mexico City", "Mexico City", 19.4326, -99.1332, -6, "198.51.100.65", 2},
    {"AR", "Argentina", "Buenos Aires", "Buenos Aires", -34.6037, -58.3816, -3, "198.51.100.66", 2},
    {"KE", "Kenya", "Mombasa", "Mombasa", -4.0435, 39.6682, 3, "192.0.2.67", 2},
    {"ZA", "South Africa", "KwaZulu-Natal", "Durban", -29.8587, 31.0218, 2, "192.0.2.68", 2},
    {"SG", "Singapore", "Singapore", "Singapore", 1.3521, 103.8198, 8, "192.0.2.69", 6},
    {"KR", "South Korea", "Busan", "Busan", 35.1796, 129.0756, 9, "192.0.2.70", 3},
    {"IN", "India", "Maharashtra", "Mumbai", 19.0760, 72.8777, 5, "192.0.2.71", 3},
    {"NZ", "New Zealand", "Auckland", "Auckland", -36.8485, 174.7633, 12, "203.0.113.72", 1},
}};

// kind decides which of a person's events are granted. weight is their share when pick() draws
// whose event comes next.
struct Person {
    std::string userId;
    enum Kind { owner, shared, outsider } kind;
    int weight;
};

struct Object {
    std::string objectId;
    std::string name;
    std::string mimeType;
};

// Everything about one Nolt that the writer needs, loaded before any event is written. A
// licenceCount of 0 rules out LicenseSigned events.
struct Nolt {
    std::string noltId;
    std::string name;
    std::string createdBy;
    std::vector<std::string> sharedWith;
    std::vector<Object> objects;
    int licenceCount = 0;
};

// Converted to UTC with milliseconds, in the form every timestamp column here receives.
std::string iso(const QDateTime &time) {
    return time.toUTC().toString(Qt::ISODateWithMs).toStdString();
}

// Selects the demo Nolts with fewer than kSeededThreshold events, so running the seeding again
// skips those already done. For each, it then loads its non-owner people, its objects in position
// order and its licence count.
std::vector<Nolt> noltsWithoutHistory(Database &db) {
    std::vector<Nolt> nolts;
    auto query = db.prepare(
        "SELECT n.nolt_id, n.name, n.created_by FROM nolts n WHERE n.org_id = ? AND "
        "(SELECT COUNT(*) FROM events e WHERE e.nolt_id = n.nolt_id) < ? ORDER BY n.seq");
    query.bindAll(std::string(kDemoOrg), kSeededThreshold);
    while (query.step())
        nolts.push_back({query.text(0), query.text(1), query.text(2), {}, {}, 0});
    for (Nolt &nolt : nolts) {
        auto people = db.prepare(
            "SELECT user_id FROM nolt_people WHERE nolt_id = ? AND is_owner = 0 ORDER BY seq");
        people.bindAll(nolt.noltId);
        while (people.step())
            nolt.sharedWith.push_back(people.text(0));
        auto objects = db.prepare(
            "SELECT object_id, name, mime_type FROM objects WHERE nolt_id = ? ORDER BY position");
        objects.bindAll(nolt.noltId);
        while (objects.step())
            nolt.objects.push_back({objects.text(0), objects.text(1), objects.text(2)});
        auto licences = db.prepare("SELECT COUNT(*) FROM nolt_licenses WHERE nolt_id = ?");
        licences.bindAll(nolt.noltId);
        if (licences.step())
            nolt.licenceCount = int(licences.integer(0));
    }
    return nolts;
}

// Whether the user has signed every licence of the Nolt (the server would release keys).
bool hasSignedAll(Database &db, const std::string &noltId, const std::string &userId) {
    // Counts the Nolt's licences with no signature by this user. Zero means all are signed, which
    // also holds for a Nolt without licences.
    auto query = db.prepare(
        "SELECT COUNT(*) FROM nolt_licenses l WHERE l.nolt_id = ? AND NOT EXISTS (SELECT 1 FROM "
        "signatures s WHERE s.nolt_id = l.nolt_id AND s.license_id = l.license_id AND "
        "s.user_id = ?)");
    query.bindAll(noltId, userId);
    // COUNT(*) yields one row even when nothing matches.
    return query.step() && query.integer(0) == 0;
}

class HistoryWriter {
public:
    // The seed comes from the Nolt's id, so the same id gives the same draws, and thus the same
    // history, within one build.
    HistoryWriter(Database &db, const Nolt &nolt, uint64_t seed)
        : m_db(db)
        , m_nolt(nolt)
        , m_random(seed) {}

    // Moves the Nolt's creation, and what the protocol recorded since, a year back; answers
    // the new creation time.
    QDateTime backdate(const QDateTime &now) {
        // A fixed UTC+1 offset. Example: a draw of 5 gives 09:25 local, stored as 08:25 UTC.
        QDateTime created = now.addDays(-kDaysOfHistory).toTimeZone(QTimeZone(3600));
        created.setTime(QTime(9, 20 + int(m_random() % 30), int(m_random() % 60)));
        created = created.toUTC();
        auto update = m_db.prepare("UPDATE nolts SET creation_timestamp = ? WHERE nolt_id = ?");
        update.bindAll(iso(created), m_nolt.noltId);
        update.run();
        // The events of registering and sharing stay where they were made, in order; what the
        // readers did afterwards moves to their first week.
        std::vector<std::pair<int64_t, std::string>> existing;
        auto events =
            m_db.prepare("SELECT seq, event_type FROM events WHERE nolt_id = ? ORDER BY seq");
        events.bindAll(m_nolt.noltId);
        while (events.step())
            existing.emplace_back(events.integer(0), events.text(1));
        // Separate counters keep each group in its own order: the third registration event lands 4
        // s after creation, and the fourth later event lands 2 days, 30 min and 135 s after it.
        int registration = 0;
        int later = 0;
        for (const auto &[seq, type] : existing) {
            const bool atRegistration = type == "NoltRegistered" || type == "OwnershipChanged" ||
                                        type == "SharedUserChanged" || type == "LicenseUpdated";
            const QDateTime at = atRegistration ? created.addSecs(2 * registration++)
                                                : created.addDays(2).addSecs(1800 + 45 * later++);
            auto move = m_db.prepare("UPDATE events SET timestamp = ? WHERE seq = ?");
            move.bindAll(iso(at), seq);
            move.run();
        }
        // Every signature of the Nolt gets the same moment, equal to the time of the first later
        // event.
        auto signatures = m_db.prepare("UPDATE signatures SET signed_at = ? WHERE nolt_id = ?");
        signatures.bindAll(iso(created.addDays(2).addSecs(1800)), m_nolt.noltId);
        signatures.run();
        return created;
    }

    // Answers how many events were inserted. This can be fewer than count, because draws at or
    // after now are skipped.
    int writeYear(const QDateTime &created, const QDateTime &now, int count) {
        // Weights are 3 for the owner, 5 for each shared user and 1 for each outsider. With two
        // shared users the total is 15, so the owner acts in 3 of 15 draws.
        std::vector<Person> people{{m_nolt.createdBy, Person::owner, 3}};
        for (const std::string &user : m_nolt.sharedWith)
            people.push_back({user, Person::shared, 5});
        // People the Nolt was never shared with: a forwarded copy or a guessed link.
        people.push_back({"morgan.contractor@partner.example", Person::outsider, 1});
        people.push_back({"jordan.temp@freemail.example", Person::outsider, 1});

        auto insert = m_db.prepare(
            "INSERT INTO events (event_id, nolt_id, timestamp, object_id, user_id, ip_address, "
            "message, severity, event_type, country_code, country_name, region_name, city_name, "
            "latitude, longitude, zip_code, file_type) "
            "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, NULL, ?)");
        // Seconds from three days after creation to an hour before now, so drawn events follow the
        // backdated protocol events of days 0 to 2.
        const qint64 span = created.addDays(3).secsTo(now.addSecs(-3600));
        int written = 0;
        for (int i = 0; i < count; ++i) {
            const Person &person = pick(people);
            const City &city = pickCity(person);
            const QDateTime at = workingTime(created.addDays(3), span, city);
            if (at >= now)
                continue;
            Event event = makeEvent(person);
            const double jitter = 0.08;
            // Makes the one prepared insert ready to run again for this row.
            insert.reset();
            // Granted events are stored as Information and refused ones as Warning. Each
            // coordinate moves by up to 0.04 degrees either way, so events from one city do not
            // stack on a single point.
            insert.bindAll(server_crypto::randomHex(16), m_nolt.noltId, iso(at),
                           event.objectId.empty() ? std::optional<std::string>()
                                                  : std::optional<std::string>(event.objectId),
                           person.userId, std::string(city.address), event.message,
                           event.granted ? "Information" : "Warning", event.type,
                           std::string(city.countryCode), std::string(city.country),
                           std::string(city.region), std::string(city.name),
                           city.latitude + (unit() - 0.5) * jitter,
                           city.longitude + (unit() - 0.5) * jitter,
                           event.fileType.empty() ? std::optional<std::string>()
                                                  : std::optional<std::string>(event.fileType));
            insert.run();
            ++written;
        }
        return written;
    }

private:
    struct Event {
        const char *type = "NoltAccess";
        bool granted = true;
        std::string message;
        std::string objectId;
        std::string fileType;
    };

    // Uniform in [0, 1).
    double unit() { return std::uniform_real_distribution<double>(0, 1)(m_random); }

    // Weighted draw: a number below the total, minus each weight in turn until it falls below one.
    // Example: weights 3, 5, 1 and a draw of 6 give 6-3=3, which is below 5, so the second item.
    template <typename T> const T &pick(const std::vector<T> &items) {
        int total = 0;
        for (const T &item : items)
            total += item.weight;
        int chosen = int(m_random() % uint64_t(total));
        for (const T &item : items) {
            if (chosen < item.weight)
                return item;
            chosen -= item.weight;
        }
        return items.front();
    }

    // Each person works mostly from a home city of their own and travels now and then.
    const City &pickCity(const Person &person) {
        // The home city comes from a hash of the user and Nolt ids together, so one person can
        // have different homes in different Nolts.
        const std::size_t home =
            std::hash<std::string>{}(person.userId + m_nolt.noltId) % kCities.size();
        // 55% of events come from home. The rest are drawn by city weight (total 98).
        if (unit() < 0.55)
            return kCities[home];
        int total = 0;
        for (const City &city : kCities)
            total += city.weight;
        int chosen = int(m_random() % uint64_t(total));
        for (const City &city : kCities) {
            if (chosen < city.weight)
                return city;
            chosen -= city.weight;
        }
        return kCities.front();
    }

    // A moment within the span, on a working day at a working hour of the city (more often in
    // the later months, as the Nolt becomes known).
    QDateTime workingTime(const QDateTime &start, qint64 span, const City &city) {
        for (;;) {
            // The square root makes the density grow linearly with time: P(sqrt(u) > 0.9) = 0.19,
            // so the last tenth of the span gets 19% of the draws.
            const double position = std::sqrt(unit()); // denser towards the end
            const QDateTime day = start.addSecs(qint64(position * double(span)));
            const QDateTime local = day.toTimeZone(QTimeZone(city.utcOffsetHours * 3600));
            const int weekday = local.date().dayOfWeek();
            // A weekend moment is kept 15% of the time; otherwise the whole draw starts over.
            if (weekday >= 6 && unit() > 0.15)
                continue;
            // Mornings and afternoons, a quieter lunch, a few evenings.
            static constexpr std::array<int, 24> kHourWeights = {
                0, 0, 0, 0, 0, 0, 1, 3, 8, 12, 12, 10, 5, 7, 11, 11, 9, 6, 3, 2, 2, 1, 1, 0};
            // The hour weights total 104. Example: a draw of 5 passes hours 0 to 5 (weight 0),
            // leaves 4 after hour 6 and 1 after hour 7, and stops at hour 8.
            int total = 0;
            for (int w : kHourWeights)
                total += w;
            int chosen = int(m_random() % uint64_t(total));
            int hour = 0;
            while (chosen >= kHourWeights[hour]) {
                chosen -= kHourWeights[hour];
                ++hour;
            }
            // Built on the local date of the drawn moment, so the weekday check above still holds.
            // It is then converted to UTC.
            QDateTime at(
                local.date(),
                QTime(hour, int(m_random() % 60), int(m_random() % 60), int(m_random() % 1000)),
                QTimeZone(city.utcOffsetHours * 3600));
            return at.toUTC();
        }
    }

    // Roll shares are 42% NoltAccess, 32% KeyAccess, 16% NoltDownload, 5% LicenseSigned, 3%
    // SharedUserChanged and 2% MetaDataUpdate. Without objects every event is NoltAccess. Without
    // licences the 5% falls through to SharedUserChanged, which then gets 8%.
    Event makeEvent(const Person &person) {
        Event event;
        const double roll = unit();
        const bool outsider = person.kind == Person::outsider;
        if (roll < 0.42 || m_nolt.objects.empty()) {
            event.type = "NoltAccess";
            event.granted = !outsider;
            event.message = outsider ? "Details refused" : "Details read";
        } else if (roll < 0.74) {
            const Object &object = m_nolt.objects[m_random() % m_nolt.objects.size()];
            event.type = "KeyAccess";
            event.objectId = object.objectId;
            event.fileType = object.mimeType;
            // Owners always get keys and outsiders never do. A shared user gets a key only after
            // signing every licence, checked by a query for each key event.
            event.granted =
                person.kind == Person::owner ||
                (person.kind == Person::shared && hasSignedAll(m_db, m_nolt.noltId, person.userId));
            event.message = (event.granted ? "Key released for " : "Key refused for ") +
                            object.name + "//" + object.mimeType;
        } else if (roll < 0.90) {
            event.type = "NoltDownload";
            event.granted = !outsider;
            event.message = outsider ? "Download refused" : "Download link issued";
        } else if (roll < 0.95 && m_nolt.licenceCount > 0) {
            event.type = "LicenseSigned";
            event.granted = !outsider;
            event.message = outsider ? "Signature refused" : "Signature confirmed again";
        } else if (roll < 0.98) {
            event.type = "SharedUserChanged";
            event.granted = person.kind == Person::owner;
            event.message = event.granted ? "Sharing reviewed" : "Sharing change refused";
        } else {
            event.type = "MetaDataUpdate";
            event.granted = person.kind == Person::owner;
            event.message = event.granted ? "Name or description changed" : "Change refused";
        }
        return event;
    }

    Database &m_db;
    const Nolt &m_nolt;
    std::mt19937_64 m_random;
};

} // namespace

// Needs halvora.db to exist in dataDir. All seeding runs in one transaction, so a throw rolls back
// every Nolt's history. Answers the number of events added.
int seedDemoEvents(const std::string &dataDir, std::ostream &log) {
    const std::string path = (std::filesystem::path(dataDir) / "halvora.db").string();
    if (!std::filesystem::exists(path))
        throw std::runtime_error("no database in " + dataDir + ": start the server with it first");
    const std::unique_ptr<Database> database = openDatabase(path);
    Database &db = *database;
    // Taken once, so every Nolt's history ends at the same moment.
    const QDateTime now = QDateTime::currentDateTimeUtc();
    return db.transaction([&] {
        int added = 0;
        const std::vector<Nolt> nolts = noltsWithoutHistory(db);
        for (std::size_t i = 0; i < nolts.size(); ++i) {
            const Nolt &nolt = nolts[i];
            // Both the random sequence and the event count come from this seed.
            const uint64_t seed = std::hash<std::string>{}(nolt.noltId);
            HistoryWriter writer(db, nolt, seed);
            const QDateTime created = writer.backdate(now);
            // Between 700 and 1,100 events a Nolt.
            const int count = 700 + int(seed % 401);
            const int written = writer.writeYear(created, now, count);
            log << "demo events: " << written << " for " << nolt.name << '\n';
            added += written;
        }
        return added;
    });
}
