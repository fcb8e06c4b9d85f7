#pragma once

#include <QComboBox>

namespace velvorn {

// The model choice of a simulator row: asks for the kind's width and gives way down to a
// minimum in a narrow row, where the chosen model's name is cut short.
class ModelPicker final : public QComboBox {
    Q_OBJECT

public:
    ModelPicker(int preferredWidth, QWidget* parent = nullptr);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

    // The chosen model's name as it is drawn: whole, or cut short to the room it has.
    QString shownText() const;

protected:
    // The chosen name is cut with an ellipsis where it does not fit, not clipped.
    void paintEvent(QPaintEvent* event) override;

private:
    int m_preferredWidth;
};

} // namespace velvorn
