#pragma once

#include "Sprache/TextLookup.h"
#include "Text/Message.h"

#include <QString>

#include <cstdint>

namespace velvorn {

class Localization;

// How a count reads: the German text for exactly one (the number written in it, as in
// "1 Clip"), and the German format for every other count with "%@" for the number.
struct CountWording {
    QString one;
    QString many;
};

// The text of `count` things in the lookup's language. Exactly one takes the singular in
// German, English and French alike; zero and every other count take the plural.
QString countText(std::int64_t count, const CountWording& wording, const TextLookup& lookUp);
QString countText(std::int64_t count, const CountWording& wording, const Localization& localization);
// The same as a message, worded when it is shown.
Message countMessage(std::int64_t count, const CountWording& wording);

} // namespace velvorn
