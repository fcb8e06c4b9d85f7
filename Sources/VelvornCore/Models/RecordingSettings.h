#pragma once

#include <QJsonObject>
#include <QString>

#include <vector>

namespace velvorn {

// What a switcher records to.
struct RecordingSettings {
    QString filenamePrefix;
    std::vector<QString> targetDiskNames; // carried and stored; a real switcher is not given it

    // Empty name, no disks: used before anything was read.
    static RecordingSettings startingValue() { return {}; }

    // Texts compare canonically; the disk list in order.
    friend bool operator==(const RecordingSettings& a, const RecordingSettings& b);

    QJsonObject toJson() const;
    static RecordingSettings fromJson(const QJsonValue& value, const QString& where = QStringLiteral("recording"));
};

} // namespace velvorn
