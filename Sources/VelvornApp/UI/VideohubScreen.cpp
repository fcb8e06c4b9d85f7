/*
 * Supplies DeviceScreen with the router list, the page's content and the German text for when no
 * router exists.
 */
#include "UI/VideohubScreen.h"

namespace velvorn {

VideohubScreen::VideohubScreen(DeviceList& videohubs, Content content, QWidget* parent)
    : DeviceScreen(videohubs,
                   {false, {}, QStringLiteral("Noch kein Videohub angelegt — auf der Seite „Verbindung“ einen hinzufügen."),
                    std::nullopt, {}},
                   std::move(content), parent)
{
}

} // namespace velvorn
