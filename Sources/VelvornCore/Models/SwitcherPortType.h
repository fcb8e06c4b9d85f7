#pragma once

#include <QJsonValue>
#include <QString>

#include <array>
#include <optional>

namespace velvorn {

// The kind of a switcher source. Its raw text equals the case name; the user interface
// attaches display texts of its own.
enum class SwitcherPortType {
    external,
    black,
    colorBars,
    colorGenerator,
    mediaPlayerFill,
    mediaPlayerCut,
    superSource,
    meOutput,
    auxOutput,
    keyCutOutput,
    multiview,
    audioMonitor,
    externalDirect,
    unknown,
};

// Every case in declaration order.
const std::array<SwitcherPortType, 14>& allSwitcherPortTypes();

QString rawValue(SwitcherPortType type);

// The case whose raw text equals `text` exactly (case-sensitive, no trimming).
std::optional<SwitcherPortType> switcherPortTypeFromRawValue(const QString& text);

QJsonValue toJson(SwitcherPortType type);
// Refuses every text that is not one of the raw values; nothing becomes `unknown`.
SwitcherPortType switcherPortTypeFromJson(const QJsonValue& value, const QString& where);

} // namespace velvorn
