#include "sign_in_guard.h"

#include <algorithm>

#include "server_crypto.h"

SignInGuard::SignInGuard(Settings settings)
    : m_settings(settings) {}

SignInGuard::Challenge SignInGuard::issue(int64_t now) {
    Challenge challenge;
    challenge.expires = now + m_settings.lifetimeSeconds;
    // The expiry, readable, and a random part: nothing about other sign-ins.
    challenge.text = std::to_string(challenge.expires) + "." + server_crypto::randomHex(16);
    std::string answer = server_crypto::sha256HexChain(challenge.text, m_settings.iterations);
    std::lock_guard lock(m_mutex);
    forgetExpired(now);
    while (m_issued.size() >= m_settings.maxOutstanding) {
        m_answers.erase(m_issued.front().second);
        m_issued.pop_front();
    }
    m_answers[answer] = challenge.expires;
    m_issued.emplace_back(challenge.expires, std::move(answer));
    return challenge;
}

void SignInGuard::forgetExpired(int64_t now) {
    while (!m_issued.empty() && m_issued.front().first < now) {
        m_answers.erase(m_issued.front().second);
        m_issued.pop_front();
    }
}

bool SignInGuard::isOpen(const std::string &answer, int64_t now) {
    std::lock_guard lock(m_mutex);
    const auto it = m_answers.find(answer);
    return it != m_answers.end() && it->second >= now;
}

bool SignInGuard::spend(const std::string &answer, int64_t now) {
    std::lock_guard lock(m_mutex);
    const auto it = m_answers.find(answer);
    if (it == m_answers.end()) {
        return false;
    }
    const bool open = it->second >= now;
    // The deque entry stays until it expires; it no longer finds an answer to remove.
    m_answers.erase(it);
    return open;
}

SignInGuard::Clock::time_point SignInGuard::heldUntil(const std::string &userId) {
    std::lock_guard lock(m_mutex);
    const auto it = m_accounts.find(userId);
    if (it == m_accounts.end() || it->second.failures <= m_settings.freeFailures) {
        return Clock::time_point();
    }
    const int doublings = std::min(it->second.failures - m_settings.freeFailures - 1, 20);
    const auto wait = std::min<std::chrono::milliseconds>(m_settings.firstWait * (1 << doublings),
                                                          m_settings.maxWait);
    return it->second.lastFailure + wait;
}

void SignInGuard::failed(const std::string &userId) {
    const auto now = Clock::now();
    std::lock_guard lock(m_mutex);
    if (m_accounts.size() >= m_settings.maxOutstanding && !m_accounts.count(userId)) {
        // Too many names tried: forget those not tried for a while, or else the oldest few.
        std::erase_if(m_accounts, [&](const auto &entry) {
            return now - entry.second.lastFailure > m_settings.forgetAfter;
        });
        while (m_accounts.size() >= m_settings.maxOutstanding) {
            m_accounts.erase(std::min_element(
                m_accounts.begin(), m_accounts.end(), [](const auto &a, const auto &b) {
                    return a.second.lastFailure < b.second.lastFailure;
                }));
        }
    }
    Account &account = m_accounts[userId];
    if (now - account.lastFailure > m_settings.forgetAfter) {
        account.failures = 0;
    }
    ++account.failures;
    account.lastFailure = now;
}

void SignInGuard::succeeded(const std::string &userId) {
    std::lock_guard lock(m_mutex);
    m_accounts.erase(userId);
}
