#pragma once

#include <chrono>
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "connection_limits.h"

// Where a caller is: one row of the locations table.
struct Place {
    std::string countryCode;
    std::string countryName;
    std::string regionName;
    std::string cityName;
    double latitude = 0;
    double longitude = 0;
};

struct ServerOptions {
    std::string dataDir;
    // A postgresql:// URI; empty: SQLite in the data folder.
    std::string database;
    // The file of the server's keys (96 random bytes), the same for every instance; empty: the
    // HALVORA_SERVER_SECRETS environment variable (192 hexadecimal digits) when set, otherwise
    // server-secrets.key in the data folder, made at the first start.
    std::string secretsFile;
    std::string host = "127.0.0.1";
    int port = 8443; // 0 picks a free port
    bool plainHttp = false;
    std::string tlsCert;
    std::string tlsKey;
    bool seedDemo = false;
    // Writes the demo Nolts' year of events into the data folder and exits, serving nothing.
    bool seedDemoEvents = false;
    bool testFaults = false;
    bool trustForwardedFor = false;
    bool logRequests = true;
    int challengeIterations = 10000;
    int challengeLifetimeSeconds = 300;
    // Failed sign-ins of one account that cost no wait; then the first wait before its next
    // sign-in is checked, doubled by each further failure up to the longest.
    int signInFreeFailures = 3;
    std::chrono::milliseconds signInFirstWait{500};
    std::chrono::milliseconds signInMaxWait{10000};
    // Feedback records one user may send in an hour (429 beyond).
    int maxFeedbackPerHour = 20;
    int tokenLifetimeSeconds = 8 * 3600;
    int passwordIterations = 600000;
    int uploadLinkLifetimeSeconds = 900;
    int downloadLinkLifetimeSeconds = 900;
    // Limits of connections and their timing, and the threads that serve them.
    ConnectionLimits connections;
    size_t maxJsonBodyBytes = 8 * 1024 * 1024;
    uint64_t maxUploadBytes = uint64_t(64) * 1024 * 1024 * 1024;
    // Bytes a user may have uploaded, or be uploading, that no Nolt has registered yet.
    uint64_t maxPendingUploadBytes = uint64_t(64) * 1024 * 1024 * 1024;
    // Unused, unexpired upload links a user may hold.
    int maxOpenUploadLinks = 100;
    // Scheme, host and port that links handed out point at; empty means the listening URL.
    std::string publicUrl;
    // Where loopback callers are placed unless the locations table says otherwise.
    Place defaultPlace{"HU", "Hungary", "Budapest", "Budapest", 47.4979, 19.0402};
    // Extra rows of the locations table, by address.
    std::map<std::string, Place> places;
};

// Parses the command line (without the program name). Answers the options, or nothing with the
// reason in `error`; `wantsHelp` is set for --help.
std::optional<ServerOptions> parseServerOptions(const std::vector<std::string> &args,
                                                std::string &error, bool &wantsHelp);
// "CC,Country,City,latitude,longitude"
std::optional<Place> parsePlace(const std::string &text);
const char *serverUsage();
