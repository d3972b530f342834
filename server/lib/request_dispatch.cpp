// How requests reach their handlers: the plan made from the headers (body limits, lanes), the
// path split into segments and matched in the route table, and errors mapped to statuses.
#include <cctype>

#include "halvora_server.h"
#include "json_body.h"
#include "server_log.h"

namespace {

// Decodes %XX escapes and keeps any other character, '+' included. A '%' without two hex digits
// after it fails the segment. Decoding after the split keeps "a%2Fb" as one segment, "a/b".
bool decodeSegment(const std::string &raw, std::string &out) {
    out.clear();
    for (size_t i = 0; i < raw.size(); ++i) {
        if (raw[i] != '%') {
            out.push_back(raw[i]);
            continue;
        }
        if (i + 2 >= raw.size() || !std::isxdigit(static_cast<unsigned char>(raw[i + 1])) ||
            !std::isxdigit(static_cast<unsigned char>(raw[i + 2]))) {
            return false;
        }
        out.push_back(static_cast<char>(std::stoi(raw.substr(i + 1, 2), nullptr, 16)));
        i += 2;
    }
    return true;
}

// dispatch passes only the part of the target before '?'.
std::vector<std::string> decodedSegments(const std::string &rawPath) {
    if (rawPath.empty() || rawPath.front() != '/') {
        throw HttpError(400, "bad request target");
    }
    std::vector<std::string> segments = RouteTable::split(rawPath);
    for (auto &segment : segments) {
        std::string decoded;
        if (!decodeSegment(segment, decoded)) {
            throw HttpError(400, "bad percent-encoding in the path");
        }
        segment = std::move(decoded);
    }
    return segments;
}

// Everything under /api/v1 but the sign-in itself needs a signed-in caller, even to learn
// that a path or method does not exist.
bool isApiPath(const std::vector<std::string> &segments) {
    // /api/v1/orgs needs a signed-in caller, but /api/v1 alone has two segments and does not.
    return segments.size() >= 3 && segments[0] == "api" && segments[1] == "v1";
}

} // namespace

RequestPlan HalvoraServer::plan(const HttpRequest &req) {
    RequestPlan plan;
    // HEAD is matched as GET.
    const auto match =
        m_routes.match(req.method == "HEAD" ? "GET" : req.method, RouteTable::split(req.path));
    // Streamed routes skip both the JSON body limit and the Content-Encoding check; they take only
    // the route's lane.
    if (match.route && match.route->streamBody) {
        plan.streamBody = true;
        plan.lane = match.route->lane;
    } else {
        plan.maxBody = m_options.maxJsonBodyBytes;
        // A compressed body is answered with 415, and the connection is closed, before any
        // extension sees the plan.
        if (req.hasHeader("Content-Encoding")) {
            plan.answer = HttpResponse();
            plan.answer->status = 415;
            plan.answer->setContent("request body refused", "text/plain");
            plan.answer->closeConnection = true;
            return plan;
        }
        if (match.route) {
            plan.lane = match.route->lane;
        }
    }
    // Extensions receive the plan after the defaults and lane are set.
    for (const auto &extension : m_extensions) {
        extension->plan(req, plan);
    }
    return plan;
}

// Applies only when trustForwardedFor is on. The first comma-separated entry is trimmed of spaces,
// so " x , y" gives "x". An empty or all-space entry falls back to the socket address.
std::string HalvoraServer::callerAddress(const HttpRequest &req) const {
    if (m_options.trustForwardedFor) {
        const std::string forwarded = req.header("X-Forwarded-For");
        if (!forwarded.empty()) {
            std::string first = forwarded.substr(0, forwarded.find(','));
            const auto begin = first.find_first_not_of(' ');
            const auto end = first.find_last_not_of(' ');
            if (begin != std::string::npos) {
                return first.substr(begin, end - begin + 1);
            }
        }
    }
    return req.remoteAddress;
}

void HalvoraServer::dispatch(const HttpRequest &req, HttpResponse &res) {
    Call call{req, res,          req.method == "HEAD" ? std::string("GET") : req.method,
              {},  std::nullopt, callerAddress(req)};
    try {
        const auto segments = decodedSegments(req.target.substr(0, req.target.find('?')));
        const auto match = m_routes.match(call.method, segments, &call.args);
        // For a 405 or a found route, sign-in follows the route's caller kind. An unmatched path
        // needs sign-in only under /api/v1, so there requireUser runs before the not-found error.
        const bool signedIn = match.status == 405 || match.route
                                  ? match.caller == RouteTable::Caller::SignedIn
                                  : isApiPath(segments);
        if (signedIn) {
            m_context->requireUser(call);
        }
        if (!match.route) {
            throw HttpError(match.status, match.status == 405 ? "method not allowed" : "not found");
        }
        match.route->handler(call);
    } catch (const HttpError &error) {
        res = HttpResponse();
        res.status = error.status();
        res.setContent(std::string(error.what()) + "\n", "text/plain");
        // Only 413 closes the connection.
        res.closeConnection = error.status() == 413;
    } catch (const BodyError &error) {
        res = HttpResponse();
        res.status = 400;
        res.setContent(std::string("bad request body: ") + error.what() + "\n", "text/plain");
    } catch (const std::exception &error) {
        // Unexpected exceptions are logged with the method and path, and the client gets 500 with
        // no detail.
        serverLog("error: " + req.method + ' ' + req.path + ": " + error.what());
        res = HttpResponse();
        res.status = 500;
        res.setContent("internal error\n", "text/plain");
    }
}
