#pragma once

#include <QJsonObject>
#include <QString>

namespace velvorn {

// Border colour of a multiview's windows: sRGB fractions and opacity, 0.0 to 1.0, stored
// as given (nothing is clamped).
struct MultiviewBorderColor {
    double red = 0;
    double green = 0;
    double blue = 0;
    double alpha = 0;

    // Exact numeric equality of all four components.
    friend bool operator==(const MultiviewBorderColor&, const MultiviewBorderColor&) = default;

    // Refuses a non-finite component.
    QJsonObject toJson() const;
    static MultiviewBorderColor fromJson(const QJsonValue& value, const QString& where = QStringLiteral("borderColor"));
};

} // namespace velvorn
