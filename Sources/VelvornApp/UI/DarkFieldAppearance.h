#pragma once

class QLineEdit;

namespace velvorn::DarkFieldAppearance {

// The look of every text field: the background colour inside an outlined rounded
// rectangle, primary text, no platform frame of its own.
void apply(QLineEdit* field);

// Widens `field` where needed so that its placeholder stands whole in the field's look:
// its minimum width, or its fixed width where it has one. Call it after the placeholder is set.
void fitPlaceholder(QLineEdit* field);

} // namespace velvorn::DarkFieldAppearance
