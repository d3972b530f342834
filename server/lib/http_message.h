#pragma once

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

// The body of a request that is handed over while it arrives (an upload). Read from the thread
// that handles the request.
class RequestBody {
public:
    virtual ~RequestBody() = default;
    // Waits for body bytes and copies up to `size` of them. Answers how many, 0 at the end of the
    // body, or -1 when the peer went away or was cut off for being too slow.
    virtual std::ptrdiff_t read(char *buffer, std::size_t size) = 0;
};

struct HttpHeader {
    std::string name;
    std::string value;
};

// Case-insensitive comparison of header names and tokens.
bool equalsIgnoringCase(std::string_view a, std::string_view b);

// One request as the handlers see it: the request line, headers and query already checked.
struct HttpRequest {
    std::string method;
    std::string target;    // as sent
    std::string path;      // the target's path, percent-decoded
    unsigned version = 11; // 10 or 11
    std::vector<HttpHeader> headers;
    std::multimap<std::string, std::string> params; // the query, decoded
    std::string remoteAddress;
    std::optional<uint64_t> contentLength;
    // The whole body, when it is read before the handler runs.
    std::string body;
    // The body while it arrives, when the handler reads it itself.
    RequestBody *bodyStream = nullptr;
    // How often the handler was run again because it asked to be (HttpResponse::retryAt).
    int reruns = 0;

    bool hasHeader(std::string_view name) const;
    // The first value, or "" when absent.
    std::string header(std::string_view name) const;
    bool hasParam(const std::string &key) const;
    // The first value, or "" when absent.
    std::string param(const std::string &key) const;
};

struct HttpResponse {
    int status = 200;
    std::vector<HttpHeader> headers;
    std::string body;
    // A body made while it is sent: `streamLength` bytes that `stream` copies into `buffer` from
    // `offset` on (answers how many, at most `size`; 0 or less ends the connection).
    uint64_t streamLength = 0;
    std::function<std::ptrdiff_t(uint64_t offset, char *buffer, std::size_t size)> stream;
    // The connection closes after this answer.
    bool closeConnection = false;
    // Only this many bytes of the body are sent, then the connection closes (fault injection).
    std::optional<uint64_t> cutAfter;
    // The handler is run again at this time instead of answering now; the request waits without
    // holding a thread.
    std::optional<std::chrono::steady_clock::time_point> retryAt;

    void setContent(std::string content, const std::string &contentType);
    void setStream(uint64_t length, const std::string &contentType,
                   std::function<std::ptrdiff_t(uint64_t, char *, std::size_t)> source);
    // Replaces a header of the same name.
    void setHeader(const std::string &name, const std::string &value);
    std::string header(std::string_view name) const;
    bool isStreamed() const { return static_cast<bool>(stream); }
};

// Splits a request target into its decoded path and query parameters. False when the
// percent-encoding is broken.
bool parseTarget(const std::string &target, std::string &path,
                 std::multimap<std::string, std::string> &params);
