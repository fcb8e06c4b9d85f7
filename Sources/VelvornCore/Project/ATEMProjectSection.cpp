/*
 * Keeps the raw value, name and explanation of every switcher section in one table and answers all
 * reads from it. Going from a section to its texts is an index into the table, going from a raw
 * value to a section is a search through it.
 */
#include "Project/ATEMProjectSection.h"

#include "Project/ProjectSectionRows.h"

namespace velvorn {

namespace {

// The order must match the enumeration, because rowOf uses the section's number as index:
// recording is 3 and reads the fourth row. A row out of place would give another section's texts.
constexpr std::array<ProjectSectionRow<ATEMProjectSection>, 4> rows{{
    {ATEMProjectSection::labels, u"labels", u"Beschriftungen", u"Long- und Short-Name jedes Eingangs"},
    {ATEMProjectSection::multiview, u"multiview", u"Multiview",
     u"Ansicht, Fensterbelegung und Einblendungen beider Multiviews"},
    {ATEMProjectSection::streaming, u"streaming", u"Streaming-Einstellungen",
     u"Dienst, Adresse und Bitraten (ohne Stream-Schlüssel)"},
    {ATEMProjectSection::recording, u"recording", u"Aufnahme-Einstellungen", u"Dateiname und Zielmedien"},
}};

} // namespace

const std::array<ATEMProjectSection, 4>& allATEMProjectSections()
{
    // Built at the first call and kept until the program ends, so the returned reference stays
    // valid.
    static const auto all = sectionsOf(rows);
    return all;
}

QString rawValue(ATEMProjectSection section)
{
    return QString::fromUtf16(rowOf(rows, section).rawValue);
}

std::optional<ATEMProjectSection> atemProjectSectionFromRawValue(const QString& text)
{
    return sectionWithRawValue(rows, text);
}

QString displayName(ATEMProjectSection section)
{
    return QString::fromUtf16(rowOf(rows, section).displayName);
}

QString explanation(ATEMProjectSection section)
{
    return QString::fromUtf16(rowOf(rows, section).explanation);
}

} // namespace velvorn
