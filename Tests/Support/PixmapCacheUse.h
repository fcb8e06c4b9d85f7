#pragma once

namespace velvorn::test {

// What Qt's pixmap cache holds now (the pictures styles and icons keep for drawing), in
// whole megabytes rounded up: Qt counts no finer.
int pixmapCacheMegabytes();

} // namespace velvorn::test
