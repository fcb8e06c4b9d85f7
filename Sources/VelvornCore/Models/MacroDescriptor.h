#pragma once

#include <QJsonObject>
#include <QString>

#include <cstdint>

namespace velvorn {

// One slot of a switcher's macro pool.
struct MacroDescriptor {
    std::int64_t index = 0; // slot position from 0; its identity
    QString name;           // empty when the macro has none
    QString description;    // empty when the macro has none
    bool isValid = false;   // the slot holds a macro
    bool isUnsupported = false; // the macro uses operations this switcher cannot carry out

    // Texts compare canonically.
    friend bool operator==(const MacroDescriptor& a, const MacroDescriptor& b);

    QJsonObject toJson() const;
    static MacroDescriptor fromJson(const QJsonValue& value, const QString& where = QStringLiteral("Macro"));
};

} // namespace velvorn
