/*
 * Builds each kind of AnswerLimitError from its factory. Each pairs an English text, with the
 * offending number or endpoint filled in, with the catalogue's UserText from ErrorTexts, so the
 * log and the user read the same refusal.
 */
#include "api/answer_limits.h"

#include "l10n/error_texts.h"

AnswerLimitError AnswerLimitError::challengeTooLong(qint64 iterations) {
    return AnswerLimitError(
        Kind::challengeTooLong,
        QStringLiteral("The server's sign-in challenge asks for %1 rounds of work; more than %2 "
                       "are refused")
            .arg(iterations)
            .arg(AnswerLimits::kMaxChallengeIterations),
        ErrorTexts::challengeTooLong());
}

AnswerLimitError AnswerLimitError::tooManyEvents(qint64 limit) {
    return AnswerLimitError(Kind::tooManyEvents,
                            QStringLiteral("The server lists more than %1 events for this Nolt; "
                                           "reading stopped there")
                                .arg(limit),
                            ErrorTexts::tooManyEvents(limit));
}

// skip is the offset of the page that repeated earlier events, so the text tells where reading
// stopped.
AnswerLimitError AnswerLimitError::eventsRepeated(qint64 skip) {
    return AnswerLimitError(
        Kind::eventsRepeated,
        QStringLiteral("The server answered the events from %1 on with events it had already "
                       "sent; reading stopped there")
            .arg(skip),
        ErrorTexts::eventsRepeated());
}

AnswerLimitError AnswerLimitError::answerTooLarge(const QString &endpoint) {
    // The byte limit is shown in MiB by shifting out 20 bits: (64 << 20) >> 20 gives 64.
    return AnswerLimitError(Kind::answerTooLarge,
                            QStringLiteral("The server's answer to %1 is larger than %2 MiB; "
                                           "it was not read")
                                .arg(endpoint)
                                .arg(AnswerLimits::kMaxJsonAnswerBytes >> 20),
                            ErrorTexts::answerTooLarge());
}
