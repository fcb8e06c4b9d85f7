/*
 * Supplies the application's text lookup as a function without state of its own.
 */
#include "Sprache/TextLookup.h"

#include "Sprache/Localization.h"

namespace velvorn {

TextLookup sharedTextLookup()
{
    return [](const QString& german) { return Localization::shared().text(german); };
}

} // namespace velvorn
