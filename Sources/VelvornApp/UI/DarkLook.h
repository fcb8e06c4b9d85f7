#pragma once

class QApplication;

namespace velvorn {

// The application's one look, dark whatever the system uses: Fusion (with the look's own
// check box, see DarkStyle) with a palette built from the theme's colours, and the
// 13-pixel system font; the focus shows as the look's ring on every control, and scroll
// areas leave the focus to the controls inside them.
void applyDarkLook(QApplication& application);

} // namespace velvorn
