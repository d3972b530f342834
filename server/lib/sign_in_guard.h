#pragma once

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <mutex>
#include <string>
#include <unordered_map>

// The work challenges handed out and their answers, and the failed sign-ins of each account.
//
// Every challenge is new and random, so nobody else holds its answer; the answer works once,
// whatever the sign-in names and whether it succeeds, and is checked before any password work.
// An account with failed sign-ins holds its next sign-ins for a wait that grows with the
// failures; a held sign-in is checked when its wait is over (a later failure does not hold it
// again), so the right password always gets through, only later.
class SignInGuard {
public:
    struct Settings {
        int iterations = 10000;
        int lifetimeSeconds = 300;
        // Challenges kept at once; beyond, the oldest are forgotten.
        std::size_t maxOutstanding = 200000;
        // Failures that cost no wait, the first wait after them (doubled by each further
        // failure), the longest wait, and when failures are forgotten.
        int freeFailures = 3;
        std::chrono::milliseconds firstWait{500};
        std::chrono::milliseconds maxWait{10000};
        std::chrono::seconds forgetAfter{900};
    };
    struct Challenge {
        std::string text;
        int64_t expires = 0; // seconds since 1970
    };
    using Clock = std::chrono::steady_clock;

    explicit SignInGuard(Settings settings);

    // A new challenge; its answer is worked out here, once.
    Challenge issue(int64_t now);
    // Whether `answer` answers a challenge handed out and not yet used or expired.
    bool isOpen(const std::string &answer, int64_t now);
    // Uses the answer up. False when it is not open (any more).
    bool spend(const std::string &answer, int64_t now);

    // Until when a sign-in for this account that arrives now waits before its password is
    // checked; now or earlier when it need not wait.
    Clock::time_point heldUntil(const std::string &userId);
    void failed(const std::string &userId);
    void succeeded(const std::string &userId);

private:
    struct Account {
        int failures = 0;
        Clock::time_point lastFailure;
    };
    void forgetExpired(int64_t now);

    const Settings m_settings;
    std::mutex m_mutex;
    std::unordered_map<std::string, int64_t> m_answers;   // answer -> expiry
    std::deque<std::pair<int64_t, std::string>> m_issued; // in the order handed out
    std::unordered_map<std::string, Account> m_accounts;
};
