#pragma once

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <string>

class Store;

// The work challenges handed out and their answers, and the failed sign-ins of each account,
// kept in the database so that every instance on it knows them: a challenge handed out by one
// instance is answered at another, and a failure counts wherever the next sign-in arrives.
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

    SignInGuard(Settings settings, Store &store);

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
    std::chrono::seconds forgetAfter() const { return m_settings.forgetAfter; }

private:
    const Settings m_settings;
    Store &m_store;
};
