/*
 * Parses fault rules from JSON, writes them back out, and keeps them in a mutex-guarded list that
 * request handling consumes through take. A rule matches by path prefix and optional method, and
 * each match spends one of its count until the rule is removed.
 */
#include "fault_injector.h"

#include "json_body.h"

FaultRule FaultInjector::fromJson(const QJsonObject &object) {
    FaultRule rule;
    // Any key outside the eight known ones rejects the rule before a value is read.
    for (auto it = object.constBegin(); it != object.constEnd(); ++it) {
        const std::string key = it.key().toStdString();
        if (key != "path" && key != "method" && key != "count" && key != "status" &&
            key != "body" && key != "malformed" && key != "delay_ms" && key != "drop_after_bytes") {
            throw BodyError("unknown key \"" + key + "\" in a fault rule");
        }
    }
    rule.path = json_body::string(object, "path");
    // The path is matched as a prefix in take, so /api also catches /api/files and /apix.
    if (rule.path.empty() || rule.path.front() != '/') {
        throw BodyError("\"path\" must start with /");
    }
    if (object.contains("method")) {
        rule.method = json_body::string(object, "method");
    }
    if (object.contains("count")) {
        rule.remaining = json_body::integer(object, "count");
    }
    if (object.contains("status")) {
        rule.status = static_cast<int>(json_body::integer(object, "status"));
        if (rule.status < 100 || rule.status > 599) {
            throw BodyError("\"status\" must lie between 100 and 599");
        }
    }
    if (object.contains("body")) {
        rule.body = json_body::string(object, "body");
    }
    if (object.contains("malformed")) {
        rule.malformed = json_body::boolean(object, "malformed");
    }
    if (object.contains("delay_ms")) {
        rule.delayMs = json_body::integer(object, "delay_ms");
    }
    if (object.contains("drop_after_bytes")) {
        rule.dropAfterBytes = json_body::integer(object, "drop_after_bytes");
    }
    // Checked after all fields are read, so an explicit count of 0 fails here.
    if (rule.remaining < 1 || rule.delayMs < 0 || rule.delayMs > 600000) {
        throw BodyError("\"count\" must be at least 1 and \"delay_ms\" at most 600000");
    }
    // A negative dropAfterBytes means no drop, so a rule with only path, method, count or body has
    // no effect and is rejected.
    if (rule.status == 0 && !rule.malformed && rule.delayMs == 0 && rule.dropAfterBytes < 0) {
        throw BodyError("a fault rule needs status, malformed, delay_ms or drop_after_bytes");
    }
    return rule;
}

QJsonObject FaultInjector::toJson(const FaultRule &rule) {
    QJsonObject object{{"path", QString::fromStdString(rule.path)},
                       {"count", qint64(rule.remaining)}};
    if (!rule.method.empty()) {
        object["method"] = QString::fromStdString(rule.method);
    }
    // The body is written only alongside a status; a status of 0 means none was set.
    if (rule.status) {
        object["status"] = rule.status;
        object["body"] = QString::fromStdString(rule.body);
    }
    if (rule.malformed) {
        object["malformed"] = true;
    }
    if (rule.delayMs) {
        object["delay_ms"] = qint64(rule.delayMs);
    }
    if (rule.dropAfterBytes >= 0) {
        object["drop_after_bytes"] = qint64(rule.dropAfterBytes);
    }
    return object;
}

void FaultInjector::add(FaultRule rule) {
    std::lock_guard lock(m_mutex);
    m_rules.push_back(std::move(rule));
}

void FaultInjector::clear() {
    std::lock_guard lock(m_mutex);
    m_rules.clear();
}

QJsonArray FaultInjector::list() const {
    std::lock_guard lock(m_mutex);
    QJsonArray out;
    for (const auto &rule : m_rules) {
        out.append(toJson(rule));
    }
    return out;
}

std::optional<FaultRule> FaultInjector::take(const std::string &method, const std::string &path) {
    std::lock_guard lock(m_mutex);
    for (auto it = m_rules.begin(); it != m_rules.end(); ++it) {
        // The first rule in insertion order that matches wins; an empty method matches any method.
        if (path.rfind(it->path, 0) == 0 && (it->method.empty() || it->method == method)) {
            // The copy is taken before the decrement, so the caller sees the count as it was; with
            // count 2, the first take leaves 1 and the second erases the rule.
            FaultRule rule = *it;
            if (--it->remaining <= 0) {
                m_rules.erase(it);
            }
            return rule;
        }
    }
    return std::nullopt;
}
