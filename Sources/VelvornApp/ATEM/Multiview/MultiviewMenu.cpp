/*
 * Keeps one popup list per button, made at the first opening and refilled at each one.
 */
#include "ATEM/Multiview/MultiviewMenu.h"

namespace velvorn {

RouteList* refilledMenu(RouteList*& menu, QWidget* anchor, std::optional<RouteList::Value> current)
{
    if (!menu)
        menu = new RouteList(anchor);
    menu->refill(current);
    return menu;
}

} // namespace velvorn
