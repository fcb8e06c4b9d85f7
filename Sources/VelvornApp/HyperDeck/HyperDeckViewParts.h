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

class HyperDeckSession;
class Localization;
class PanelBackground;

// Small pieces that the recorder views share.
namespace HyperDeckViewParts {

// A panel holding a column, padded the same on all sides.
struct PanelColumn {
    PanelBackground* panel;
    QVBoxLayout* column;
};
PanelColumn panelColumn(bool raised, int padding, int spacing, QWidget* parent);
// The one flat panel that fills `owner` edge to edge, as the recorder page's panels are.
PanelColumn fillingPanel(QWidget* owner);
// The heading a panel opens with.
QLabel* panelTitle(const QString& title, QWidget* panel);

// A plain-text label of the system font.
QLabel* text(const QString& text, int size, const QColor& color, QWidget* parent,
             QFont::Weight weight = QFont::Normal);

// A text field in the dark look, `width` wide, that hands every edit to `write`.
QLineEdit* field(int width, std::function<void(const QString&)> write, QWidget* parent);
// A field that edits `session`'s short label; writes nothing once the session is gone.
QLineEdit* shortLabelField(HyperDeckSession& session, int width, QWidget* parent);
// Sets the field's placeholder, `width` wide or as wide as the placeholder needs.
void showPlaceholder(QLineEdit* field, int width, const QString& placeholder);
// Shows `value` unless the field already holds it, so typing is never disturbed.
void showInField(QLineEdit* field, const QString& value);

// A caption (size 11, secondary) over a field, spacing 4.
struct Captioned {
    QWidget* box;
    QLabel* caption;
};
Captioned captioned(QWidget* field, QWidget* parent);

// A row layout without margins.
QBoxLayout* row(int spacing);

} // namespace HyperDeckViewParts

} // namespace velvorn
