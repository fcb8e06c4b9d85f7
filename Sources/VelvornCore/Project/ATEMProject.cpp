#include "Project/ATEMProject.h"

#include "Json/JsonDate.h"
#include "Json/JsonObjectReader.h"
#include "Text/CanonicalText.h"

namespace velvorn {

std::vector<ATEMProjectSection> ATEMProject::availableSections() const
{
    std::vector<ATEMProjectSection> sections;
    if (inputs)
        sections.push_back(ATEMProjectSection::labels);
    if (multiviews)
        sections.push_back(ATEMProjectSection::multiview);
    if (streaming)
        sections.push_back(ATEMProjectSection::streaming);
    if (recording)
        sections.push_back(ATEMProjectSection::recording);
    return sections;
}

bool operator==(const ATEMProject& a, const ATEMProject& b)
{
    return a.formatVersion == b.formatVersion && a.savedAt == b.savedAt
        && canonicallyEqual(a.deviceName, b.deviceName) && canonicallyEqual(a.deviceHost, b.deviceHost)
        && a.inputs == b.inputs && a.multiviews == b.multiviews && a.streaming == b.streaming
        && a.recording == b.recording && a.macros == b.macros;
}

QJsonObject ATEMProject::toJson() const
{
    QJsonObject object{
        {QStringLiteral("formatVersion"), qint64(formatVersion)},
        {QStringLiteral("savedAt"), jsonFromDateTime(savedAt)},
        {QStringLiteral("deviceName"), deviceName},
        {QStringLiteral("deviceHost"), deviceHost},
    };
    if (inputs)
        object.insert(QStringLiteral("inputs"), jsonArrayOf(*inputs));
    if (multiviews)
        object.insert(QStringLiteral("multiviews"), jsonArrayOf(*multiviews));
    if (streaming) {
        StreamingSettings withoutKey = *streaming;
        withoutKey.streamKey.clear();
        object.insert(QStringLiteral("streaming"), withoutKey.toJson());
    }
    if (recording)
        object.insert(QStringLiteral("recording"), recording->toJson());
    if (macros)
        object.insert(QStringLiteral("macros"), jsonArrayOf(*macros));
    return object;
}

ATEMProject ATEMProject::fromJson(const QJsonValue& value, const QString& where)
{
    const JsonObjectReader r(value, where);
    return {
        .formatVersion = r.int64(QStringLiteral("formatVersion")),
        .savedAt = jsonToDateTime(r.required(QStringLiteral("savedAt")), QStringLiteral("savedAt")),
        .deviceName = r.string(QStringLiteral("deviceName")),
        .deviceHost = r.string(QStringLiteral("deviceHost")),
        .inputs = r.optionalList(QStringLiteral("inputs"), &SwitcherInput::fromJson),
        .multiviews = r.optionalList(QStringLiteral("multiviews"), &MultiviewLayout::fromJson),
        .streaming = r.optional(QStringLiteral("streaming"), &StreamingSettings::fromJson),
        .recording = r.optional(QStringLiteral("recording"), &RecordingSettings::fromJson),
        .macros = r.optionalList(QStringLiteral("macros"), &MacroDescriptor::fromJson),
    };
}

} // namespace velvorn
