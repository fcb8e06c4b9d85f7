#pragma once

#include "Models/MultiviewLayout.h"

#include <QColor>
#include <QString>

namespace velvorn {

// The three window overlays that are always sent together.
enum class MultiviewOverlay { audioMeter, label, safeArea };

struct OverlayFlags {
    bool showSafeArea = false;
    bool showAudioMeter = false;
    bool showLabel = false;

    friend bool operator==(const OverlayFlags&, const OverlayFlags&) = default;
};

// The window's own flag for the overlay, and whether the window offers it.
bool overlayIsOn(const MultiviewWindow& window, MultiviewOverlay overlay);
bool windowSupports(const MultiviewWindow& window, MultiviewOverlay overlay);

// The flags to send when `overlay` becomes `newState`: the other two repeat the window's values.
OverlayFlags overlayFlags(const MultiviewWindow& window, MultiviewOverlay overlay, bool newState);

// True when every window that offers the overlay shows it, also when none offers it.
bool overlayAllOn(const MultiviewLayout& layout, MultiviewOverlay overlay);
// Whether the multiview lets the overlay be switched for all windows.
bool overlayAllEnabled(const MultiviewLayout& layout, MultiviewOverlay overlay);
// True when every window shows its border, also when there are none.
bool bordersAllOn(const MultiviewLayout& layout);

// The German text of the all-on/off button: it offers the opposite of the current state.
QString allOnOffTitle(bool isAllOn);

// The border colour as the colour well shows it: always opaque.
QColor shownBorderColor(const MultiviewBorderColor& color);
// A colour the user chose, as sRGB, with the multiview's stored opacity; white when the
// colour cannot be read as sRGB.
MultiviewBorderColor chosenBorderColor(const QColor& chosen, const MultiviewBorderColor& stored);

} // namespace velvorn
