/*
 * Helpers of the request and answer types: case-insensitive header lookup, percent-decoding of a
 * request target into a path and query parameters, and setting an answer's body as fixed text or
 * as a stream. An answer holds either a body string or a stream callback; setting one clears the
 * other, and isStreamed() tells which is in use.
 */
#include "http_message.h"

#include <algorithm>
#include <cctype>

namespace {

// The value of one hex digit in either case, or -1.
int hexDigit(char c) {
    if (c >= '0' && c <= '9') {
        return c - '0';
    }
    if (c >= 'a' && c <= 'f') {
        return c - 'a' + 10;
    }
    if (c >= 'A' && c <= 'F') {
        return c - 'A' + 10;
    }
    return -1;
}

// Percent-decodes `text`; in a query, "+" stands for a space.
bool decode(std::string_view text, bool query, std::string &out) {
    out.clear();
    out.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c == '%') {
            // A '%' needs two more characters, so "%4" at the end fails.
            if (i + 2 >= text.size()) {
                return false;
            }
            const int high = hexDigit(text[i + 1]);
            const int low = hexDigit(text[i + 2]);
            if (high < 0 || low < 0) {
                return false;
            }
            out.push_back(static_cast<char>(high * 16 + low));
            i += 2;
        } else {
            // A '+' becomes a space only in the query, so a path keeps its '+'.
            out.push_back(query && c == '+' ? ' ' : c);
        }
    }
    return true;
}

template <typename Headers> const HttpHeader *find(const Headers &headers, std::string_view name) {
    const auto it = std::find_if(headers.begin(), headers.end(), [&](const HttpHeader &header) {
        return equalsIgnoringCase(header.name, name);
    });
    return it == headers.end() ? nullptr : &*it;
}

} // namespace

// Lengths must match; each character goes through unsigned char before tolower, which takes only
// unsigned char values or EOF.
bool equalsIgnoringCase(std::string_view a, std::string_view b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::tolower(static_cast<unsigned char>(x)) ==
                      std::tolower(static_cast<unsigned char>(y));
           });
}

bool HttpRequest::hasHeader(std::string_view name) const {
    return find(headers, name) != nullptr;
}

std::string HttpRequest::header(std::string_view name) const {
    const HttpHeader *found = find(headers, name);
    return found ? found->value : std::string();
}

bool HttpRequest::hasParam(const std::string &key) const {
    return params.count(key) > 0;
}

std::string HttpRequest::param(const std::string &key) const {
    const auto it = params.find(key);
    return it == params.end() ? std::string() : it->second;
}

void HttpResponse::setContent(std::string content, const std::string &contentType) {
    body = std::move(content);
    stream = nullptr;
    streamLength = 0;
    setHeader("Content-Type", contentType);
}

void HttpResponse::setStream(uint64_t length, const std::string &contentType,
                             std::function<std::ptrdiff_t(uint64_t, char *, std::size_t)> source) {
    body.clear();
    streamLength = length;
    stream = std::move(source);
    setHeader("Content-Type", contentType);
}

void HttpResponse::setHeader(const std::string &name, const std::string &value) {
    // Every header of that name, in any case, is removed before the new one is appended, so it
    // ends last.
    std::erase_if(headers,
                  [&](const HttpHeader &header) { return equalsIgnoringCase(header.name, name); });
    headers.push_back({name, value});
}

std::string HttpResponse::header(std::string_view name) const {
    const HttpHeader *found = find(headers, name);
    return found ? found->value : std::string();
}

bool parseTarget(const std::string &target, std::string &path,
                 std::multimap<std::string, std::string> &params) {
    const size_t question = target.find('?');
    // With no '?', substr(0, npos) takes the whole target as the path; params are cleared only
    // after the path decodes.
    if (!decode(std::string_view(target).substr(0, question), false, path)) {
        return false;
    }
    params.clear();
    if (question == std::string::npos) {
        return true;
    }
    // For "/a%20b?x=1&y&&z=a+b" the path is "/a b" and params are x="1", y="", z="a b"; the empty
    // pair between "&&" is skipped and a repeated key keeps every value.
    std::string_view query = std::string_view(target).substr(question + 1);
    while (!query.empty()) {
        const size_t amp = query.find('&');
        const std::string_view pair = query.substr(0, amp);
        query = amp == std::string_view::npos ? std::string_view() : query.substr(amp + 1);
        if (pair.empty()) {
            continue;
        }
        const size_t equals = pair.find('=');
        std::string key;
        std::string value;
        if (!decode(pair.substr(0, equals), true, key) ||
            (equals != std::string_view::npos && !decode(pair.substr(equals + 1), true, value))) {
            // On a broken escape the parameters decoded so far stay in `params`.
            return false;
        }
        params.emplace(std::move(key), std::move(value));
    }
    return true;
}
