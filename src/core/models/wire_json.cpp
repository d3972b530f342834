/*
 * Parses JSON text by recursive descent over UTF-16 units into a QCborValue tree, using one
 * WireJsonParser per call. The parse steps share a single position, m_pos: each step reads from it
 * and leaves it just past what it consumed, so the steps must run in text order. Integers that fit
 * in 64 bits stay integers, and every other number becomes a double. When a number cannot be
 * converted, isTooSmallForDouble tells underflow from overflow. Every error throws FormatError
 * with the offset where parsing stopped.
 */
#include "models/wire_json.h"

#include "exceptions/halvora_exception.h"
#include "l10n/error_texts.h"

#include <QCborArray>
#include <QCborMap>
#include <QString>

#include <cmath>

namespace {

// Whether a well-formed JSON number that a double cannot hold is too small (it
// underflows to zero) rather than too large. Compares the decimal exponent of its
// first significant digit with zero.
bool isTooSmallForDouble(const QByteArray &token) {
    // Finds the decimal exponent of the first nonzero digit: "123e-400" gives 2 from its integer
    // part (1.23e2), and "0.00012" gives -4 from its fraction; adding the written exponent tells
    // whether the value lies below 1.
    qsizetype i = token.startsWith('-') ? 1 : 0;
    qint64 magnitude = 0;
    bool found = false;
    qint64 integerDigits = 0;
    for (; i < token.size() && token[i] >= '0' && token[i] <= '9'; ++i) {
        if (!found && token[i] != '0') {
            found = true;
            // Adding integerDigits - 1 after the loop corrects this: for "123" the first nonzero
            // digit is at index 0, giving 0 + 3 - 1 = 2.
            magnitude = -integerDigits; // corrected by the digit count below
        }
        ++integerDigits;
    }
    if (found)
        magnitude += integerDigits - 1;
    if (i < token.size() && token[i] == '.') {
        ++i;
        for (qint64 place = 1; i < token.size() && token[i] >= '0' && token[i] <= '9';
             ++i, ++place) {
            if (!found && token[i] != '0') {
                found = true;
                magnitude = -place;
            }
        }
    }
    // Without any nonzero digit the number is zero, which can only fail the double conversion by
    // being too small.
    if (!found)
        return true; // all zeros
    qint64 exponent = 0;
    if (i < token.size() && (token[i] == 'e' || token[i] == 'E')) {
        ++i;
        const bool negative = i < token.size() && token[i] == '-';
        if (i < token.size() && (token[i] == '-' || token[i] == '+'))
            ++i;
        for (; i < token.size(); ++i)
            exponent = qMin<qint64>(exponent * 10 + (token[i] - '0'), 1'000'000'000);
        if (negative)
            exponent = -exponent;
    }
    // "1e400" gives 0 + 400, which is too large; "123e-400" gives 2 - 400, which is too small.
    return magnitude + exponent < 0;
}

class WireJsonParser {
public:
    explicit WireJsonParser(QStringView text)
        : m_text(text) {}

    QCborValue parseDocument() {
        skipSpace();
        // Starts at depth 0, and each object or array entered adds one, so a top-level container
        // is depth 1.
        QCborValue value = parseValue(0);
        skipSpace();
        // Anything but white space after the value fails; "012" parses as 0 and leaves "12" here.
        if (m_pos != m_text.size())
            fail(QStringLiteral("unexpected text after the JSON value"));
        return value;
    }

private:
    [[noreturn]] void fail(const QString &what) const {
        // The offset counts UTF-16 units from the start of the text; the second text is the one
        // shown to the user.
        throw FormatError(QStringLiteral("Invalid JSON: %1 at offset %2").arg(what).arg(m_pos),
                          ErrorTexts::unreadableAnswer());
    }

    bool atEnd() const { return m_pos >= m_text.size(); }
    // Returns '\0' at the end, which matches no expected character, so running out of text falls
    // into the same failure branches as a wrong character.
    char16_t peek() const { return atEnd() ? u'\0' : m_text[m_pos].unicode(); }

    void skipSpace() {
        while (!atEnd()) {
            const char16_t c = peek();
            if (c != u' ' && c != u'\t' && c != u'\n' && c != u'\r')
                return;
            ++m_pos;
        }
    }

    void expectWord(QStringView word) {
        // mid clips at the end of the text, so a truncated word such as "tru" compares unequal and
        // fails.
        if (m_text.mid(m_pos, word.size()) != word)
            fail(QStringLiteral("unexpected character"));
        m_pos += word.size();
    }

    QCborValue parseValue(int depth) {
        if (atEnd())
            fail(QStringLiteral("unexpected end of text"));
        switch (peek()) {
        case u'{':
            return parseObject(depth + 1);
        case u'[':
            return parseArray(depth + 1);
        case u'"':
            return QCborValue(parseString());
        case u't':
            expectWord(u"true");
            return QCborValue(true);
        case u'f':
            expectWord(u"false");
            return QCborValue(false);
        case u'n':
            expectWord(u"null");
            return QCborValue(nullptr);
        default:
            // Every other character, a stray ']' or '}' included, lands here, and digits() then
            // fails with "expected a digit".
            return parseNumber();
        }
    }

    void checkDepth(int depth) const {
        // With kMaxWireJsonDepth at 512, 512 nested containers are accepted and the 513th fails,
        // which bounds the recursion.
        if (depth > kMaxWireJsonDepth)
            fail(QStringLiteral("nesting too deep"));
    }

    QCborValue parseObject(int depth) {
        checkDepth(depth);
        ++m_pos; // '{'
        QCborMap map;
        skipSpace();
        if (peek() == u'}') {
            ++m_pos;
            return map;
        }
        for (;;) {
            skipSpace();
            // A trailing comma, as in {"a":1,}, fails here because '}' is not a quote.
            if (peek() != u'"')
                fail(QStringLiteral("expected a key in quotes"));
            const QString key = parseString();
            skipSpace();
            if (peek() != u':')
                fail(QStringLiteral("expected ':'"));
            ++m_pos;
            skipSpace();
            // A repeated key overwrites the earlier value.
            map[key] = parseValue(depth);
            skipSpace();
            if (peek() == u',') {
                ++m_pos;
                continue;
            }
            if (peek() == u'}') {
                ++m_pos;
                return map;
            }
            fail(QStringLiteral("expected ',' or '}'"));
        }
    }

    QCborValue parseArray(int depth) {
        checkDepth(depth);
        ++m_pos; // '['
        QCborArray array;
        skipSpace();
        if (peek() == u']') {
            ++m_pos;
            return array;
        }
        for (;;) {
            skipSpace();
            // After a trailing comma, as in [1,], parseValue meets ']' and fails.
            array.append(parseValue(depth));
            skipSpace();
            if (peek() == u',') {
                ++m_pos;
                continue;
            }
            if (peek() == u']') {
                ++m_pos;
                return array;
            }
            fail(QStringLiteral("expected ',' or ']'"));
        }
    }

    int hexDigit(char16_t c) const {
        if (c >= u'0' && c <= u'9')
            return c - u'0';
        if (c >= u'a' && c <= u'f')
            return c - u'a' + 10;
        if (c >= u'A' && c <= u'F')
            return c - u'A' + 10;
        fail(QStringLiteral("bad \\u escape"));
    }

    QString parseString() {
        ++m_pos; // opening quote
        QString result;
        // Plain characters are copied in whole runs from runStart, not one at a time.
        qsizetype runStart = m_pos;
        for (;;) {
            if (atEnd())
                fail(QStringLiteral("unterminated text"));
            const char16_t c = peek();
            if (c == u'"') {
                result += m_text.mid(runStart, m_pos - runStart);
                ++m_pos;
                return result;
            }
            if (c < 0x20)
                fail(QStringLiteral("control character in text"));
            if (c != u'\\') {
                ++m_pos;
                continue;
            }
            result += m_text.mid(runStart, m_pos - runStart);
            ++m_pos; // backslash
            if (atEnd())
                fail(QStringLiteral("unterminated text"));
            const char16_t escaped = peek();
            ++m_pos;
            switch (escaped) {
            case u'"':
                result += u'"';
                break;
            case u'\\':
                result += u'\\';
                break;
            case u'/':
                result += u'/';
                break;
            case u'b':
                result += u'\b';
                break;
            case u'f':
                result += u'\f';
                break;
            case u'n':
                result += u'\n';
                break;
            case u'r':
                result += u'\r';
                break;
            case u't':
                result += u'\t';
                break;
            case u'u': {
                if (m_text.size() - m_pos < 4)
                    fail(QStringLiteral("bad \\u escape"));
                char16_t unit = 0;
                for (int i = 0; i < 4; ++i)
                    unit = static_cast<char16_t>(unit * 16 + hexDigit(m_text[m_pos + i].unicode()));
                m_pos += 4;
                result += QChar(unit);
                break;
            }
            default:
                // Steps back so that the error offset points at the unknown escape letter.
                --m_pos;
                fail(QStringLiteral("bad escape"));
            }
            runStart = m_pos;
        }
    }

    bool isDigit(char16_t c) const { return c >= u'0' && c <= u'9'; }

    void digits() {
        if (!isDigit(peek()))
            fail(QStringLiteral("expected a digit"));
        while (isDigit(peek()))
            ++m_pos;
    }

    QCborValue parseNumber() {
        const qsizetype start = m_pos;
        if (peek() == u'-')
            ++m_pos;
        // A leading zero takes no further digits, so "012" ends the number after "0".
        if (peek() == u'0')
            ++m_pos;
        else
            digits();
        bool integral = true;
        if (peek() == u'.') {
            integral = false;
            ++m_pos;
            digits();
        }
        if (peek() == u'e' || peek() == u'E') {
            integral = false;
            ++m_pos;
            if (peek() == u'+' || peek() == u'-')
                ++m_pos;
            digits();
        }
        const QByteArray token = m_text.mid(start, m_pos - start).toLatin1();
        bool ok = false;
        if (integral) {
            // Only tokens without a fraction or exponent are tried as qint64, so "5.0" and "1e3"
            // always become doubles.
            const qint64 value = token.toLongLong(&ok);
            if (ok)
                return QCborValue(value);
            // An integer beyond 64 bits is kept as the nearest double.
        }
        double value = token.toDouble(&ok);
        if (!ok && isTooSmallForDouble(token)) {
            ok = true; // underflow: the nearest double is zero
            value = token.startsWith('-') ? -0.0 : 0.0;
        }
        if (!ok || !std::isfinite(value)) {
            // Rewinds so that the error offset points at the start of the number rather than past
            // it.
            m_pos = start;
            fail(QStringLiteral("number out of range"));
        }
        return QCborValue(value);
    }

    QStringView m_text;
    qsizetype m_pos = 0;
};

} // namespace

QCborValue parseWireJson(QStringView text) {
    return WireJsonParser(text).parseDocument();
}

QCborValue parseWireJson(const QByteArray &utf8) {
    const QString text = QString::fromUtf8(utf8);
    return parseWireJson(QStringView(text));
}
