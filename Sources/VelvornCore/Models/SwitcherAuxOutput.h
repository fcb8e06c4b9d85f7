#pragma once

#include <QJsonObject>
#include <QString>

#include <cstdint>

namespace velvorn {

// One aux output with its labels and the source routed to it.
struct SwitcherAuxOutput {
    std::int64_t id = 0; // the number under which the aux output is also listed as a source
    QString longName;
    QString shortName;
    std::int64_t sourceId = 0; // id of the routed source; need not name a listed input

    // Texts compare canonically.
    friend bool operator==(const SwitcherAuxOutput& a, const SwitcherAuxOutput& b);

    QJsonObject toJson() const;
    static SwitcherAuxOutput fromJson(const QJsonValue& value, const QString& where = QStringLiteral("Aux-Ausgang"));
};

} // namespace velvorn
