/*
 * Converts between the texts of the bit rate fields and whole bits per second, and words the
 * status lines, state colours and button choice for the panels. Entries pass a strict grammar
 * check before any number conversion, and whatever fails there or does not fit gives a default
 * rate, so the callers get a usable number without an error path. The functions keep no state of
 * their own apart from one cached C locale.
 */
#include "ATEM/Pages/StreamingEntries.h"

#include "Sprache/CountText.h"
#include "Sprache/DecimalText.h"
#include "Sprache/Localization.h"
#include "UI/StatusPresentation.h"
#include "UI/Theme.h"

#include <QByteArray>

#include <charconv>
#include <locale.h>
#include <cmath>
#include <stdlib.h>
#include <limits>
#include <optional>
#include <system_error>

namespace velvorn::StreamingEntries {

namespace {

// Compares ASCII codes directly, so the result does not depend on the locale.
bool isDigit(char c)
{
    return c >= '0' && c <= '9';
}

// Skips digits from `at`; how many there were.
int skipDigits(const QByteArray& text, qsizetype& at)
{
    int count = 0;
    while (at < text.size() && isDigit(text[at])) {
        ++at;
        ++count;
    }
    return count;
}

// Whether `text` is a plain decimal number: optional sign, digits with an optional
// fraction, optional exponent, nothing else.
bool isDecimalNumber(const QByteArray& text)
{
    qsizetype at = 0;
    if (at < text.size() && (text[at] == '+' || text[at] == '-'))
        ++at;
    int digits = skipDigits(text, at);
    if (at < text.size() && text[at] == '.') {
        ++at;
        digits += skipDigits(text, at);
    }
    // Digits before and after the point count together: ".5" and "5." pass, while "." and an empty
    // text do not.
    if (digits == 0)
        return false;
    if (at < text.size() && (text[at] == 'e' || text[at] == 'E')) {
        ++at;
        if (at < text.size() && (text[at] == '+' || text[at] == '-'))
            ++at;
        // An exponent needs at least one digit, so "1e" and "1e+" are refused.
        if (skipDigits(text, at) == 0)
            return false;
    }
    return at == text.size();
}

// The C library's own conversion in the C locale (the application runs in the user's
// locale), once the grammar has been checked: it overflows to infinity and underflows
// toward zero, which the caller then judges.
std::optional<double> parseDecimal(const QString& entry)
{
    // The copy is needed because replace() changes the string in place. "5,8" becomes "5.8", while
    // "1,234.5" becomes "1.234.5" and is refused for its second point.
    const QByteArray text = QString(entry).replace(QLatin1Char(','), QLatin1Char('.')).toLatin1();
    // Latin-1 turns characters it lacks into '?', which the grammar refuses.
    if (!isDecimalNumber(text))
        return std::nullopt;
    // Created on the first call and kept for the life of the process.
    static const locale_t cLocale = newlocale(LC_ALL_MASK, "C", locale_t(nullptr));
    char* end = nullptr;
    const double value = strtod_l(text.constData(), &end, cLocale);
    if (end != text.constData() + text.size())
        return std::nullopt;
    return value;
}

// Truncates toward zero when the value is finite and fits 64 bits.
std::optional<std::int64_t> truncated(double value)
{
    // 2^63 is exact as a double, whereas the largest 64-bit integer is not. It is itself out of
    // range, hence >=, but -2^63 still fits, hence the plain <. Casting a value outside the range
    // would be undefined.
    constexpr double limit = 9223372036854775808.0; // 2^63
    if (!std::isfinite(value) || value >= limit || value < -limit)
        return std::nullopt;
    return static_cast<std::int64_t>(value);
}

std::optional<std::int64_t> parseInteger(const QString& entry)
{
    const QByteArray text = entry.toLatin1();
    qsizetype at = 0;
    if (at < text.size() && (text[at] == '+' || text[at] == '-'))
        ++at;
    // For "+128" this is 1, so the conversion starts behind the sign; for "-5" it starts at the
    // minus. Reading text[0] further down is allowed because at least one digit was found.
    const qsizetype digitsStart = at;
    if (skipDigits(text, at) == 0 || at != text.size())
        return std::nullopt;
    // from_chars takes "-" but not "+".
    const char* first = text.constData() + (text[0] == '+' ? digitsStart : 0);
    const char* last = text.constData() + text.size();
    std::int64_t value = 0;
    const auto [end, error] = std::from_chars(first, last, value);
    // Here a number with too many digits is caught: "9223372036854775808" is one above the largest
    // value and gives no result.
    if (error != std::errc() || end != last)
        return std::nullopt;
    return value;
}

} // namespace

std::int64_t videoBitsPerSecond(const QString& entry)
{
    const auto megabits = parseDecimal(entry);
    if (!megabits)
        return defaultVideoBitsPerSecond;
    // "2,5" gives 2500000, and "1.2345678" gives 1234567 because the rest is cut off. "1e400"
    // becomes infinity and ends in the default.
    return truncated(*megabits * 1'000'000.0).value_or(defaultVideoBitsPerSecond);
}

std::int64_t audioBitsPerSecond(const QString& entry)
{
    // The bound is checked before multiplying, since signed overflow would be undefined. "96"
    // gives 96000.
    constexpr std::int64_t limit = std::numeric_limits<std::int64_t>::max() / 1000;
    const auto kilobits = parseInteger(entry);
    if (!kilobits || *kilobits > limit || *kilobits < -limit)
        return defaultAudioBitsPerSecond;
    return *kilobits * 1000;
}

QString videoEntry(std::int64_t bitsPerSecond, AppLanguage language)
{
    return decimalText(double(bitsPerSecond) / 1'000'000.0, 1, language);
}

QString audioEntry(std::int64_t bitsPerSecond)
{
    // Integer division drops the remainder, so 128500 reads "128".
    return QString::number(bitsPerSecond / 1000);
}

QString streamingStatusLine(const StreamingStatus& status, const Localization& localization)
{
    const QString separator = QStringLiteral(" · ");
    return formatDuration(status.durationSeconds) + separator
        + videoEntry(status.currentBitrateBitsPerSecond, localization.language()) + QStringLiteral(" Mbit/s")
        + separator
        + countText(status.droppedFrames, {QStringLiteral("1 Frame verworfen"), QStringLiteral("%@ Frames verworfen")},
                    localization);
}

QString recordingStatusLine(const RecordingStatus& status, const Localization& localization)
{
    const QString duration = formatDuration(status.durationSeconds);
    if (!status.remainingRecordMinutes)
        return duration;
    // The placeholder is filled after the lookup, so the key stays the same for every number. Zero
    // minutes left are still shown; only an absent value drops this part.
    return duration + QStringLiteral("  ")
        + localization.text(QStringLiteral("· noch %@ min"))
              .replace(QStringLiteral("%@"), QString::number(*status.remainingRecordMinutes));
}

const QColor& stateColor(MediaTransportState state)
{
    switch (state) {
    case MediaTransportState::connecting:
    case MediaTransportState::stopping:
        return Theme::accent();
    case MediaTransportState::active:
        return Theme::success();
    case MediaTransportState::error:
        return Theme::danger();
    case MediaTransportState::idle:
        // Idle shares the neutral colour with any value the switch does not list.
        break;
    }
    return Theme::textSecondary();
}

// A stream that is still connecting can already be stopped. While stopping, after an error and
// when idle, Start is offered.
bool streamingOffersStop(MediaTransportState state)
{
    return state == MediaTransportState::active || state == MediaTransportState::connecting;
}

// Unlike streaming, connecting does not count here: Stop is offered only once the recording is
// active.
bool recordingOffersStop(MediaTransportState state)
{
    return state == MediaTransportState::active;
}

} // namespace velvorn::StreamingEntries
