/*
 * Builds the text of answers: a plain-text answer, and the status line and headers written before
 * a body.
 */
#include "http_exchange.h"

#include <boost/beast/http/status.hpp>

namespace http_exchange {

namespace {

bool isAnyOf(std::string_view name, std::initializer_list<std::string_view> names) {
    return std::any_of(names.begin(), names.end(),
                       [&](std::string_view other) { return equalsIgnoringCase(name, other); });
}

} // namespace

HttpResponse textAnswer(int status, const std::string &text) {
    HttpResponse response;
    response.status = status;
    response.setContent(text + "\n", "text/plain");
    return response;
}

std::string responseHead(const HttpResponse &response, uint64_t bodyLength, bool close) {
    // The reason phrase comes from Beast's table for the status, so 404 gives "HTTP/1.1 404 Not
    // Found".
    std::string head = "HTTP/1.1 " + std::to_string(response.status) + " ";
    const auto reason = boost::beast::http::obsolete_reason(
        static_cast<boost::beast::http::status>(response.status));
    head.append(reason.data(), reason.size());
    head += "\r\n";
    for (const auto &header : response.headers) {
        // Framing is the connection's to say, once.
        if (isAnyOf(header.name, {"Connection", "Content-Length", "Transfer-Encoding"})) {
            continue;
        }
        head += header.name + ": " + header.value + "\r\n";
    }
    // Content-Length is always the length passed in, also when only the head is sent; Connection:
    // close only when asked.
    head += "Content-Length: " + std::to_string(bodyLength) + "\r\n";
    if (close) {
        head += "Connection: close\r\n";
    }
    head += "\r\n";
    return head;
}

} // namespace http_exchange
