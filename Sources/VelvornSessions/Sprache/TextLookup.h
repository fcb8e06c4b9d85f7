#pragma once

#include <QString>

#include <functional>

namespace velvorn {

// Turns a German user text into the text to show. Objects that produce user texts take
// one at construction instead of reaching for the application's lookup, so their tests
// can fix it instead of depending on the user's settings.
using TextLookup = std::function<QString(const QString& german)>;

// The application's lookup: Localization::shared().text(), asked at every call so that a
// change of language applies at once.
TextLookup sharedTextLookup();

} // namespace velvorn
