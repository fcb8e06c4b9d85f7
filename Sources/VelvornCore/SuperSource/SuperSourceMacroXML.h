#pragma once

#include "SuperSource/SuperSourceModels.h"

#include <QString>

#include <cstdint>
#include <vector>

namespace velvorn {

// The text of one switcher macro in the vendor's macro XML import format that sets up
// the given boxes on SuperSource 0. Pure; it cannot fail.
namespace SuperSourceMacroXML {

// One `Macro` element, one line per element, every line ended by a line feed. Boxes are
// written in ascending index (a stable sort, so equal indices keep their order); an
// enabled box gets its enable, input (when named), size, position and crop lines, a
// disabled box only its enable line.
QString text(const std::vector<SuperSourceBox>& boxes, const QString& name);

// A number as C's "%g" writes it in the "C" locale, whatever the user's locale is.
QString number(double value);

// Ampersand, less-than, greater-than and double quote as entities; tab, line feed and
// carriage return as character references, so that a reader gets them back as they are.
// Characters that XML 1.0 cannot carry at all (the other C0 controls) become a space, so
// that the file always parses.
QString escaped(const QString& text);

} // namespace SuperSourceMacroXML

} // namespace velvorn
