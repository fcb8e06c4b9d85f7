/*
 * Words a count in the singular or plural, either as finished text or as a message that is
 * rendered later.
 */
#include "Sprache/CountText.h"

#include "Sprache/Localization.h"
#include "Text/FormatString.h"

namespace velvorn {

QString countText(std::int64_t count, const CountWording& wording, const TextLookup& lookUp)
{
    if (count == 1)
        return lookUp(wording.one);
    // The format is translated before the number goes in; zero and negative counts such as -1 come
    // here too.
    return formatted(lookUp(wording.many), {QString::number(count)});
}

QString countText(std::int64_t count, const CountWording& wording, const Localization& localization)
{
    return countText(count, wording, [&localization](const QString& german) { return localization.text(german); });
}

Message countMessage(std::int64_t count, const CountWording& wording)
{
    if (count == 1)
        return Message(wording.one);
    return Message(wording.many, {QString::number(count)});
}

} // namespace velvorn
