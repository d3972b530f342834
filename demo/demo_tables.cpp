/*
 * Writes the demo's text data: monthly sales sheets with customer and product lists, a partner
 * price list, and large sensor logs. Every file goes through writeAll, which creates the folder,
 * writes through QSaveFile and throws on any failure, so a file appears only once it has been
 * written in full. Rows are built from the fixed product, region, company and city tables below,
 * and random choices come from seeded engines.
 */
#include "demo_tables.h"

#include <QDate>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QStringList>

#include <array>
#include <random>
#include <stdexcept>

namespace demo_tables {

namespace {

// price is the list price in euros. Items above 1000 count as infrastructure: they sell fewer
// units per order, get a 36-month warranty and have a minimum order of 1.
struct Product {
    const char *name;
    double price;
};

constexpr std::array<Product, 16> kProducts = {{
    {"Harbour crane sensor", 1249.00},
    {"Tide gauge", 389.50},
    {"Container tracker", 74.90},
    {"Reefer monitor", 212.00},
    {"Gate camera", 649.00},
    {"Weather mast", 2890.00},
    {"Berth radar", 5400.00},
    {"Fuel flow meter", 455.25},
    {"Forklift tag", 19.99},
    {"Pallet scanner", 329.00},
    {"Quay light controller", 980.00},
    {"Mooring load cell", 1575.00},
    {"Dock door sensor", 58.40},
    {"Yard beacon", 36.75},
    {"Water quality probe", 1120.00},
    {"Noise logger", 412.80},
}};

constexpr std::array<const char *, 5> kRegions = {"North", "South", "East", "West", "Central"};

constexpr std::array<const char *, 24> kCompanies = {
    "Abernathy Shipping", "Bellweather Freight", "Calloway Ports",     "Dunmore Logistics",
    "Eastwind Carriers",  "Fairhaven Terminals", "Glenrock Marine",    "Halloway Cargo",
    "Ironbridge Transit", "Juniper Docks",       "Kestrel Lines",      "Lindqvist Haulage",
    "Marlowe Maritime",   "Northgate Storage",   "Orchard Forwarding", "Pemberton Quay",
    "Quillon Tankers",    "Ravensworth Rail",    "Saltmarsh Supply",   "Thornbury Trading",
    "Umberfield Imports", "Valemont Vessels",    "Westerly Wharf",     "Yarrow Exports"};

constexpr std::array<const char *, 12> kCities = {"Rotterdam", "Hamburg",  "Valencia", "Singapore",
                                                  "Busan",     "Santos",   "Durban",   "Vancouver",
                                                  "Sydney",    "Yokohama", "Mombasa",  "Montreal"};

// A failed open, a short write or a failed commit throws; without a commit, QSaveFile leaves any
// earlier file at path as it was.
void writeAll(const QString &path, const QByteArray &content) {
    QDir().mkpath(QFileInfo(path).absolutePath());
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(content) != content.size() || !file.commit())
        throw std::runtime_error("cannot write " + path.toStdString());
}

// Fixed notation with two decimals, so 74.9 becomes 74.90.
QByteArray money(double value) {
    return QByteArray::number(value, 'f', 2);
}

} // namespace

void writeText(const QString &path, const QString &text) {
    writeAll(path, text.toUtf8());
}

void writeSalesSheets(const QString &folder) {
    // One engine feeds every monthly sheet and then the customer list, so changing the number of
    // draws in one month shifts all later months and the customers too.
    std::mt19937 random(2024);
    const QStringList months = {"january",   "february", "march",    "april",
                                "may",       "june",     "july",     "august",
                                "september", "october",  "november", "december"};
    for (int month = 1; month <= 12; ++month) {
        QByteArray csv = "order_id,date,region,customer,product,units,unit_price_eur,revenue_eur\n";
        const QDate first(2024, month, 1);
        // More orders towards the end of the year, and a summer dip.
        const int orders = 260 + month * 12 - (month == 7 || month == 8 ? 60 : 0);
        for (int i = 0; i < orders; ++i) {
            // The offset is 0 to daysInMonth - 1, so every date stays inside the month.
            const QDate day = first.addDays(int(random() % first.daysInMonth()));
            const Product &product = kProducts[random() % kProducts.size()];
            // Infrastructure items sell 1 to 6 units and devices 1 to 40; the unit price ranges
            // from 92 % to 108 % of list.
            const int units = 1 + int(random() % (product.price > 1000 ? 6 : 40));
            const double price = product.price * (0.92 + (random() % 17) / 100.0);
            // Order ids are month * 10000 + i padded to six digits, so the eighth order of March
            // is SO-2024-030007. Only the product name is quoted.
            csv +=
                QByteArray("SO-2024-") +
                QByteArray::number(month * 10000 + i).rightJustified(6, '0') + ',' +
                day.toString(Qt::ISODate).toLatin1() + ',' + kRegions[random() % kRegions.size()] +
                ',' + kCompanies[random() % kCompanies.size()] + ",\"" + product.name + "\"," +
                QByteArray::number(units) + ',' + money(price) + ',' + money(price * units) + '\n';
        }
        writeAll(QStringLiteral("%1/2024/%2-%3.csv")
                     .arg(folder)
                     .arg(month, 2, 10, QLatin1Char('0'))
                     .arg(months[month - 1]),
                 csv);
    }

    QByteArray customers = "customer,city,region,account_manager,since,credit_limit_eur\n";
    const std::array<const char *, 4> managers = {"Avery Admin", "Blake Reader", "Casey Reader",
                                                  "Dana Okafor"};
    // City and region cycle with the company's index, so the 13th company gets the first city and
    // the third region. The manager is random, the start year runs from 2009 to 2023, and the
    // credit limit runs from 25000 to 220000 in steps of 5000.
    for (std::size_t i = 0; i < kCompanies.size(); ++i) {
        customers += QByteArray(kCompanies[i]) + ',' + kCities[i % kCities.size()] + ',' +
                     kRegions[i % kRegions.size()] + ',' + managers[random() % managers.size()] +
                     ',' + QByteArray::number(2009 + int(random() % 15)) + ',' +
                     QByteArray::number(25000 + int(random() % 40) * 5000) + '\n';
    }
    writeAll(folder + QStringLiteral("/customers.csv"), customers);

    QByteArray products = "product,list_price_eur,category,warranty_months\n";
    for (std::size_t i = 0; i < kProducts.size(); ++i) {
        // Category and warranty follow the same 1000-euro threshold as the sales sheets.
        products += QByteArray("\"") + kProducts[i].name + "\"," + money(kProducts[i].price) + ',' +
                    (kProducts[i].price > 1000 ? "Infrastructure" : "Devices") + ',' +
                    QByteArray::number(kProducts[i].price > 1000 ? 36 : 24) + '\n';
    }
    writeAll(folder + QStringLiteral("/products.csv"), products);

    writeText(
        folder + QStringLiteral("/README.txt"),
        QStringLiteral("Regional sales 2024\n\n"
                       "One sheet per month in 2024/, one row per order: order id, date, region,\n"
                       "customer, product, units, unit price and revenue in euros.\n"
                       "customers.csv lists the customers with their account managers,\n"
                       "products.csv the list prices.\n"));
}

