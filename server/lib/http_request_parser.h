#pragma once

#include <cstddef>
#include <string>

#include <boost/beast/http/basic_parser.hpp>

#include "http_message.h"

// Reads a request's line and headers into an HttpRequest, and notes what decides how its body is
// framed. The body itself is left to the connection. Header lines beyond the limit fail as
// header_limit, like a request line and headers beyond the byte limit (counted here exactly: the
// underlying parser's own limit only bounds what it buffers); a Content-Length that is repeated
// or not a plain decimal number fails as bad_content_length.
class HttpRequestParser : public boost::beast::http::basic_parser<true> {
public:
    HttpRequestParser(std::size_t maxHeaderBytes, std::size_t maxFields);

    HttpRequest request;
    std::size_t transferEncodings = 0;
    bool chunkedLast = false; // the last Transfer-Encoding coding is "chunked"
    std::size_t hosts = 0;
    bool expectContinue = false;
    bool connectionClose = false;
    bool connectionKeepAlive = false;

private:
    using error_code = boost::beast::error_code;
    using string_view = boost::beast::string_view;
    using field = boost::beast::http::field;
    using verb = boost::beast::http::verb;

    void on_request_impl(verb method, string_view methodText, string_view target, int version,
                         error_code &ec) override;
    void on_response_impl(int, string_view, int, error_code &) override {}
    void on_field_impl(field name, string_view nameText, string_view value,
                       error_code &ec) override;
    void on_header_impl(error_code &ec) override;
    void on_body_init_impl(boost::optional<std::uint64_t> const &, error_code &) override {}
    std::size_t on_body_impl(string_view body, error_code &) override { return body.size(); }
    void on_chunk_header_impl(std::uint64_t, string_view, error_code &) override {}
    std::size_t on_chunk_body_impl(std::uint64_t, string_view body, error_code &) override {
        return body.size();
    }
    void on_finish_impl(error_code &) override {}

    std::size_t m_maxBytes;
    std::size_t m_maxFields;
    std::size_t m_contentLengths = 0;
    // The request line and headers as sent (the spaces around values aside).
    std::size_t m_bytes = 0;
};
