#pragma once

class QScrollBar;

namespace velvorn {

// The look's horizontal scroll bar: a slim handle in the outline colour on a clear track,
// without arrow buttons, 4 points below what it scrolls. For strips that run past the edge.
void makeSlimHorizontal(QScrollBar& bar);

} // namespace velvorn
