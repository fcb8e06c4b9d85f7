#pragma once

#include "Project/VideohubProjectSection.h"
#include "Videohub/VideohubModels.h"

#include <QDateTime>
#include <QJsonObject>
#include <QString>

#include <cstdint>
#include <map>
#include <optional>
#include <vector>

namespace velvorn {

// Locks as a project file holds them: the 0-based output index written in decimal, and
// its state. Keys are kept as read; a restore passes over one that is no number.
using VideohubProjectLocks = std::map<QString, VideohubLockState>;

// A restorable copy of one router's settings, as a project file holds it. An absent
// section was not saved; a present empty list was saved from a router that had none.
struct VideohubProject {
    static constexpr std::int64_t currentFormatVersion = 1;

    std::int64_t formatVersion = currentFormatVersion;
    QDateTime savedAt;
    QString deviceName; // shown, never applied
    QString deviceHost; // shown, never applied
    std::optional<std::vector<VideohubPortLabel>> inputLabels;  // labels
    std::optional<std::vector<VideohubPortLabel>> outputLabels; // labels
    std::optional<std::vector<VideohubRoute>> routes;           // routing
    std::optional<VideohubProjectLocks> locks;                  // locks

    // The sections whose fields are present, in enumeration order.
    std::vector<VideohubProjectSection> availableSections() const;

    // Every field, savedAt to the millisecond; the locks as a map.
    friend bool operator==(const VideohubProject& a, const VideohubProject& b);

    // Absent sections are left out.
    QJsonObject toJson() const;
    // The four header keys are required; a section that is missing or null reads as absent;
    // a lock must be exactly "U", "O", "L" or "?".
    static VideohubProject fromJson(const QJsonValue& value, const QString& where = QStringLiteral("Projekt"));
};

} // namespace velvorn
