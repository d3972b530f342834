/*
 * Keeps the server's routes and resolves a method and a split path to one of them. add stores each
 * route with its pattern already cut by split. match scores every route by which path segments it
 * matches literally, picks the best score first and the method second, and so answers 404 when no
 * pattern fits and 405 when a pattern fits but not for this method.
 */
#include "route_table.h"

#include <stdexcept>

namespace {

// Needs at least one character between the braces, so "{}" is an ordinary literal segment.
bool isVariable(const std::string &segment) {
    return segment.size() > 2 && segment.front() == '{' && segment.back() == '}';
}

// Which segments of the path the pattern matches literally; empty when it does not match.
std::vector<bool> literalMask(const std::vector<std::string> &pattern,
                              const std::vector<std::string> &path) {
    if (pattern.size() != path.size()) {
        return {};
    }
    std::vector<bool> mask;
    for (size_t i = 0; i < pattern.size(); ++i) {
        const bool variable = isVariable(pattern[i]);
        if (!variable && pattern[i] != path[i]) {
            return {};
        }
        mask.push_back(!variable);
    }
    return mask;
}

} // namespace

std::vector<std::string> RouteTable::split(const std::string &path) {
    std::vector<std::string> segments;
    // A leading slash is skipped and every other slash cuts, so "/a/b" gives {"a","b"}, "a/" gives
    // {"a",""}, and both "" and "/" give {""}.
    size_t start = path.empty() || path.front() != '/' ? 0 : 1;
    while (start <= path.size()) {
        const size_t slash = path.find('/', start);
        segments.push_back(
            path.substr(start, slash == std::string::npos ? std::string::npos : slash - start));
        if (slash == std::string::npos) {
            break;
        }
        start = slash + 1;
    }
    return segments;
}

void RouteTable::add(const std::string &method, const std::string &pattern, Handler handler,
                     Caller caller, HandlerLane lane, bool streamBody) {
    Route route;
    route.method = method;
    route.pattern = pattern;
    route.handler = std::move(handler);
    route.caller = caller;
    route.lane = lane;
    route.streamBody = streamBody;
    route.segments = split(pattern);
    // Duplicates are judged by exact pattern text, so "/a/{x}" and "/a/{y}" under one method are
    // both kept; match then takes the one added first.
    for (const auto &other : m_routes) {
        if (other.method == route.method && other.pattern == route.pattern) {
            throw std::logic_error("route added twice: " + route.method + ' ' + route.pattern);
        }
    }
    m_routes.push_back(std::move(route));
}

RouteTable::Match RouteTable::match(const std::string &method, const std::vector<std::string> &path,
                                    std::map<std::string, std::string> *args) const {
    // The most literal pattern that matches decides; then the method.
    std::vector<bool> best;
    Match result;
    for (const auto &route : m_routes) {
        const auto mask = literalMask(route.segments, path);
        // std::vector<bool> compares lexicographically with false below true, so the earliest
        // literal segment wins: for "nolts/owned", {1,1} beats {1,0} from "nolts/{nolt}". Any
        // non-empty mask beats the empty start. Ties keep the first route added, and that route's
        // caller is reported whatever its method.
        if (!mask.empty() && mask > best) {
            best = mask;
            result.caller = route.caller;
        }
    }
    if (best.empty()) {
        return result;
    }
    result.status = 405;
    for (const auto &route : m_routes) {
        // Only routes with the winning literal layout count: with GET "/nolts/{nolt}" and only
        // POST "/nolts/owned", GET "/nolts/owned" is 405.
        if (route.method != method || literalMask(route.segments, path) != best) {
            continue;
        }
        // status stays 405 here; a match is told by route being non-null.
        result.route = &route;
        if (args) {
            // args is only changed once a route is found; on 404 or 405 it keeps its old contents.
            args->clear();
            for (size_t i = 0; i < path.size(); ++i) {
                if (isVariable(route.segments[i])) {
                    const std::string &name = route.segments[i];
                    (*args)[name.substr(1, name.size() - 2)] = path[i];
                }
            }
        }
        break;
    }
    return result;
}
