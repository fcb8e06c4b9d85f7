#pragma once

class QLineEdit;

namespace velvorn::DarkFieldAppearance {

// The look of every text field: the background colour inside an outlined rounded
// rectangle, primary text, no platform frame of its own.
void apply(QLineEdit* field);

} // namespace velvorn::DarkFieldAppearance
