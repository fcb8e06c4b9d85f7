/*
 * Converts the state of a simulated switcher to a JSON object and back. Both directions go through
 * the same five keys and leave the nested values to their own types, so a key changed in one
 * direction must change in the other, or stored states no longer load.
 */
#include "Simulator/SimulierterAtemStand.h"

#include "Json/JsonObjectReader.h"

#include <QJsonArray>

namespace velvorn {

QJsonObject SimulierterAtemStand::toJson() const
{
    return {
        {QStringLiteral("ausstattung"), ausstattung.toJson()},
        {QStringLiteral("multiviews"), jsonArrayOf(multiviews)},
        {QStringLiteral("superSources"), jsonArrayOf(superSources)},
        {QStringLiteral("streaming"), streaming.toJson()},
        {QStringLiteral("recording"), recording.toJson()},
    };
}

SimulierterAtemStand SimulierterAtemStand::fromJson(const QJsonValue& value, const QString& where)
{
    // `where` names the outer object for the reader, while the nested single objects get their own
    // key as the name.
    const JsonObjectReader r(value, where);
    // Members of a braced list are initialised in written order, so with several faulty keys the
    // first one here is the one that throws.
    return {
        .ausstattung = AtemAusstattung::fromJson(r.required(QStringLiteral("ausstattung")), QStringLiteral("ausstattung")),
        .multiviews = r.list(QStringLiteral("multiviews"), &MultiviewLayout::fromJson),
        .superSources = r.list(QStringLiteral("superSources"), &SuperSourceState::fromJson),
        .streaming = StreamingSettings::fromJson(r.required(QStringLiteral("streaming")), QStringLiteral("streaming")),
        .recording = RecordingSettings::fromJson(r.required(QStringLiteral("recording")), QStringLiteral("recording")),
    };
}

} // namespace velvorn
