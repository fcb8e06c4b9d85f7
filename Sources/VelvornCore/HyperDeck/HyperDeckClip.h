#pragma once

#include <QJsonObject>
#include <QString>

#include <cstdint>

namespace velvorn {

// One entry of the recorder's clip list. Timecodes are empty when the list line carried none.
struct HyperDeckClip {
    std::int64_t id = 0;
    QString name;
    QString startTimecode;
    QString durationTimecode;

    QJsonObject toJson() const;
    static HyperDeckClip fromJson(const QJsonValue& value, const QString& where);
    friend bool operator==(const HyperDeckClip& a, const HyperDeckClip& b);
};

} // namespace velvorn
