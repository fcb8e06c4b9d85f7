#pragma once

#include "Models/MultiviewBorderColor.h"
#include "Models/MultiviewLayoutStyle.h"
#include "Models/MultiviewSafeAreaType.h"
#include "Models/MultiviewWindow.h"

#include <QJsonObject>
#include <QString>

#include <cstdint>
#include <vector>

namespace velvorn {

// One multiview of a switcher: its windows, style, capabilities and settings.
struct MultiviewLayout {
    std::int64_t multiviewIndex = 0; // from 0; its identity
    std::vector<MultiviewWindow> windows; // ascending window index
    MultiviewLayoutStyle style;
    bool canChangeStyle = false;
    bool supportsQuadrantStyle = false; // quadrants are split one by one instead of by named styles
    bool supportsAudioMeters = false;
    bool canToggleSafeArea = false;
    bool canChangeOverlayProperties = false;
    bool supportsProgramPreviewSwap = false;
    bool programPreviewSwapped = false;
    bool canAdjustAudioMeterOpacity = false;
    double audioMeterOpacity = 0; // 0.0 transparent to 1.0 opaque
    std::vector<MultiviewSafeAreaType> supportedSafeAreaTypes; // in the producer's order
    MultiviewBorderColor borderColor;

    // Field by field; lists element by element in order, numbers exactly.
    friend bool operator==(const MultiviewLayout&, const MultiviewLayout&) = default;

    // "Multiview " and the index plus 1.
    QString displayName() const;

    // Refuses a non-finite number.
    QJsonObject toJson() const;
    static MultiviewLayout fromJson(const QJsonValue& value, const QString& where = QStringLiteral("Multiview"));
};

} // namespace velvorn
