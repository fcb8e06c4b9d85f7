#pragma once

#include "Models/MultiviewLayoutStyle.h"

#include <QString>

#include <vector>

namespace velvorn {

// One entry of the menu of named styles.
struct NamedStyleEntry {
    MultiviewLayoutStyle style;
    QString title;
    bool checked = false;

    friend bool operator==(const NamedStyleEntry&, const NamedStyleEntry&) = default;
};

// The menu of named styles for a multiview whose quadrants cannot be split one by one.
struct NamedStyleMenu {
    QString label; // the current style's name, "Eigene Aufteilung" for an unnamed mask
    std::vector<NamedStyleEntry> entries; // the named styles in menu order; only the current one checked
};

NamedStyleMenu namedStyleMenu(MultiviewLayoutStyle current);

// The style a click on one quadrant of the grid asks for.
MultiviewLayoutStyle quadrantClick(MultiviewLayoutStyle current, bool topRow, bool leftColumn);

// The tooltip of the quadrant grid, shown as written.
QString quadrantGridToolTip(MultiviewLayoutStyle current);

} // namespace velvorn
