#pragma once

#include <QColor>
#include <QFont>
#include <QString>

#include <functional>

class QBoxLayout;
class QLabel;
class QLineEdit;
class QVBoxLayout;
class QWidget;

namespace velvorn {

class PanelBackground;

// Small pieces that the recorder views share.
namespace HyperDeckViewParts {

// A panel holding a column, padded the same on all sides.
struct PanelColumn {
    PanelBackground* panel;
    QVBoxLayout* column;
};
PanelColumn panelColumn(bool raised, int padding, int spacing, QWidget* parent);

// A plain-text label of the system font.
QLabel* text(const QString& text, int size, const QColor& color, QWidget* parent,
             QFont::Weight weight = QFont::Normal);

// A text field in the dark look, `width` wide, that hands every edit to `write`.
QLineEdit* field(const QString& placeholder, int width, std::function<void(const QString&)> write, QWidget* parent);
// Shows `value` unless the field already holds it, so typing is never disturbed.
void showInField(QLineEdit* field, const QString& value);

// A caption (size 11, secondary) over a field, spacing 4.
QWidget* captioned(const QString& caption, QWidget* field, QWidget* parent);

// A row layout without margins.
QBoxLayout* row(int spacing);

} // namespace HyperDeckViewParts

} // namespace velvorn
