#pragma once

#include "exceptions/halvora_exception.h"

#include <QString>
#include <QtGlobal>

// What a server may ask of this client at most. A server that asks more (by fault or by
// intent) is refused before the client spends the work or the memory.
namespace AnswerLimits {
// Rounds of the sign-in work challenge; the reference server asks for 10,000.
inline constexpr qint64 kMaxChallengeIterations = 100'000'000;
// Events of one Nolt's history read page by page.
inline constexpr qint64 kMaxEvents = 1'000'000;
// The body of one JSON answer. Object transfers stream and are not bound by it.
inline constexpr qint64 kMaxJsonAnswerBytes = qint64(64) << 20;
} // namespace AnswerLimits

// A server's answer that goes past one of the limits above, or paging that never ends. what()
// is the English text for the log and the command line; userText() the catalogue's.
class AnswerLimitError : public HalvoraException {
public:
    enum class Kind {
        challengeTooLong, // a work challenge of more rounds than kMaxChallengeIterations
        tooManyEvents,    // an event history longer than kMaxEvents
        eventsRepeated,   // a page of events that brings nothing new: the server ignores skip
        answerTooLarge,   // a JSON answer larger than kMaxJsonAnswerBytes
    };

    AnswerLimitError(Kind kind, const QString &text, UserText userText)
        : HalvoraException(text, std::move(userText))
        , m_kind(kind) {}

    Kind kind() const { return m_kind; }
    HALVORA_EXCEPTION_BOILERPLATE(AnswerLimitError)

    static AnswerLimitError challengeTooLong(qint64 iterations);
    static AnswerLimitError tooManyEvents(qint64 limit = AnswerLimits::kMaxEvents);
    static AnswerLimitError eventsRepeated(qint64 skip);
    static AnswerLimitError answerTooLarge(const QString &endpoint);

private:
    Kind m_kind;
};
