#pragma once

#include <QString>

namespace velvorn {

// A text for a menu item or a push button, shown literally: "&" is doubled so that it marks
// no shortcut. Not for a drop-down's items: those are shown as they stand.
inline QString menuText(QString text)
{
    return text.replace(QLatin1Char('&'), QStringLiteral("&&"));
}

} // namespace velvorn
