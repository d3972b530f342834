#include "sign_in_area.h"

#include <QDateTime>

#include "json_body.h"
#include "server_crypto.h"

namespace {

QString q(const std::string &text) {
    return QString::fromStdString(text);
}

} // namespace

void SignInArea::addRoutes(RouteTable &routes) {
    using Caller = RouteTable::Caller;
    // Password hashing and challenge work take their own threads.
    routes.add(
        "GET", "/api/v1/auth/work-challenge", [this](Call &c) { challenge(c); }, Caller::Anyone,
        HandlerLane::Heavy);
    routes.add(
        "POST", "/api/v1/auth/login", [this](Call &c) { login(c); }, Caller::Anyone,
        HandlerLane::Heavy);
    routes.add("GET", "/api/v1/auth/users/{user}", [this](Call &c) { userDetails(c); });
}

// Work challenges: see SignInGuard.
void SignInArea::challenge(Call &call) {
    const SignInGuard::Challenge challenge = m_context.signIn.issue(ServerContext::now());
    const QDateTime expiration = QDateTime::fromSecsSinceEpoch(challenge.expires, Qt::UTC);
    call.sendJson(QJsonObject{{"challenge", q(challenge.text)},
                              {"iterations", m_context.options.challengeIterations},
                              {"expiration", expiration.toString(Qt::ISODateWithMs)}});
}

void SignInArea::login(Call &call) {
    const QJsonObject body = call.jsonBody();
    json_body::requireOnlyKeys(body, {"user_id", "password", "challenge"}, "LoginRequest");
    const std::string userId = ServerContext::lowerCase(json_body::string(body, "user_id"));
    const std::string password = json_body::string(body, "password");
    const std::string answer = json_body::string(body, "challenge");
    SignInGuard &guard = m_context.signIn;
    // The challenge first, before any password work.
    if (!guard.isOpen(answer, ServerContext::now())) {
        throw HttpError(403, "the work challenge is missing, wrong, expired or used");
    }
    // After failed sign-ins this account waits; the request is kept without a thread meanwhile.
    const auto held = guard.heldUntil(userId);
    if (call.req.reruns == 0 && held > SignInGuard::Clock::now()) {
        call.res.retryAt = held;
        return;
    }
    if (!guard.spend(answer, ServerContext::now())) {
        throw HttpError(403, "the work challenge is missing, wrong, expired or used");
    }
    std::optional<User> user;
    if (const auto record = m_context.store.password(userId); record && record->iterations > 0) {
        std::string salt;
        std::string expected;
        server_crypto::base64UrlDecode(record->salt, salt);
        server_crypto::base64UrlDecode(record->hash, expected);
        if (server_crypto::constantTimeEquals(
                server_crypto::pbkdf2Sha256(password, salt, record->iterations), expected)) {
            user = User{userId, record->firstName, record->lastName};
        }
    } else {
        // The same work as for a known user, so the answer time does not tell who has an account.
        server_crypto::pbkdf2Sha256(password, "unknown user", m_context.options.passwordIterations);
    }
    if (!user) {
        guard.failed(userId);
        throw HttpError(401, "wrong user id or password");
    }
    guard.succeeded(userId);
    call.sendJson(
        QJsonObject{{"jwt", q(m_context.issueToken(*user))}, {"user_id", q(user->userId)}});
}

void SignInArea::userDetails(Call &call) {
    const std::string target = ServerContext::lowerCase(call.arg("user"));
    // Whom the caller may not see is answered as unknown, so that no one learns who has an
    // account elsewhere.
    if (call.userId() != target && !m_context.store.knowsUser(call.userId(), target)) {
        throw HttpError(404, "no such user");
    }
    const auto user = m_context.store.user(target);
    if (!user) {
        throw HttpError(404, "no such user");
    }
    call.sendJson(QJsonObject{{"user_id", q(user->userId)},
                              {"first_name", q(user->firstName)},
                              {"last_name", q(user->lastName)},
                              {"is_registered", user->isRegistered},
                              {"is_invited", user->isInvited}});
}
