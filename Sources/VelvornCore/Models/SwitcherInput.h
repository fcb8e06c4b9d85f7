#pragma once

#include "Models/SwitcherPortType.h"

#include <QJsonObject>
#include <QString>

#include <cstdint>

namespace velvorn {

// One source of a switcher: external connectors and every internal source alike
// (black, bars, media players, SuperSources, ...), told apart by `portType`.
struct SwitcherInput {
    std::int64_t id = 0; // the switcher's number for the source; its identity
    QString longName;
    QString shortName;
    SwitcherPortType portType = SwitcherPortType::unknown;
    bool isSignalPresent = false;

    // Texts compare canonically.
    friend bool operator==(const SwitcherInput& a, const SwitcherInput& b);

    QJsonObject toJson() const;
    static SwitcherInput fromJson(const QJsonValue& value, const QString& where = QStringLiteral("Eingang"));
};

} // namespace velvorn
