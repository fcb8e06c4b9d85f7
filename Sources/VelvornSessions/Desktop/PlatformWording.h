#pragma once

#include <QString>

namespace velvorn {

// Texts that describe the desktop the program runs on. Pages keep passing the keys of
// their texts; here each key that speaks of another system's keys, programs or settings
// becomes the German text that is true on a Linux desktop, which the pages then look up
// in the chosen language like any other. Every other text passes unchanged.
namespace PlatformWording {

QString forThisDesktop(const QString& key);

} // namespace PlatformWording

} // namespace velvorn
