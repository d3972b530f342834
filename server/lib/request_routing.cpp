// How requests reach their handlers: the plan made from the headers (body limits, lanes,
// planned faults), the path split into segments, the routes, and errors mapped to statuses.
#include <sstream>
#include <thread>

#include "halvora_server.h"
#include "json_body.h"
#include "server_log.h"

namespace {

// Decodes %XX escapes in one path segment. A '%' not followed by two hex digits makes the whole
// segment invalid.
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

// A plain-text answer that can also ask for the connection to be closed.
HttpResponse textAnswer(int status, const std::string &text, bool close) {
    HttpResponse response;
    response.status = status;
    response.setContent(text, "text/plain");
    response.closeConnection = close;
    return response;
}

} // namespace

RequestPlan HalvoraServer::plan(const HttpRequest &req) {
    RequestPlan plan;
    // Later decides whether a prepared answer closes the connection.
    const bool hasBody = req.contentLength.value_or(0) > 0;
    // Matched on the raw path prefix, before any decoding.
    if (req.path.rfind("/b2/upload/", 0) == 0) {
        // Uploads go to disk as they arrive; their handler sets their limits.
        plan.streamBody = true;
        plan.lane = HandlerLane::Stream;
    } else {
        plan.maxBody = m_options.maxJsonBodyBytes;
        if (req.hasHeader("Content-Encoding")) {
            plan.answer = textAnswer(415, "request body refused", true);
            return plan;
        }
        // Password hashing and challenge work take their own threads.
        if (req.path == "/api/v1/auth/login" || req.path == "/api/v1/auth/work-challenge") {
            plan.lane = HandlerLane::Heavy;
        }
    }
    // Faults apply only with testFaults on, and never to the /__faults paths themselves, so the
    // fault list can still be read and cleared.
    if (!m_options.testFaults || req.path.rfind("/__faults", 0) == 0) {
        return plan;
    }
    auto fault = m_faults.take(req.method, req.path);
    if (!fault) {
        return plan;
    }
    // The delay is set for every fault that is found, whatever else the fault does.
    plan.delay = std::chrono::milliseconds(fault->delayMs);
    // A stand-in answer leaves the request's body unread: the connection cannot carry another
    // request after it.
    if (fault->status) {
        plan.answer = textAnswer(fault->status, fault->body, hasBody);
    } else if (fault->malformed) {
        HttpResponse response;
        // An incomplete JSON document.
        response.setContent("{\"data\": [{\"nolt_id\": ", "application/json");
        response.closeConnection = hasBody;
        plan.answer = std::move(response);
    } else if (fault->dropAfterBytes >= 0) {
        // For POST and PUT the answer body is dropAfterBytes + 64 spaces, so with 100 the body is
        // 164 bytes and the cut point falls inside it.
        plan.cutAfter = static_cast<uint64_t>(fault->dropAfterBytes);
        if (req.method == "POST" || req.method == "PUT") {
            // The real answer needs the body, which is not read: a stand-in body is cut.
            HttpResponse response;
            response.setContent(std::string(fault->dropAfterBytes + 64, ' '), "application/json");
            plan.answer = std::move(response);
        }
    }
    return plan;
}