void writePriceList(const QString &path) {
    QByteArray csv = "product,list_price_eur,partner_price_eur,minimum_order\n";
    for (const Product &product : kProducts) {
        // The partner price is 82 % of list. The minimum order is 1 for items above 1000 euros and
        // 10 for the rest.
        csv += QByteArray("\"") + product.name + "\"," + money(product.price) + ',' +
               money(product.price * 0.82) + ',' +
               QByteArray::number(product.price > 1000 ? 1 : 10) + '\n';
    }
    writeAll(path, csv);
}

void writeSensorLogs(const QString &folder, int megabytes) {
    static const char kBase64[] =
        "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    const std::array<const char *, 4> sites = {"north-quay", "south-basin", "container-yard",
                                               "fuel-depot"};
    // The requested size is split equally over the four site files; 8 megabytes give 2,097,152
    // bytes per file, and 0 gives empty files.
    const qint64 perFile = qint64(megabytes) * 1024 * 1024 / qint64(sites.size());
    std::mt19937_64 random(50);
    for (std::size_t s = 0; s < sites.size(); ++s) {
        QByteArray text;
        text.reserve(perFile + 512);
        // Timestamps start at midnight UTC on the first day of 2024 and advance 200 to 2599 ms per
        // line.
        QDateTime time(QDate(2024, 1, 1), QTime(0, 0), Qt::UTC);
        qint64 sequence = 0;
        // The size is checked before each line is appended, so a file ends at most one line past
        // perFile; the reserve of perFile + 512 leaves room for that line.
        while (text.size() < perFile) {
            time = time.addMSecs(qint64(200 + random() % 2400));
            // One 64-bit draw yields all of a line's readings. The sensor comes from r % 64, the
            // temperature (8.00 to 29.99) from r shifted by 8, the humidity (35 to about 85) from
            // r shifted by 20, and WARN, about one line in 97, from r shifted by 40.
            const uint64_t r = random();
            const int sensor = int(r % 64);
            const double temperature = 8.0 + double((r >> 8) % 2200) / 100.0;
            const double humidity = 35.0 + double((r >> 20) % 5000) / 100.0;
            text += time.toString(Qt::ISODateWithMs).toLatin1();
            text += " site=";
            text += sites[s];
            text += " sensor=S";
            // Sensor numbers are printed as S000 to S063.
            text += QByteArray::number(sensor).rightJustified(3, '0');
            text += " seq=";
            text += QByteArray::number(++sequence);
            text += " temp=";
            text += QByteArray::number(temperature, 'f', 2);
            text += " rh=";
            text += QByteArray::number(humidity, 'f', 1);
            text += (r >> 40) % 97 == 0 ? " status=WARN" : " status=OK";
            // The payload each reading is signed with: random to the compressor.
            text += " sig=";
            // Each of the 22 draws supplies 8 characters from its low 48 bits, six bits per
            // character, so every signature is 176 characters long.
            for (int i = 0; i < 22; ++i) {
                const uint64_t bits = random();
                for (int k = 0; k < 8; ++k)
                    text += kBase64[(bits >> (6 * k)) & 63];
            }
            text += '\n';
        }
        writeAll(QStringLiteral("%1/%2.log").arg(folder, QString::fromLatin1(sites[s])), text);
    }
}

} // namespace demo_tables
