#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <stdexcept>
#include <string>
#include <utility>

#include <QJsonArray>
#include <QJsonObject>

#include "http_message.h"

// An error answer: status and a short text body.
class HttpError : public std::runtime_error {
public:
    HttpError(int status, const std::string &text)
        : std::runtime_error(text)
        , m_status(status) {}
    int status() const { return m_status; }

private:
    int m_status;
};

// The signed-in caller, as the token names them.
struct User {
    std::string userId;
    std::string firstName;
    std::string lastName;
};

// One request being answered. The only place where handlers meet JSON: the body is read
// strictly through jsonBody() (json_body.h), answers go out through sendJson().
struct Call {
    const HttpRequest &req;
    HttpResponse &res;
    // The request's method; HEAD is routed as GET (its answer goes without a body).
    std::string method;
    // The path's variable parts, by the names their route gives them ("{nolt}" -> "nolt").
    std::map<std::string, std::string> args;
    std::optional<User> user;
    std::string address;

    const std::string &arg(const std::string &name) const { return args.at(name); }
    const std::string &userId() const { return user->userId; }

    // The body as a JSON object; BodyError (400) when it is none.
    QJsonObject jsonBody() const;
    // Fails with BodyError unless the body is the JSON literal null.
    void requireNullBody() const;
    void sendJson(const QJsonObject &object);
    void sendJson(const QJsonArray &array);
    // 200 (or another status) without a body.
    void ok(int status = 200) { res.status = status; }
    // skip and limit of a page; limit at most kMaxPageSize.
    std::pair<int64_t, int64_t> paging() const;
    // A whole number from the query ("" when absent is an error too).
    int64_t wholeNumberParam(const char *key) const;

    static constexpr int64_t kMaxPageSize = 100;
};
