#pragma once

#include <QString>

namespace velvorn {

// A text for a menu item, shown literally: "&" is doubled so that it marks no shortcut.
inline QString menuText(QString text)
{
    return text.replace(QLatin1Char('&'), QStringLiteral("&&"));
}

} // namespace velvorn
