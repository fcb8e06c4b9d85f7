/*
 * Converts a saved switcher project to a JSON object and back, compares two of them and tells
 * which sections one holds. Each optional field is handled by itself: present ones are written
 * under their own key, and the reader looks for the same keys, so a key changed on one side must
 * change on the other.
 */
#include "Project/ATEMProject.h"

#include "Project/ProjectHeader.h"

namespace velvorn {

std::vector<ATEMProjectSection> ATEMProject::availableSections() const
{
    // Macros have no section, so a project that holds nothing but macros gives an empty list.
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
    // Two absent fields are equal, but an absent list differs from a present empty one.
    return sameProjectHeader(a, b) && a.inputs == b.inputs && a.multiviews == b.multiviews
        && a.streaming == b.streaming && a.recording == b.recording && a.macros == b.macros;
}

QJsonObject ATEMProject::toJson() const
{
    QJsonObject object = projectHeaderToJson(*this);
    if (inputs)
        object.insert(QStringLiteral("inputs"), jsonArrayOf(*inputs));
    if (multiviews)
        object.insert(QStringLiteral("multiviews"), jsonArrayOf(*multiviews));
    if (streaming) {
        // The key is cleared in a copy, so the record in memory keeps it. A project with a key
        // therefore differs from the one read back from its own JSON.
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
    auto project = projectWithHeader<ATEMProject>(r);
    project.inputs = r.optionalList(QStringLiteral("inputs"), &SwitcherInput::fromJson);
    project.multiviews = r.optionalList(QStringLiteral("multiviews"), &MultiviewLayout::fromJson);
    project.streaming = r.optional(QStringLiteral("streaming"), &StreamingSettings::fromJson);
    project.recording = r.optional(QStringLiteral("recording"), &RecordingSettings::fromJson);
    project.macros = r.optionalList(QStringLiteral("macros"), &MacroDescriptor::fromJson);
    return project;
}

} // namespace velvorn
