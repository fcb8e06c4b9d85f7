#pragma once

#include <QJsonObject>
#include <QString>
#include <QUuid>

#include <optional>

namespace velvorn {

// A known switcher by identity, name and address.
struct SwitcherDevice {
    QUuid id;
    QString name;
    QString host;
    std::optional<QString> modelName; // absent unless set

    // Texts compare canonically; an absent model name differs from every present one.
    friend bool operator==(const SwitcherDevice& a, const SwitcherDevice& b);

    // An absent model name leaves its key out.
    QJsonObject toJson() const;
    static SwitcherDevice fromJson(const QJsonValue& value, const QString& where = QStringLiteral("Switcher"));
};

} // namespace velvorn
