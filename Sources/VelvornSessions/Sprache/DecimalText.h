#pragma once

#include "Sprache/AppLanguage.h"

#include <QString>

namespace velvorn {

// `value` with `decimals` digits after the decimal sign of the language's locale: "0,50"
// in German and French, "0.50" in English. No thousands separators, so a field that
// shows it reads it back.
QString decimalText(double value, int decimals, AppLanguage language);

} // namespace velvorn
