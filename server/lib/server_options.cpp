/*
 * Turns the server's command-line words into a ServerOptions. It starts from the defaults in the
 * struct and overwrites each field that an option names, then checks the options that only make
 * sense together. Numbers and places go through strict parsers that reject trailing text, so "12x"
 * or a four-field place fails instead of being half read. Every failure returns nothing and leaves
 * one message in the caller's error string; --help also returns nothing, but sets wantsHelp
 * instead of an error.
 */
#include "server_options.h"

#include <charconv>
#include <sstream>

namespace {

// The whole text must be a base-10 integer of at least `minimum`. from_chars accepts no leading
// '+' or space, and a value beyond int range sets ec, so "99999999999" fails. On trailing text
// such as "12x", `out` has already been set to 12, but every caller abandons the parse when this
// answers false.
bool toInt(const std::string &text, int &out, int minimum) {
    const auto result = std::from_chars(text.data(), text.data() + text.size(), out);
    return result.ec == std::errc() && result.ptr == text.data() + text.size() && out >= minimum;
}

// stod skips leading whitespace and throws when there are no digits or the value is out of range.
// `used` must reach the end, so " 47.5" passes while "47.5 " and "47.5N" fail.
bool toDouble(const std::string &text, double &out) {
    try {
        size_t used = 0;
        out = std::stod(text, &used);
        return used == text.size();
    } catch (...) {
        return false;
    }
}

} // namespace

// One static string literal, so the returned pointer stays valid for the whole run.
const char *serverUsage() {
    return "usage: halvora-server --data DIR [--database postgresql://...] [--secrets FILE]\n"
           "                      [--listen HOST:PORT]\n"
           "                      [--tls-cert FILE --tls-key FILE |\n"
           "                      --self-signed | --plain-http] [--seed-demo] [--test-faults]\n"
           "                      [--seed-demo-events]\n"
           "                      [--trust-forwarded-for] [--public-url URL]\n"
           "                      [--challenge-iterations N] [--challenge-lifetime SECONDS]\n"
           "                      [--token-lifetime SECONDS] [--password-iterations N]\n"
           "                      [--upload-link-lifetime SECONDS] [--download-link-lifetime "
           "SECONDS]\n"
           "                      [--default-place CC,COUNTRY,CITY,LAT,LON]\n"
           "                      [--place ADDRESS=CC,COUNTRY,CITY,LAT,LON]... [--threads N]\n"
           "                      [--quiet]\n"
           "HTTPS with a self-signed certificate kept in DIR is the default. PORT 0 picks a free "
           "port.\n"
           "--seed-demo-events writes a year of events for the demo Nolts into DIR and exits.\n";
}

// getline drops an empty last field, so "HU,Hungary,Budapest,47.5," gives four parts and is
// refused. Empty fields in the middle are kept, and a name cannot contain a comma. For example,
// "HU,Hungary,Budapest,47.4979,19.0402" gives exactly five parts.
std::optional<Place> parsePlace(const std::string &text) {
    std::vector<std::string> parts;
    std::stringstream stream(text);
    std::string part;
    while (std::getline(stream, part, ',')) {
        parts.push_back(part);
    }
    if (parts.size() != 5) {
        return std::nullopt;
    }
    Place place;
    place.countryCode = parts[0];
    place.countryName = parts[1];
    place.cityName = parts[2];
    // The text form has no region field, so the region repeats the city.
    place.regionName = parts[2];
    // Both ranges are inclusive: a latitude of 90 passes and 90.1 fails.
    if (!toDouble(parts[3], place.latitude) || !toDouble(parts[4], place.longitude) ||
        place.latitude < -90 || place.latitude > 90 || place.longitude < -180 ||
        place.longitude > 180) {
        return std::nullopt;
    }
    return place;
}

