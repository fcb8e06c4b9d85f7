/*
 * Gives the model combo box widths from fixed numbers instead of from its contents; only the
 * heights come from QComboBox.
 */
#include "Verbindungen/ModelPicker.h"

#include "UI/RouteBox.h"

#include <algorithm>

namespace velvorn {

namespace {

constexpr int pickerMinimumWidth = 140;

} // namespace

// A preferred width under 140 is raised to it, so 90 becomes 140 and sizeHint() does not ask for
// less than minimumSizeHint().
ModelPicker::ModelPicker(int preferredWidth, QWidget* parent)
    : QComboBox(parent)
    , m_preferredWidth(std::max(preferredWidth, pickerMinimumWidth))
{
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    // The choice changes the simulator at once.
    chooseOnlyOnPurpose(*this);
}

QSize ModelPicker::sizeHint() const
{
    return {m_preferredWidth, QComboBox::sizeHint().height()};
}

QSize ModelPicker::minimumSizeHint() const
{
    return {pickerMinimumWidth, QComboBox::minimumSizeHint().height()};
}

} // namespace velvorn
