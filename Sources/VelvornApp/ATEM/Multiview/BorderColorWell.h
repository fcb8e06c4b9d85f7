#pragma once

#include <QAbstractButton>
#include <QColor>

#include <functional>

namespace velvorn {

// A swatch of a colour; pressing it opens the colour picker and hands the chosen colour on.
// The swatch shows the colour it is given, not the one chosen: the switcher's answer brings that.
class BorderColorWell final : public QAbstractButton {
    Q_OBJECT

public:
    using Choose = std::function<void(const QColor&)>;

    BorderColorWell(const QColor& color, Choose choose, QWidget* parent = nullptr);

    QColor color() const { return m_color; }
    void setColor(const QColor& color);
    // What the picker does with a chosen colour.
    void choose(const QColor& chosen) const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void pick();

    QColor m_color;
    Choose m_choose;
};

} // namespace velvorn
