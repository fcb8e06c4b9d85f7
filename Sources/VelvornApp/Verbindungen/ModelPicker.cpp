#include "Verbindungen/ModelPicker.h"

#include <QStyleOptionComboBox>
#include <QStylePainter>

#include <algorithm>

namespace velvorn {

namespace {

constexpr int pickerMinimumWidth = 140;

} // namespace

ModelPicker::ModelPicker(int preferredWidth, QWidget* parent)
    : QComboBox(parent)
    , m_preferredWidth(std::max(preferredWidth, pickerMinimumWidth))
{
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
}

QSize ModelPicker::sizeHint() const
{
    return {m_preferredWidth, QComboBox::sizeHint().height()};
}

QSize ModelPicker::minimumSizeHint() const
{
    return {pickerMinimumWidth, QComboBox::minimumSizeHint().height()};
}

void ModelPicker::paintEvent(QPaintEvent*)
{
    QStylePainter painter(this);
    painter.setPen(palette().color(QPalette::Text));
    QStyleOptionComboBox option;
    initStyleOption(&option);
    painter.drawComplexControl(QStyle::CC_ComboBox, option);
    const QRect field = style()->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxEditField, this);
    option.currentText = fontMetrics().elidedText(option.currentText, Qt::ElideRight, field.width());
    painter.drawControl(QStyle::CE_ComboBoxLabel, option);
}

} // namespace velvorn
