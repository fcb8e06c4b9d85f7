#pragma once

#include <QColor>
#include <QFont>
#include <QLabel>

namespace velvorn {

// A label that shows its text literally: never as rich text, whatever comes from a device,
// the network or the user.
QLabel* plainLabel(const QString& text, const QFont& font, const QColor& color, QWidget* parent = nullptr);

// Sets the text colour of a label (or any widget's foreground).
void setTextColor(QWidget* widget, const QColor& color);

} // namespace velvorn
