#pragma once

#include "UI/Contrast.h"
#include "UI/FocusRing.h"

#include <QAbstractSpinBox>
#include <QComboBox>
#include <QImage>
#include <QString>
#include <QWidget>

#include <algorithm>

namespace velvorn::test {

// The control that shows the focus of `focused`: the box around a spin box's or combo
// box's field, else the widget itself.
inline QWidget& ringedControl(QWidget& focused)
{
    QWidget* parent = focused.parentWidget();
    if (parent && parent->focusProxy() == &focused
        && (qobject_cast<QAbstractSpinBox*>(parent) || qobject_cast<QComboBox*>(parent)))
        return *parent;
    return focused;
}

// What is wrong with the focus ring shown for `focused`, empty when nothing is: the ring
// belongs to the focused control (not to a row of buttons or a page around it), and every
// pixel it paints stands out by at least 3:1 from what lies under it on the control, so
// it neither covers the control's text or symbol nor melts into its fill or box.
inline QString focusRingFault(QWidget& focused)
{
    QWidget* ring = FocusRing::current();
    if (!ring)
        return QStringLiteral("no ring");
    QWidget& control = ringedControl(focused);
    if (ring->parentWidget() != &control)
        return QStringLiteral("the ring is round a %1, not the focused control")
            .arg(QString::fromLatin1(ring->parentWidget()->metaObject()->className()));

    // The ring alone, on nothing, and the control without it.
    QImage painted(ring->size(), QImage::Format_ARGB32_Premultiplied);
    painted.fill(Qt::transparent);
    ring->render(&painted, QPoint(), QRegion(), QWidget::RenderFlags());
    ring->hide();
    const QImage under = control.grab(ring->geometry()).toImage();
    ring->show();
    if (under.size() != painted.size())
        return QStringLiteral("the control's picture has another size than the ring's");

    int weak = 0;
    int drawn = 0;
    double weakest = 21;
    for (int y = 0; y < painted.height(); ++y) {
        for (int x = 0; x < painted.width(); ++x) {
            QColor pen = painted.pixelColor(x, y);
            if (pen.alpha() < 128)
                continue;
            ++drawn;
            pen.setAlpha(255);
            const double contrast = contrastRatio(pen, under.pixelColor(x, y));
            if (contrast < minimumOutlineContrast) {
                ++weak;
                weakest = std::min(weakest, contrast);
            }
        }
    }
    if (drawn == 0)
        return QStringLiteral("the ring paints nothing");
    if (weak > 0)
        return QStringLiteral("%1 of the ring's %2 pixels stand out by only %3:1 from what they cover")
            .arg(weak)
            .arg(drawn)
            .arg(weakest, 0, 'f', 2);
    return {};
}

} // namespace velvorn::test
