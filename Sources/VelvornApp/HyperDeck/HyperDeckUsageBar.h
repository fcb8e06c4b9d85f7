#pragma once

#include <QWidget>

namespace velvorn {

// How full a disk is: a bar 6 high, filled from the left by the used share, in the danger
// colour once more than nine tenths are used.
class HyperDeckUsageBar final : public QWidget {
    Q_OBJECT

public:
    explicit HyperDeckUsageBar(QWidget* parent = nullptr);

    double usedFraction() const { return m_used; }
    void setUsedFraction(double used);
    QColor fillColor() const;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    double m_used = 0;
};

} // namespace velvorn
