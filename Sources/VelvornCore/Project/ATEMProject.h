#pragma once

#include "Models/MacroDescriptor.h"
#include "Models/MultiviewLayout.h"
#include "Models/RecordingSettings.h"
#include "Models/StreamingSettings.h"
#include "Models/SwitcherInput.h"
#include "Project/ATEMProjectSection.h"

#include <QDateTime>
#include <QJsonObject>
#include <QString>

#include <cstdint>
#include <optional>
#include <vector>

namespace velvorn {

// A restorable copy of one switcher's settings, as a project file holds it. An absent
// section was not saved; a present empty list was saved from a switcher that had none.
struct ATEMProject {
    static constexpr std::int64_t currentFormatVersion = 1;

    std::int64_t formatVersion = currentFormatVersion;
    QDateTime savedAt;
    QString deviceName; // shown, never applied
    QString deviceHost; // shown, never applied; empty for a simulated switcher
    std::optional<std::vector<SwitcherInput>> inputs;        // labels
    std::optional<std::vector<MultiviewLayout>> multiviews;  // multiview
    std::optional<StreamingSettings> streaming;              // streaming
    std::optional<RecordingSettings> recording;              // recording
    std::optional<std::vector<MacroDescriptor>> macros;      // evidence only, never restored

    // The sections whose field is present, in enumeration order.
    std::vector<ATEMProjectSection> availableSections() const;

    // Every field, savedAt to the millisecond; texts compare canonically.
    friend bool operator==(const ATEMProject& a, const ATEMProject& b);

    // Absent sections are left out. The stream key is written empty whatever the record
    // holds: a project file never carries it. Throws JsonWriteError for a non-finite number.
    QJsonObject toJson() const;
    // The four header keys are required; a section that is missing or null reads as absent.
    static ATEMProject fromJson(const QJsonValue& value, const QString& where = QStringLiteral("Projekt"));
};

} // namespace velvorn
