#pragma once

class QWidget;

namespace velvorn {

// Shows `shown` in the place of `hidden` (a stop button for its start button, say). Where
// the keyboard focus was on `hidden`, `shown` takes it: hiding a focused control would
// otherwise send the focus on along the chain, away from where the user acts.
void showInstead(QWidget& shown, QWidget& hidden);

} // namespace velvorn
