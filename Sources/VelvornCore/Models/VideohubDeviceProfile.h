#pragma once

#include <QJsonObject>
#include <QString>
#include <QUuid>

#include <cstdint>

namespace velvorn {

// A known router by identity, name, address and control port.
struct VideohubDeviceProfile {
    QUuid id;
    QString name;
    QString host;
    std::int64_t port = 0;

    // Texts compare canonically.
    friend bool operator==(const VideohubDeviceProfile& a, const VideohubDeviceProfile& b);

    QJsonObject toJson() const;
    static VideohubDeviceProfile fromJson(const QJsonValue& value, const QString& where = QStringLiteral("Videohub"));
};

} // namespace velvorn
