#pragma once

#include <QComboBox>

namespace velvorn {

// The model choice of a simulator row: asks for the kind's width and gives way down to a
// minimum in a narrow row, where the look's style cuts the chosen model's name short. It
// chooses only on Return or a click in its open list.
class ModelPicker final : public QComboBox {
    Q_OBJECT

public:
    ModelPicker(int preferredWidth, QWidget* parent = nullptr);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

private:
    int m_preferredWidth;
};

} // namespace velvorn
