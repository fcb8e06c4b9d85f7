/*
 * Keeps the texts of every router section in one table, from which the lookups in both directions
 * are answered through the shared row templates. A new section needs an enumeration case, a row at
 * the same position and a larger array size.
 */
#include "Project/VideohubProjectSection.h"

#include "Project/ProjectSectionRows.h"

namespace velvorn {

namespace {

// Rows are found by the section's number, so they must stand in enumeration order: locks is 2 and
// reads the third row.
constexpr std::array<ProjectSectionRow<VideohubProjectSection>, 3> rows{{
    {VideohubProjectSection::labels, u"labels", u"Beschriftungen", u"Namen aller Ein- und Ausgänge"},
    {VideohubProjectSection::routing, u"routing", u"Routing", u"Welcher Eingang auf welchem Ausgang liegt"},
    {VideohubProjectSection::locks, u"locks", u"Sperren", u"Gesperrte Ausgänge"},
}};

} // namespace

const std::array<VideohubProjectSection, 3>& allVideohubProjectSections()
{
    // Filled once from the table, so its order is the row order.
    static const auto all = sectionsOf(rows);
    return all;
}

QString rawValue(VideohubProjectSection section)
{
    return QString::fromUtf16(rowOf(rows, section).rawValue);
}

std::optional<VideohubProjectSection> videohubProjectSectionFromRawValue(const QString& text)
{
    return sectionWithRawValue(rows, text);
}

QString displayName(VideohubProjectSection section)
{
    return QString::fromUtf16(rowOf(rows, section).displayName);
}

QString explanation(VideohubProjectSection section)
{
    return QString::fromUtf16(rowOf(rows, section).explanation);
}

} // namespace velvorn
