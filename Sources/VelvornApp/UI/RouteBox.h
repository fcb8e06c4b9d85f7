#pragma once

class QComboBox;

namespace velvorn {

// Makes `box` a list box whose choice reaches a device: it chooses only on Return or a click
// on an entry of its open list. Closed, a key that would choose at once (an arrow, Page Up or
// Down, Home, End, a typed letter or digit) opens the list instead, and a typed character
// marks the entry it begins there, no more; the wheel, focused or not, passes the box by to
// what is around it. Its open list stays inside the window, and scrolls where the window has
// less room than entries. Once per box; what it installs belongs to the box.
void chooseOnlyOnPurpose(QComboBox& box);

} // namespace velvorn
