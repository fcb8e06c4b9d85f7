#include "UI/Theme.h"

namespace velvorn::Theme {

// Each colour is a function-local static: made once, on first use, also when two threads
// ask at the same time.

const QColor& background() { static const QColor c = QColor::fromRgbF(0.06f, 0.065f, 0.075f); return c; }
const QColor& panel() { static const QColor c = QColor::fromRgbF(0.11f, 0.115f, 0.13f); return c; }
const QColor& panelRaised() { static const QColor c = QColor::fromRgbF(0.145f, 0.15f, 0.17f); return c; }
const QColor& border() { static const QColor c = QColor::fromRgbF(0.22f, 0.225f, 0.25f); return c; }
const QColor& textPrimary() { static const QColor c = QColor::fromRgbF(0.95f, 0.95f, 0.96f); return c; }
const QColor& textSecondary() { static const QColor c = QColor::fromRgbF(0.62f, 0.63f, 0.67f); return c; }
const QColor& accent() { static const QColor c = QColor::fromRgbF(0.96f, 0.47f, 0.15f); return c; }
const QColor& program() { static const QColor c = QColor::fromRgbF(0.89f, 0.2f, 0.16f); return c; }
const QColor& preview() { static const QColor c = QColor::fromRgbF(0.23f, 0.69f, 0.27f); return c; }
// A touch lighter than a plain red, so that error texts stay readable on raised panels.
const QColor& danger() { static const QColor c = QColor::fromRgbF(0.94f, 0.38f, 0.32f); return c; }
const QColor& success() { static const QColor c = QColor::fromRgbF(0.3f, 0.72f, 0.42f); return c; }

} // namespace velvorn::Theme
