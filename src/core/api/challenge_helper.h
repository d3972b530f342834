#pragma once

#include <QCoroTask>
#include <QString>

#include <chrono>

class ApiService;
class CryptoService;

// Solves the sign-in work challenge: the challenge text digested `iterations` times, each
// step the SHA-256 of the previous step's lowercase hexadecimal text.
class ChallengeHelper {
public:
    ChallengeHelper(ApiService &api, CryptoService &crypto);

    // Asks the server for a challenge and answers the solved text.
    QCoro::Task<QString> requestAndResolveChallenge();

    // Both throw AnswerLimitError, before any work, when `iterations` is above
    // AnswerLimits::kMaxChallengeIterations.
    // Works through the chain on the calling thread in slices of about `slice`, returning to
    // the event loop between slices so that the interface stays responsive.
    static QCoro::Task<QString>
    resolveChallenge(QString challenge, qint64 iterations,
                     std::chrono::microseconds slice = std::chrono::milliseconds(4));
    // The same chain in one go.
    static QString resolveBlocking(const QString &challenge, qint64 iterations);

private:
    static void refuseTooLong(qint64 iterations);

    ApiService &m_api;
    CryptoService &m_crypto;
};
