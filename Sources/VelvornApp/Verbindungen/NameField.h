#pragma once

#include "UI/Binding.h"

#include <QString>

class QWidget;

namespace velvorn {

class BoundField;
class Localization;

// The entry's own name, which lives only in this application, 180 wide.
BoundField* makeNameField(Binding<QString> text, const Localization& localization, QWidget* parent = nullptr);

// A recorder's short label for clip names, 90 wide.
BoundField* makeShortLabelField(Binding<QString> text, const Localization& localization, QWidget* parent = nullptr);

} // namespace velvorn
