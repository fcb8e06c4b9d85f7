#include "Json/JsonNumberMarks.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace velvorn::JsonNumberMarks {

namespace {

// A noncharacter, so hardly any text holds it; a string value that starts with it gets a
// second one in front, which keeps it apart from a marked number.
constexpr char16_t mark = u'\uFDD0';
constexpr char markUtf8[] = "\xEF\xB7\x90";
constexpr char markEscape[] = "\\uFDD0";
// Qt's parser drops a raw U+FEFF that opens a text (value or key) but keeps it escaped.
constexpr char byteOrderMarkUtf8[] = "\xEF\xBB\xBF";
constexpr char byteOrderMarkEscape[] = "\\uFEFF";

constexpr double twoTo53 = 9007199254740992.0;
constexpr double twoTo63 = 9223372036854775808.0;

bool isDigit(char c)
{
    return c >= '0' && c <= '9';
}

bool isJsonSpace(char c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\r';
}

// A number token as Qt's parser cuts it where a value starts with '-', a digit or '.':
// sign, "0" or any digits, '.' and any digits, 'e' with sign and any digits. Qt accepts
// it when its text converts ("1." and ".5" do, "1e" and "-" do not); what follows the
// token is Qt's to judge.
struct NumberToken {
    QByteArrayView text;
    QByteArrayView integerDigits;
    QByteArrayView fractionDigits;
    QByteArrayView exponent; // sign and digits
    bool hasFraction = false;
    bool hasExponent = false;
};

NumberToken numberTokenAt(QByteArrayView rest)
{
    NumberToken token;
    qsizetype i = 0;
    const auto digitsFrom = [&](qsizetype start) {
        qsizetype end = start;
        while (end < rest.size() && isDigit(rest[end]))
            ++end;
        return end;
    };
    if (i < rest.size() && rest[i] == '-')
        ++i;
    qsizetype end = i < rest.size() && rest[i] == '0' ? i + 1 : digitsFrom(i);
    token.integerDigits = rest.sliced(i, end - i);
    i = end;
    if (i < rest.size() && rest[i] == '.') {
        end = digitsFrom(++i);
        token.hasFraction = true;
        token.fractionDigits = rest.sliced(i, end - i);
        i = end;
    }
    if (i < rest.size() && (rest[i] == 'e' || rest[i] == 'E')) {
        const qsizetype signStart = ++i;
        if (i < rest.size() && (rest[i] == '+' || rest[i] == '-'))
            ++i;
        end = digitsFrom(i);
        token.hasExponent = true;
        token.exponent = rest.sliced(signStart, end - signStart);
        i = end;
    }
    token.text = rest.first(i);
    return token;
}

// Whether the decimal value written is a whole number, judged on the digits, not a double.
bool isWholeNumber(const NumberToken& literal)
{
    // Digits beyond a billion in the exponent decide nothing more; saturating keeps it exact.
    std::int64_t exponent = 0;
    bool negativeExponent = false;
    for (const char c : literal.exponent) {
        if (c == '-')
            negativeExponent = true;
        else if (isDigit(c))
            exponent = std::min<std::int64_t>(exponent * 10 + (c - '0'), 1'000'000'000);
    }
    if (negativeExponent)
        exponent = -exponent;
    // value = digits × 10^(exponent − fraction length); trailing zeros move into the exponent.
    const QByteArray digits = literal.integerDigits.toByteArray() + literal.fractionDigits.toByteArray();
    std::int64_t scale = exponent - literal.fractionDigits.size();
    qsizetype significant = digits.size();
    while (significant > 0 && digits[significant - 1] == '0') {
        --significant;
        ++scale;
    }
    return significant == 0 || scale >= 0;
}

// Qt turns a double into an integer when it is whole and within 64 bits (-0.0 included).
bool qtStoresAsInteger(double value)
{
    return std::isfinite(value) && value == std::trunc(value) && value >= -twoTo63 && value < twoTo63;
}

// Whether Qt would store the token as an integer that it does not denote: a whole double
// is trusted only from an integer literal that Qt reads exactly, or from a whole number
// below 2^53 in magnitude written with a fraction or an exponent.
bool qtMisreadsAsInteger(const NumberToken& token)
{
    const bool integerLiteral = !token.hasFraction && !token.hasExponent;
    bool ok = false;
    if (integerLiteral) {
        (void)token.text.toLongLong(&ok);
        if (ok)
            return false;
    }
    const double value = token.text.toDouble(&ok);
    if (!ok || !qtStoresAsInteger(value))
        return false; // refused by Qt, or kept as a double that no integer reader takes
    return integerLiteral || !isWholeNumber(token) || std::fabs(value) >= twoTo53;
}

qsizetype skipJsonSpace(QByteArrayView bytes, qsizetype from)
{
    while (from < bytes.size() && isJsonSpace(bytes[from]))
        ++from;
    return from;
}

bool startsWithMark(QByteArrayView content)
{
    if (content.startsWith(QByteArrayView(markUtf8)))
        return true;
    return content.size() >= 6 && content.first(6).compare(QByteArrayView(markEscape), Qt::CaseInsensitive) == 0;
}

// Copies the document on the first change only.
class Rewriter {
public:
    explicit Rewriter(const QByteArray& document)
        : m_document(document)
    {
    }

    void replace(qsizetype from, qsizetype to, QByteArrayView replacement)
    {
        if (!m_changed)
            m_result.reserve(m_document.size() + 64);
        m_result.append(QByteArrayView(m_document).sliced(m_copiedUpTo, from - m_copiedUpTo));
        m_result.append(replacement);
        m_copiedUpTo = to;
        m_changed = true;
    }

    QByteArray result()
    {
        if (!m_changed)
            return m_document;
        m_result.append(QByteArrayView(m_document).sliced(m_copiedUpTo));
        return std::move(m_result);
    }

private:
    const QByteArray& m_document;
    QByteArray m_result;
    qsizetype m_copiedUpTo = 0;
    bool m_changed = false;
};

} // namespace

QByteArray marked(const QByteArray& document)
{
    Rewriter rewriter(document);
    const QByteArrayView bytes(document);
    const qsizetype size = bytes.size();
    qsizetype i = 0;
    while (i < size) {
        const char c = bytes[i];
        if (c == '"') {
            qsizetype end = i + 1;
            while (end < size && bytes[end] != '"')
                end += bytes[end] == '\\' ? 2 : 1;
            if (end >= size)
                break; // unterminated; Qt refuses the document
            const qsizetype next = skipJsonSpace(bytes, end + 1);
            const bool isKey = next < size && bytes[next] == ':';
            const QByteArrayView content = bytes.sliced(i + 1, end - i - 1);
            if (content.startsWith(QByteArrayView(byteOrderMarkUtf8)))
                rewriter.replace(i + 1, i + 1 + QByteArrayView(byteOrderMarkUtf8).size(), QByteArrayView(byteOrderMarkEscape));
            else if (!isKey && startsWithMark(content))
                rewriter.replace(i + 1, i + 1, QByteArrayView(markEscape));
            i = end + 1;
        } else if (c == '-' || c == '.' || isDigit(c)) {
            const NumberToken token = numberTokenAt(bytes.sliced(i));
            const qsizetype end = i + std::max<qsizetype>(token.text.size(), 1);
            // A number where a key belongs stays as written, for Qt to refuse.
            const qsizetype next = skipJsonSpace(bytes, end);
            const bool isKey = next < size && bytes[next] == ':';
            if (!isKey && qtMisreadsAsInteger(token)) {
                QByteArray replacement = QByteArrayLiteral("\"") + markEscape;
                replacement += token.text;
                replacement += '"';
                rewriter.replace(i, end, replacement);
            }
            i = end;
        } else {
            ++i;
        }
    }
    return rewriter.result();
}

std::optional<double> markedNumber(const QJsonValue& value)
{
    if (!value.isString())
        return std::nullopt;
    const QString text = value.toString();
    if (text.size() < 2 || text.front() != mark || text[1] == mark)
        return std::nullopt;
    bool ok = false;
    const double number = QStringView(text).sliced(1).toLatin1().toDouble(&ok);
    if (!ok)
        return std::nullopt;
    return number;
}

std::optional<QString> unmarkedText(const QString& text)
{
    if (text.isEmpty() || text.front() != mark)
        return text;
    if (text.size() > 1 && text[1] == mark)
        return text.sliced(1);
    return std::nullopt;
}

} // namespace velvorn::JsonNumberMarks
