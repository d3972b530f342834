/*
 * Helpers of Call that turn the request body and query parameters into values and set the
 * response. They throw BodyError or HttpError with status 400 on bad input.
 */
#include "call.h"

#include <algorithm>

#include "json_body.h"

QJsonObject Call::jsonBody() const {
    return json_body::parseObject(req.body);
}

void Call::requireNullBody() const {
    if (!json_body::parse(req.body).isNull()) {
        throw BodyError("the body must be the JSON literal null");
    }
}

void Call::sendJson(const QJsonObject &object) {
    res.status = 200;
    res.setContent(json_body::toText(object), "application/json; charset=utf-8");
}

void Call::sendJson(const QJsonArray &array) {
    res.status = 200;
    res.setContent(json_body::toText(array), "application/json; charset=utf-8");
}

int64_t Call::wholeNumberParam(const char *key) const {
    const std::string text = req.param(key);
    // At most 12 digits keeps stoll well below int64 overflow (999999999999 at most). Signs,
    // spaces and empty text are refused.
    if (text.empty() || text.size() > 12 ||
        text.find_first_not_of("0123456789") != std::string::npos) {
        throw HttpError(400, std::string("\"") + key + "\" must be a whole number");
    }
    return std::stoll(text);
}

std::pair<int64_t, int64_t> Call::paging() const {
    const int64_t skip = req.hasParam("skip") ? wholeNumberParam("skip") : 0;
    // Defaults are skip 0 and limit 50. For example, limit=0 gets a 400 and limit=500 becomes 100.
    const int64_t limit = req.hasParam("limit") ? wholeNumberParam("limit") : 50;
    if (limit < 1) {
        throw HttpError(400, "\"limit\" must be at least 1");
    }
    // Larger pages are cut down; the answer's "limit" says so.
    return {skip, std::min(limit, kMaxPageSize)};
}
