#pragma once

#include <QObject>

class QWidget;

namespace velvorn {

// A stray wheel turn must not change a value. Combo boxes, spin boxes and sliders take the
// wheel only while they have the focus (a click or Tab gives it, the wheel no longer
// does). Without it, a turn over one inside anything that scrolls goes on to the scroll
// area around it; anywhere else it does nothing. One guard watches every widget of the
// application while it lives.
class ScrollWheelGuard final : public QObject {
    Q_OBJECT

public:
    explicit ScrollWheelGuard(QObject* parent = nullptr);

    // Whether the guard keeps an unfocused wheel turn away from `widget`'s value.
    static bool guards(const QWidget& widget);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
};

} // namespace velvorn