// Options may come in any order. A repeated option overwrites the earlier value, except --place,
// which adds one entry per address; a repeated address still overwrites its entry.
std::optional<ServerOptions> parseServerOptions(const std::vector<std::string> &args,
                                                std::string &error, bool &wantsHelp) {
    ServerOptions options;
    bool selfSigned = false;
    wantsHelp = false;
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string &arg = args[i];
        // Captures `i` by reference, so taking the next word also skips it in the loop. This means
        // "--data --quiet" takes "--quiet" as the folder.
        auto value = [&](std::string &out) {
            if (i + 1 >= args.size()) {
                error = arg + " needs a value";
                return false;
            }
            out = args[++i];
            return true;
        };
        // Reports the minimum in the message, e.g. "--threads needs a whole number of at least 1".
        auto intValue = [&](int &out, int minimum) {
            std::string text;
            if (!value(text)) {
                return false;
            }
            if (!toInt(text, out, minimum)) {
                error = arg + " needs a whole number of at least " + std::to_string(minimum);
                return false;
            }
            return true;
        };
        std::string text;
        // Returns at once, so later arguments are never checked. An earlier bad option has already
        // returned with its error.
        if (arg == "--help" || arg == "-h") {
            wantsHelp = true;
            return std::nullopt;
        } else if (arg == "--data") {
            if (!value(options.dataDir)) {
                return std::nullopt;
            }
        } else if (arg == "--secrets") {
            if (!value(options.secretsFile)) {
                return std::nullopt;
            }
        } else if (arg == "--database") {
            if (!value(options.database)) {
                return std::nullopt;
            }
        } else if (arg == "--listen") {
            if (!value(text)) {
                return std::nullopt;
            }
            // Splitting at the last colon lets an IPv6 host such as "[::1]:8443" keep its inner
            // colons. A colon at index 0 means an empty host, so ":8443" is refused. Port 0 passes
            // and means a free port.
            const auto colon = text.rfind(':');
            int port = 0;
            if (colon == std::string::npos || colon == 0 ||
                !toInt(text.substr(colon + 1), port, 0) || port > 65535) {
                error = "--listen needs HOST:PORT";
                return std::nullopt;
            }
            options.host = text.substr(0, colon);
            // "[::1]" becomes "::1". A bare "[]" is only two characters long and is kept as it is.
            if (options.host.size() > 2 && options.host.front() == '[' &&
                options.host.back() == ']') {
                options.host = options.host.substr(1, options.host.size() - 2);
            }
            options.port = port;
        } else if (arg == "--tls-cert") {
            if (!value(options.tlsCert)) {
                return std::nullopt;
            }
        } else if (arg == "--tls-key") {
            if (!value(options.tlsKey)) {
                return std::nullopt;
            }
        } else if (arg == "--self-signed") {
            selfSigned = true;
        } else if (arg == "--plain-http") {
            options.plainHttp = true;
        } else if (arg == "--seed-demo") {
            options.seedDemo = true;
        } else if (arg == "--seed-demo-events") {
            options.seedDemoEvents = true;
        } else if (arg == "--test-faults") {
#ifdef HALVORA_SERVER_TEST_HOOKS
            options.testFaults = true;
#else
            error = "--test-faults: this build has no test hooks";
            return std::nullopt;
#endif
        } else if (arg == "--trust-forwarded-for") {
            options.trustForwardedFor = true;
        } else if (arg == "--quiet") {
            options.logRequests = false;
        } else if (arg == "--public-url") {
            if (!value(options.publicUrl)) {
                return std::nullopt;
            }
        } else if (arg == "--challenge-iterations") {
            if (!intValue(options.challengeIterations, 0)) {
                return std::nullopt;
            }
        } else if (arg == "--challenge-lifetime") {
            if (!intValue(options.challengeLifetimeSeconds, 1)) {
                return std::nullopt;
            }
        } else if (arg == "--token-lifetime") {
            if (!intValue(options.tokenLifetimeSeconds, 1)) {
                return std::nullopt;
            }
        } else if (arg == "--password-iterations") {
            // Challenge iterations may be 0, but password iterations must be at least 1000.
            if (!intValue(options.passwordIterations, 1000)) {
                return std::nullopt;
            }
        } else if (arg == "--upload-link-lifetime") {
            if (!intValue(options.uploadLinkLifetimeSeconds, 1)) {
                return std::nullopt;
            }
        } else if (arg == "--download-link-lifetime") {
            if (!intValue(options.downloadLinkLifetimeSeconds, 1)) {
                return std::nullopt;
            }
        } else if (arg == "--threads") {
            int threads = 0;
            if (!intValue(threads, 1)) {
                return std::nullopt;
            }
            // The minimum of 1 means the cast to size_t never sees a negative value.
            options.connections.handlerThreads = static_cast<size_t>(threads);
        } else if (arg == "--default-place") {
            if (!value(text)) {
                return std::nullopt;
            }
            const auto place = parsePlace(text);
            if (!place) {
                error = "--default-place needs CC,COUNTRY,CITY,LAT,LON";
                return std::nullopt;
            }
            options.defaultPlace = *place;
        } else if (arg == "--place") {
            if (!value(text)) {
                return std::nullopt;
            }
            const auto equals = text.find('=');
            const auto place =
                equals == std::string::npos ? std::nullopt : parsePlace(text.substr(equals + 1));
            if (!place || equals == 0) {
                error = "--place needs ADDRESS=CC,COUNTRY,CITY,LAT,LON";
                return std::nullopt;
            }
            options.places[text.substr(0, equals)] = *place;
        } else {
            error = "unknown option " + arg;
            return std::nullopt;
        }
    }
    // These checks come after the loop, so they hold whatever order the options came in.
    if (options.dataDir.empty()) {
        error = "--data DIR is required";
        return std::nullopt;
    }
    // A certificate without its key, or a key without its certificate, is refused.
    if (options.tlsCert.empty() != options.tlsKey.empty()) {
        error = "--tls-cert and --tls-key go together";
        return std::nullopt;
    }
    // --self-signed sets no field and only counts here. With no choice made, the server gets what
    // the usage text names as the default: self-signed HTTPS.
    const int tlsChoices =
        (!options.tlsCert.empty() ? 1 : 0) + (selfSigned ? 1 : 0) + (options.plainHttp ? 1 : 0);
    if (tlsChoices > 1) {
        error = "choose one of --tls-cert/--tls-key, --self-signed and --plain-http";
        return std::nullopt;
    }
    return options;
}
