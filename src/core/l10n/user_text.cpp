/*
 * Builds and renders UserText values. Plain words come back untouched. A message keeps a raw id
 * pointer, its arguments and its count, and rendering asks S::lookup for the current pattern
 * before substituting each argument, itself rendered the same way.
 */
#include "l10n/user_text.h"

#include "l10n/s.h"

#include <cstring>

UserText::UserText(const QString &words)
    : m_words(words) {}

UserText UserText::message(const char *id, std::vector<UserText> arguments, int count) {
    UserText text;
    text.m_id = id;
    text.m_arguments = std::move(arguments);
    text.m_count = count;
    return text;
}

QString UserText::toString() const {
    if (!m_id)
        return m_words;
    const QString pattern = S::lookup(m_id, m_count);
    if (m_arguments.empty())
        return pattern;
    // One pass over the pattern, so an argument that itself holds "%2" stays as it is.
    QString text;
    text.reserve(pattern.size());
    for (qsizetype i = 0; i < pattern.size(); ++i) {
        const QChar c = pattern.at(i);
        if (c == QLatin1Char('%') && i + 1 < pattern.size()) {
            const int digit = pattern.at(i + 1).digitValue();
            // Only "%1" to "%9" with a matching argument are replaced: with two arguments, "%2 of
            // %3" gives the second argument, then " of %3". "%n", "%0" and a trailing "%" are
            // copied unchanged.
            if (digit >= 1 && size_t(digit) <= m_arguments.size()) {
                text += m_arguments[size_t(digit - 1)].toString();
                ++i;
                continue;
            }
        }
        text += c;
    }
    return text;
}

bool UserText::isEmpty() const {
    return !m_id && m_words.isEmpty();
}

bool UserText::operator==(const UserText &other) const {
    // Ids are compared by their characters, so equal ids held at different addresses still match.
    const bool sameId =
        m_id == other.m_id || (m_id && other.m_id && !std::strcmp(m_id, other.m_id));
    return sameId && m_words == other.m_words && m_arguments == other.m_arguments &&
           m_count == other.m_count;
}
