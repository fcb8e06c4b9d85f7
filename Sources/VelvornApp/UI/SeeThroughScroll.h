#pragma once

class QScrollArea;

namespace velvorn {

// Lets what lies behind `scroll` (a panel, say) show through: neither the area, its viewport
// nor the content it holds fills a background. Done without a style sheet, which would
// restyle every control inside and give each page's controls palettes of their own, so that
// the style's caches filled anew with every visit.
void seeThrough(QScrollArea& scroll);

} // namespace velvorn
