#pragma once

#include <QFont>

namespace velvorn {

// The application's font at a size in device-independent pixels (the look's "points").
QFont systemFont(int pixelSize, QFont::Weight weight = QFont::Normal);

// The system's fixed-width font at a size, for timecodes and file names.
QFont monospacedSystemFont(int pixelSize, QFont::Weight weight = QFont::Normal);

} // namespace velvorn
