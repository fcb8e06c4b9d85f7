#include "UI/FocusHandOver.h"

#include <QWidget>

namespace velvorn {

void showInstead(QWidget& shown, QWidget& hidden)
{
    const QWidget* focused = hidden.window()->focusWidget();
    const bool handOver = focused && (focused == &hidden || hidden.isAncestorOf(focused));
    shown.setVisible(true);
    if (handOver && shown.isEnabled() && (shown.focusPolicy() & Qt::TabFocus))
        shown.setFocus(Qt::OtherFocusReason);
    hidden.setVisible(false);
}

} // namespace velvorn
