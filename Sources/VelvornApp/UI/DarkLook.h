#pragma once

class QApplication;

namespace velvorn {

// The application's dark look: Fusion with a dark palette.
void applyDarkLook(QApplication& application);

} // namespace velvorn
