/*
 * Prepares the texts, menu entries and click results of the style controls; the style class itself
 * supplies the names and the mask arithmetic.
 */
#include "ATEM/Multiview/MultiviewStyleChoice.h"

namespace velvorn {

NamedStyleMenu namedStyleMenu(MultiviewLayoutStyle current)
{
    NamedStyleMenu menu{current.displayName(), {}};
    // The tick compares raw masks, so a current style that is not among the named ones leaves
    // every entry unticked.
    for (const MultiviewLayoutStyle style : MultiviewLayoutStyle::named())
        menu.entries.push_back({style, style.displayName(), style.rawValue() == current.rawValue()});
    return menu;
}

MultiviewLayoutStyle quadrantClick(MultiviewLayoutStyle current, bool topRow, bool leftColumn)
{
    return current.togglingQuadrant(topRow, leftColumn);
}

QString quadrantGridToolTip(MultiviewLayoutStyle current)
{
    return current.displayName() + QStringLiteral(" — auf ein Viertel klicken, um es zu teilen oder zusammenzufassen");
}

} // namespace velvorn
