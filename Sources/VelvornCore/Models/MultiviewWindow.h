#pragma once

#include "Models/MultiviewSafeAreaType.h"

#include <QJsonObject>
#include <QString>

#include <cstdint>

namespace velvorn {

// One window of a multiview: the source it shows, its overlays and what it supports.
struct MultiviewWindow {
    std::int64_t index = 0;           // window number within its multiview, from 0; its identity
    std::int64_t assignedInputId = 0; // id of the shown source
    bool showsSafeArea = false;
    bool showsAudioMeter = false;
    bool labelVisible = false;
    bool borderVisible = false;
    MultiviewSafeAreaType safeAreaType = MultiviewSafeAreaType::off;
    bool supportsAudioMeter = false;
    bool supportsSafeArea = false;
    bool supportsLabel = false;
    bool isProgramOrPreview = false; // shows program or preview rather than a chosen source

    friend bool operator==(const MultiviewWindow&, const MultiviewWindow&) = default;

    QJsonObject toJson() const;
    static MultiviewWindow fromJson(const QJsonValue& value, const QString& where = QStringLiteral("Fenster"));
};

} // namespace velvorn
