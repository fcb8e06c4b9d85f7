#pragma once

#include <QColor>
#include <QWidget>

namespace velvorn {

// A status light: a filled circle, 8 by 8, centred in its frame.
class StatusDot final : public QWidget {
    Q_OBJECT

public:
    explicit StatusDot(const QColor& color, QWidget* parent = nullptr);

    QColor color() const { return m_color; }
    void setColor(const QColor& color);

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QColor m_color;
};

} // namespace velvorn
