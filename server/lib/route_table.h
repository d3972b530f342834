#pragma once

#include <functional>
#include <string>
#include <vector>

#include "call.h"
#include "http_server.h"

// The routes of the server: method and path pattern to handler. A pattern is a path whose
// segments are literal or "{name}", which takes any one segment into Call::args. Where several
// patterns match a path, the one with literal segments earliest wins ("/nolts/owned" before
// "/nolts/{nolt}"); a path that a pattern matches but not with this method answers 405.
class RouteTable {
public:
    using Handler = std::function<void(Call &)>;
    enum class Caller { Anyone, SignedIn };

    struct Route {
        std::string method;
        std::string pattern;
        Handler handler;
        Caller caller = Caller::SignedIn;
        // Where the handler runs; streamed routes read the body themselves while it arrives.
        HandlerLane lane = HandlerLane::Quick;
        bool streamBody = false;
        std::vector<std::string> segments;
    };

    struct Match {
        const Route *route = nullptr;
        // 404 or 405 when no route answers this method on this path.
        int status = 404;
        // Who may call the routes of the matching pattern (405 included).
        Caller caller = Caller::SignedIn;
    };

    void add(const std::string &method, const std::string &pattern, Handler handler,
             Caller caller = Caller::SignedIn, HandlerLane lane = HandlerLane::Quick,
             bool streamBody = false);
    // Fills `args` with the path's variable parts when a route matches.
    Match match(const std::string &method, const std::vector<std::string> &path,
                std::map<std::string, std::string> *args = nullptr) const;

    static std::vector<std::string> split(const std::string &path);

private:
    std::vector<Route> m_routes;
};
