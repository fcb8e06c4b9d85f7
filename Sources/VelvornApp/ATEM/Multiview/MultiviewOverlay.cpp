/*
 * Answers what the multiview's overlay, border and colour controls need to know, from plain model
 * values and without keeping any state. The window functions map an overlay to the matching field,
 * and the all-windows check is built on them. The colour functions form a pair: one turns the
 * stored colour into what is shown, the other turns a choice back into what is stored.
 */
#include "ATEM/Multiview/MultiviewOverlay.h"

#include <algorithm>

namespace velvorn {

bool overlayIsOn(const MultiviewWindow& window, MultiviewOverlay overlay)
{
    switch (overlay) {
    case MultiviewOverlay::audioMeter:
        return window.showsAudioMeter;
    case MultiviewOverlay::label:
        return window.labelVisible;
    case MultiviewOverlay::safeArea:
        return window.showsSafeArea;
    }
    return false;
}

bool windowSupports(const MultiviewWindow& window, MultiviewOverlay overlay)
{
    switch (overlay) {
    case MultiviewOverlay::audioMeter:
        return window.supportsAudioMeter;
    case MultiviewOverlay::label:
        return window.supportsLabel;
    case MultiviewOverlay::safeArea:
        return window.supportsSafeArea;
    }
    return false;
}

OverlayFlags overlayFlags(const MultiviewWindow& window, MultiviewOverlay overlay, bool newState)
{
    // The initialisers follow the field order of OverlayFlags (safe area, meter, label), not that
    // of the enum. All three are bools, so a swap would compile unnoticed.
    OverlayFlags flags{window.showsSafeArea, window.showsAudioMeter, window.labelVisible};
    switch (overlay) {
    case MultiviewOverlay::audioMeter:
        flags.showAudioMeter = newState;
        break;
    case MultiviewOverlay::label:
        flags.showLabel = newState;
        break;
    case MultiviewOverlay::safeArea:
        flags.showSafeArea = newState;
        break;
    }
    return flags;
}

bool overlayAllOn(const MultiviewLayout& layout, MultiviewOverlay overlay)
{
    return std::all_of(layout.windows.begin(), layout.windows.end(), [&](const MultiviewWindow& window) {
        // A window without the overlay counts as on; otherwise it would keep the result false for
        // good.
        return !windowSupports(window, overlay) || overlayIsOn(window, overlay);
    });
}

bool overlayAllEnabled(const MultiviewLayout& layout, MultiviewOverlay overlay)
{
    switch (overlay) {
    case MultiviewOverlay::audioMeter:
        return layout.supportsAudioMeters;
    case MultiviewOverlay::label:
        return layout.canChangeOverlayProperties;
    case MultiviewOverlay::safeArea:
        return layout.canToggleSafeArea;
    }
    return false;
}

bool bordersAllOn(const MultiviewLayout& layout)
{
    // Borders have no support flag to ask, so one window without a border makes this false.
    return std::all_of(layout.windows.begin(), layout.windows.end(),
                       [](const MultiviewWindow& window) { return window.borderVisible; });
}

QString allOnOffTitle(bool isAllOn)
{
    return isAllOn ? QStringLiteral("Alle aus") : QStringLiteral("Alle ein");
}

QColor shownBorderColor(const MultiviewBorderColor& color)
{
    // Components outside 0 to 1 go to the nearest limit: 1.2 is shown as 1.0.
    return QColor::fromRgbF(float(std::clamp(color.red, 0.0, 1.0)), float(std::clamp(color.green, 0.0, 1.0)),
                            float(std::clamp(color.blue, 0.0, 1.0)), 1.0f);
}

MultiviewBorderColor chosenBorderColor(const QColor& chosen, const MultiviewBorderColor& stored)
{
    const QColor srgb = chosen.isValid() ? chosen.toRgb() : QColor();
    if (!srgb.isValid())
        return {1.0, 1.0, 1.0, stored.alpha};
    // The opacity comes from the stored colour because the shown one is opaque: with 0.5 stored, a
    // new choice keeps 0.5.
    return {srgb.redF(), srgb.greenF(), srgb.blueF(), stored.alpha};
}

} // namespace velvorn