// Takes the first X-Forwarded-For entry, trimmed, only when trustForwardedFor is on. Otherwise it
// uses the socket address.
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
    // Only the part before '?' is routed.
    const std::string rawPath = req.target.substr(0, req.target.find('?'));
    Call call{req,
              res,
              req.method == "HEAD" ? std::string("GET") : req.method,
              {},
              req.body,
              std::nullopt,
              callerAddress(req)};
    try {
        if (rawPath.empty() || rawPath.front() != '/') {
            throw HttpError(400, "bad request target");
        }
        // Splits on '/' after the leading one and decodes each piece. "/api/v1/orgs/" gives api,
        // v1, orgs and a final empty segment, and "/" gives a single empty segment.
        size_t start = 1;
        while (start <= rawPath.size()) {
            const size_t slash = rawPath.find('/', start);
            const std::string raw = rawPath.substr(
                start, slash == std::string::npos ? std::string::npos : slash - start);
            std::string decoded;
            if (!decodeSegment(raw, decoded)) {
                throw HttpError(400, "bad percent-encoding in the path");
            }
            call.segments.push_back(decoded);
            if (slash == std::string::npos) {
                break;
            }
            start = slash + 1;
        }
        route(call);
    } catch (const HttpError &error) {
        res = HttpResponse();
        res.status = error.status();
        res.setContent(std::string(error.what()) + "\n", "text/plain");
        // Only 413 closes the connection; a BodyError becomes 400 and any other exception becomes
        // a logged 500.
        res.closeConnection = error.status() == 413;
    } catch (const BodyError &error) {
        res = HttpResponse();
        res.status = 400;
        res.setContent(std::string("bad request body: ") + error.what() + "\n", "text/plain");
    } catch (const std::exception &error) {
        serverLog("error: " + req.method + ' ' + req.path + ": " + error.what());
        res = HttpResponse();
        res.status = 500;
        res.setContent("internal error\n", "text/plain");
    }
}

// Routes by hand on segment counts: /b2 upload and download first, then the /__faults and
// /__events paths that need testFaults, then /api/v1. Known paths with the wrong method get 405,
// and everything else gets 404.
void HalvoraServer::route(Call &call) {
    const auto &s = call.segments;
    const std::string &method = call.method;
    if (s.size() >= 2 && s[0] == "b2") {
        if (s.size() == 3 && s[1] == "upload") {
            if (method != "POST") {
                throw HttpError(405, "method not allowed");
            }
            handleUpload(call, s[2]);
            return;
        }
        if (s.size() == 3 && s[1] == "download") {
            if (method != "GET") {
                throw HttpError(405, "method not allowed");
            }
            handleDownload(call, s[2]);
            return;
        }
        // Any other /b2 path gets 404 without a signed-in check.
        throw HttpError(404, "not found");
    }
    // Without testFaults, /__faults falls through to the /api/v1 check and gets 404.
    if (s.size() == 1 && s[0] == "__faults" && m_options.testFaults) {
        if (method == "GET") {
            sendJsonArray(call, json_body::toText(m_faults.list()));
        } else if (method == "DELETE") {
            m_faults.clear();
            call.res.status = 200;
        } else if (method == "POST") {
            m_faults.add(FaultInjector::fromJson(json_body::parseObject(call.body)));
            call.res.status = 200;
        } else {
            throw HttpError(405, "method not allowed");
        }
        return;
    }
    // Only POST is served here; other methods get 404 rather than 405.
    if (s.size() == 1 && s[0] == "__events" && m_options.testFaults && method == "POST") {
        handleBulkEvents(call);
        return;
    }
    if (s.size() < 3 || s[0] != "api" || s[1] != "v1") {
        throw HttpError(404, "not found");
    }
    // Login and work-challenge are the only /api/v1 paths this function reaches without
    // requireUser.
    if (s[2] == "auth" && s.size() == 4 && (s[3] == "login" || s[3] == "work-challenge")) {
        if (s[3] == "login") {
            if (method != "POST") {
                throw HttpError(405, "method not allowed");
            }
            handleLogin(call);
        } else {
            if (method != "GET") {
                throw HttpError(405, "method not allowed");
            }
            handleChallenge(call);
        }
        return;
    }
    // Every other /api/v1 path, unknown ones included, requires a signed-in caller before its 404
    // or 405.
    requireUser(call);
    if (s[2] == "auth") {
        routeAuth(call);
    } else if (s[2] == "orgs") {
        routeOrgs(call);
    } else if (s[2] == "nolts") {
        routeNolts(call);
    } else if (s[2] == "feedback" && s.size() == 3) {
        if (method != "POST") {
            throw HttpError(405, "method not allowed");
        }
        handleFeedback(call);
    } else {
        throw HttpError(404, "not found");
    }
}
