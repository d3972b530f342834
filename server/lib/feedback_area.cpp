/*
 * Takes one feedback report per POST. It rejects unknown keys, checks each text against a length
 * limit and keeps experience within 0 to 5. In one store transaction it then refuses users over
 * the hourly cap and saves the whole body as text.
 */
#include "feedback_area.h"

#include <QDateTime>

#include "json_body.h"

namespace {

// Longest texts kept, in characters.
constexpr size_t kMaxFeedbackComment = 10000;
// Limit for each short field: product, version, flow, context, session and the three platform
// fields.
constexpr size_t kMaxFeedbackText = 1000;

} // namespace

void FeedbackArea::addRoutes(RouteTable &routes) {
    routes.add("POST", "/api/v1/feedback", [this](Call &c) { post(c); });
}

void FeedbackArea::post(Call &call) {
    const QJsonObject body = call.jsonBody();
    // Any key outside this list is rejected. The last argument is a label passed along with the
    // check.
    json_body::requireOnlyKeys(
        body,
        {"product", "version", "platform", "session", "flow", "context", "experience", "comment"},
        "FeedbackModel");
    const QJsonObject platform = json_body::object(body, "platform");
    json_body::requireOnlyKeys(platform, {"os", "version", "architecture"}, "PlatformDto");
    // Each pair names the object and the key of a short string, so body and platform fields share
    // one length check.
    for (const auto &[object, key] : {std::pair{&body, "product"},
                                      {&body, "version"},
                                      {&body, "flow"},
                                      {&body, "context"},
                                      {&platform, "os"},
                                      {&platform, "version"},
                                      {&platform, "architecture"}}) {
        json_body::requireAtMost(json_body::string(*object, key), kMaxFeedbackText, key);
    }
    // session may be null. A null session becomes an empty string and always passes the check.
    json_body::requireAtMost(json_body::nullableString(body, "session").value_or(std::string()),
                             kMaxFeedbackText, "session");
    const int64_t experience = json_body::integer(body, "experience");
    // Both ends are allowed: 0 and 5 pass, while -1 and 6 are refused.
    if (experience < 0 || experience > 5) {
        throw BodyError("\"experience\" must lie between 0 and 5");
    }
    json_body::requireAtMost(json_body::string(body, "comment"), kMaxFeedbackComment, "comment");
    // The cutoff is one hour before now, in UTC with milliseconds. For example, at 12:30:00.000Z
    // it is 11:30:00.000Z.
    const std::string hourAgo =
        QDateTime::currentDateTimeUtc().addSecs(-3600).toString(Qt::ISODateWithMs).toStdString();
    Store &store = m_context.store;
    // The count and the insert share one store transaction. The 429 is thrown before addFeedback,
    // so a refused report is never added.
    store.transaction([&] {
        // The comparison is >=, so with a cap of 5 the sixth report within the hour is refused.
        if (store.feedbackSince(call.userId(), hourAgo) >= m_context.options.maxFeedbackPerHour) {
            throw HttpError(429, "too much feedback in the last hour; please try again later");
        }
        // The whole validated body is kept as one text, not as separate fields.
        store.addFeedback(call.userId(), ServerContext::nowIso(), json_body::toText(body));
    });
    call.ok();
}
