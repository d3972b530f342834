#include "http_request_parser.h"

#include <limits>

#include <boost/beast/http/error.hpp>

namespace http = boost::beast::http;

namespace {

// The comma-separated tokens of a header value, spaces around them dropped.
template <typename F> void forEachToken(std::string_view value, F f) {
    while (!value.empty()) {
        const size_t comma = value.find(',');
        std::string_view token = value.substr(0, comma);
        value = comma == std::string_view::npos ? std::string_view() : value.substr(comma + 1);
        const size_t begin = token.find_first_not_of(" \t");
        if (begin == std::string_view::npos) {
            continue;
        }
        token = token.substr(begin, token.find_last_not_of(" \t") - begin + 1);
        // A coding's parameters (";q=...") are no part of its name.
        f(token.substr(0, token.find(';')));
    }
}

} // namespace

HttpRequestParser::HttpRequestParser(std::size_t maxHeaderBytes, std::size_t maxFields)
    : m_maxBytes(maxHeaderBytes)
    , m_maxFields(maxFields) {
    header_limit(static_cast<std::uint32_t>(maxHeaderBytes));
    // Bodies are read by the connection, which applies each route's own limit. (No limit is
    // written as the largest one: this version of the parser takes "none" for zero.)
    body_limit(std::numeric_limits<std::uint64_t>::max());
}

void HttpRequestParser::on_request_impl(verb, string_view methodText, string_view target,
                                        int version, error_code &) {
    request.method = std::string(methodText);
    request.target = std::string(target);
    request.version = static_cast<unsigned>(version);
    m_bytes = methodText.size() + 1 + target.size() + 1 + std::string_view("HTTP/1.1\r\n").size();
}

void HttpRequestParser::on_header_impl(error_code &ec) {
    // The empty line that ends the headers counts too.
    if (m_bytes + 2 > m_maxBytes) {
        ec = http::error::header_limit;
    }
}

void HttpRequestParser::on_field_impl(field name, string_view nameText, string_view value,
                                      error_code &ec) {
    m_bytes += nameText.size() + 2 + value.size() + 2;
    if (request.headers.size() >= m_maxFields || m_bytes > m_maxBytes) {
        ec = http::error::header_limit;
        return;
    }
    const std::string_view text(value.data(), value.size());
    switch (name) {
    case field::content_length:
        if (++m_contentLengths > 1 || text.empty() ||
            text.find_first_not_of("0123456789") != std::string_view::npos || text.size() > 19) {
            ec = http::error::bad_content_length;
            return;
        }
        request.contentLength = std::stoull(std::string(text));
        break;
    case field::transfer_encoding:
        forEachToken(text, [&](std::string_view coding) {
            ++transferEncodings;
            chunkedLast = equalsIgnoringCase(coding, "chunked");
        });
        // An empty value names no coding, yet says the framing is not a plain length.
        transferEncodings += transferEncodings == 0 ? 1 : 0;
        break;
    case field::host:
        ++hosts;
        break;
    case field::expect:
        expectContinue = equalsIgnoringCase(text, "100-continue");
        break;
    case field::connection:
        forEachToken(text, [&](std::string_view option) {
            connectionClose = connectionClose || equalsIgnoringCase(option, "close");
            connectionKeepAlive = connectionKeepAlive || equalsIgnoringCase(option, "keep-alive");
        });
        break;
    default:
        break;
    }
    request.headers.push_back({std::string(nameText), std::string(text)});
}
