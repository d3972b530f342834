#pragma once

#include <cstdint>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include <QJsonArray>
#include <QJsonObject>

// Planned misbehaviour for client tests: the next `count` requests whose path starts with
// `path` (and whose method matches, when one is given) are answered differently.
struct FaultRule {
    std::string path;
    std::string method; // empty: any method
    int64_t remaining = 1;
    int status = 0; // answer this status with `body` instead of the real answer
    std::string body;
    bool malformed = false;      // answer 200 with a body that is not valid JSON
    int64_t delayMs = 0;         // wait before answering
    int64_t dropAfterBytes = -1; // close the connection after this many body bytes
};

class FaultInjector {
public:
    // Reads a rule from its JSON form; throws BodyError.
    static FaultRule fromJson(const QJsonObject &object);
    static QJsonObject toJson(const FaultRule &rule);

    void add(FaultRule rule);
    void clear();
    QJsonArray list() const;
    // Takes one use of the first rule that matches.
    std::optional<FaultRule> take(const std::string &method, const std::string &path);

private:
    mutable std::mutex m_mutex;
    std::vector<FaultRule> m_rules;
};
