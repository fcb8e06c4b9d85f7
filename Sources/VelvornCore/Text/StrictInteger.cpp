#include "Text/StrictInteger.h"

#include <limits>

namespace velvorn {

std::optional<std::int64_t> parseStrictInteger(QStringView text)
{
    qsizetype i = 0;
    bool negative = false;
    if (!text.isEmpty() && (text[0] == u'+' || text[0] == u'-')) {
        negative = text[0] == u'-';
        i = 1;
    }
    if (i == text.size())
        return std::nullopt;

    // Up to 18 digits never overflow: no bound to test per digit. Nearly every number
    // received (an index, a count) is of this kind.
    if (text.size() - i <= 18) {
        std::int64_t value = 0;
        for (; i < text.size(); ++i) {
            const unsigned digit = unsigned(text[i].unicode()) - u'0';
            if (digit > 9)
                return std::nullopt;
            value = value * 10 + std::int64_t(digit);
        }
        return negative ? -value : value;
    }

    // Accumulate the magnitude unsigned so that the most negative value fits too.
    const std::uint64_t limit = negative
        ? std::uint64_t(std::numeric_limits<std::int64_t>::max()) + 1
        : std::uint64_t(std::numeric_limits<std::int64_t>::max());
    // The bound of the last step is worked out once: a division per digit would cost more
    // than the rest of the loop.
    const std::uint64_t lastTens = limit / 10;
    const unsigned lastDigit = unsigned(limit % 10);
    std::uint64_t magnitude = 0;
    for (; i < text.size(); ++i) {
        const char16_t c = text[i].unicode();
        if (c < u'0' || c > u'9')
            return std::nullopt;
        const unsigned digit = c - u'0';
        if (magnitude > lastTens || (magnitude == lastTens && digit > lastDigit))
            return std::nullopt;
        magnitude = magnitude * 10 + digit;
    }
    if (negative)
        return magnitude == limit ? std::numeric_limits<std::int64_t>::min()
                                  : -std::int64_t(magnitude);
    return std::int64_t(magnitude);
}

} // namespace velvorn
