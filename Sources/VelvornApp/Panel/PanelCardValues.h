#pragma once

#include "Panel/PanelModels.h"
#include "Panel/PanelPortNames.h"

#include <QString>

#include <cstddef>
#include <cstdint>

namespace velvorn {

class Localization;

// What the Smart Control page derives from a panel's snapshot: the grid, the port menus and
// the texts of a button card. Counts come from the panel and are bounded here, so that no
// number a panel reports makes the page do unbounded work.
namespace PanelCardValues {

// The most ports a port menu offers, and the most cards in a grid row.
inline constexpr std::int64_t maxMenuPorts = 1024;
inline constexpr std::int64_t maxColumns = 40;

// Cards per row: 4 without a device; else from the panel's buttons across (more than 15:
// half of it; below 5: 4), at most 40 and at most the number of buttons.
int columns(const PanelSnapshot& snapshot);
// Rows of `columns` cards for `buttons` buttons, the last one holding the rest.
int rowCount(std::size_t buttons, int columns);

// How many ports (0 to n - 1) the port menu of a button of `kind` offers: the panel's
// output count for a destination button, its input count for any other, within 0...1024.
std::int64_t availablePortCount(const PanelSnapshot& snapshot, PanelButtonKind kind);

// The port menu face: "—" without a port, else the port's number.
QString portFace(std::int64_t port);
// A port menu entry: number, " — " and the name when there is a non-empty one, else
// "Port %@" (looked up) with the number.
QString portEntry(std::int64_t port, const PanelPortNames& names, const Localization& localization);

struct NameLine {
    QString text;   // shown literally
    bool assigned;  // a port is held on this level
};
// The name of the port when there is an entry (also an empty one); else "Port " and its
// number; else "frei" (looked up).
NameLine nameLine(std::int64_t port, const PanelPortNames& names, const Localization& localization);

// The kind menu face's German text: "Ziel" for a destination button, else "Quelle".
QString kindFaceKey(PanelButtonKind kind);

// The router note shows when the panel's control mode is exactly "Videohub".
bool showsLabelNotice(const PanelSettings& settings, const Localization& localization);
// Whether the panel names a router at all (an address with more than blanks).
bool hasRouter(const PanelRouterLink& router);
// Where the labels come from; without a router it says that none is linked.
QString labelNotice(const PanelRouterLink& router, const Localization& localization);
// "address:port", or that no router is linked.
QString routerLinkText(const PanelRouterLink& router, const Localization& localization);

} // namespace PanelCardValues

} // namespace velvorn
