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

QString ModelPicker::shownText() const
{
    QStyleOptionComboBox option;
    initStyleOption(&option);
    // The style sets the label one pixel in from either side of the edit field and clips
    // it there: a name cut to the whole field would lose its last letter's edge.
    const QRect field = style()->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxEditField, this);
    return fontMetrics().elidedText(option.currentText, Qt::ElideRight, field.width() - 2);
}

void ModelPicker::paintEvent(QPaintEvent*)
{
    QStylePainter painter(this);
    painter.setPen(palette().color(QPalette::Text));
    QStyleOptionComboBox option;
    initStyleOption(&option);
    painter.drawComplexControl(QStyle::CC_ComboBox, option);
    option.currentText = shownText();
    painter.drawControl(QStyle::CE_ComboBoxLabel, option);
}

} // namespace velvorn
