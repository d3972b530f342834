/*
 * Keeps challenge answers and failure counts in the Store, so each method is a thin call over it
 * plus a little arithmetic. issue works out a challenge's answer once and stores only that answer
 * with its expiry. Sign-in calls isOpen, heldUntil, spend, and then failed or succeeded. heldUntil
 * turns the stored failure count and last-failure wall time into a steady_clock deadline.
 */
#include "sign_in_guard.h"

#include <algorithm>

#include "server_crypto.h"
#include "store.h"

namespace {

int64_t wallMs() {
    return std::chrono::duration_cast<std::chrono::milliseconds>(
               std::chrono::system_clock::now().time_since_epoch())
        .count();
}

} // namespace

SignInGuard::SignInGuard(Settings settings, Store &store)
    : m_settings(settings)
    , m_store(store) {}

SignInGuard::Challenge SignInGuard::issue(int64_t now) {
    Challenge challenge;
    challenge.expires = now + m_settings.lifetimeSeconds;
    // The expiry, readable, and a random part: nothing about other sign-ins.
    challenge.text = std::to_string(challenge.expires) + "." + server_crypto::randomHex(16);
    // Stores the expected answer, not the challenge text. Each issue costs `iterations` SHA-256
    // steps here, the same work the client repeats.
    m_store.addChallenge(server_crypto::sha256HexChain(challenge.text, m_settings.iterations),
                         challenge.expires);
    return challenge;
}

bool SignInGuard::isOpen(const std::string &answer, int64_t now) {
    return m_store.isChallengeOpen(answer, now);
}

bool SignInGuard::spend(const std::string &answer, int64_t now) {
    return m_store.spendChallenge(answer, now);
}

// With freeFailures 3, firstWait 500 ms and maxWait 10000 ms, four failures wait 500 ms, five wait
// 1000 ms, and nine would wait 16000 ms, capped to 10000. Time since the last failure is
// subtracted: four failures, the last one 200 ms ago, give a deadline 300 ms ahead. A past
// deadline means no wait.
SignInGuard::Clock::time_point SignInGuard::heldUntil(const std::string &userId) {
    const auto record = m_store.signInFailures(userId);
    if (!record || record->first <= m_settings.freeFailures) {
        return Clock::time_point();
    }
    const auto sinceLast = std::chrono::milliseconds(wallMs() - record->second);
    if (sinceLast > m_settings.forgetAfter) {
        return Clock::time_point();
    }
    // Capping the shift at 20 keeps 1 << doublings within int.
    const int doublings = std::min(record->first - m_settings.freeFailures - 1, 20);
    const auto wait = std::min<std::chrono::milliseconds>(m_settings.firstWait * (1 << doublings),
                                                          m_settings.maxWait);
    // The instances' clocks differ in their steady part only: the wait is counted from the
    // failure's wall-clock time.
    return Clock::now() + (wait - sinceLast);
}

// forgetAfter goes to the store in milliseconds, so 900 s becomes 900000.
void SignInGuard::failed(const std::string &userId) {
    m_store.addSignInFailure(
        userId, wallMs(),
        std::chrono::duration_cast<std::chrono::milliseconds>(m_settings.forgetAfter).count());
}

void SignInGuard::succeeded(const std::string &userId) {
    m_store.clearSignInFailures(userId);
}
