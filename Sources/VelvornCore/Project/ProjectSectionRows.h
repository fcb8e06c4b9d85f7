#pragma once

#include <QString>

#include <array>
#include <cstddef>
#include <optional>

namespace velvorn {

// The texts of one case of a project section enumeration. Both enumerations keep their
// cases in a table of these, in declaration order, and answer every read from it.
template <typename Section>
struct ProjectSectionRow {
    Section section;
    const char16_t* rawValue;
    const char16_t* displayName;
    const char16_t* explanation;
};

template <typename Section, std::size_t N>
const ProjectSectionRow<Section>& rowOf(const std::array<ProjectSectionRow<Section>, N>& rows, Section section)
{
    return rows[static_cast<std::size_t>(section)];
}

template <typename Section, std::size_t N>
std::array<Section, N> sectionsOf(const std::array<ProjectSectionRow<Section>, N>& rows)
{
    std::array<Section, N> sections{};
    for (std::size_t i = 0; i < N; ++i)
        sections[i] = rows[i].section;
    return sections;
}

template <typename Section, std::size_t N>
std::optional<Section> sectionWithRawValue(const std::array<ProjectSectionRow<Section>, N>& rows, const QString& text)
{
    for (const auto& row : rows) {
        if (text == QString::fromUtf16(row.rawValue))
            return row.section;
    }
    return std::nullopt;
}

} // namespace velvorn
