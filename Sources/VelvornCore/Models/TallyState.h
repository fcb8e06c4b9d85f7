#pragma once

#include <QJsonObject>
#include <QString>

#include <cstdint>

namespace velvorn {

// Program and preview tally of one source.
struct TallyState {
    std::int64_t inputId = 0; // its identity
    bool isProgram = false;
    bool isPreview = false;

    friend bool operator==(const TallyState&, const TallyState&) = default;

    QJsonObject toJson() const;
    static TallyState fromJson(const QJsonValue& value, const QString& where = QStringLiteral("Tally"));
};

} // namespace velvorn
