/*
 * Ties each application section to a fixed text and a symbol name through one table. Both getters
 * look the section up by its number, and the way back from text to section searches through the
 * same getter, so the two directions cannot drift apart.
 */
#include "Shell/AppSection.h"

namespace velvorn {

namespace {

struct SectionInfo {
    const char16_t* rawValue;
    const char* symbolName;
};

const SectionInfo& info(AppSection section)
{
    static constexpr std::array<SectionInfo, allAppSections.size()> table {{
        {u"Verbindungen", "cable.connector"},
        {u"Eingänge & Ausgänge", "tag"},
        {u"Macros", "play.rectangle.on.rectangle"},
        {u"Multiview", "rectangle.grid.2x2"},
        {u"SuperSource", "square.on.square"},
        {u"Tally", "dot.radiowaves.left.and.right"},
        {u"Streaming & Recording", "dot.radiowaves.up.forward"},
        {u"Routing & Beschriftung", "point.3.connected.trianglepath.dotted"},
        {u"Aufnahme & Wiedergabe", "recordingtape"},
        {u"Tastenbelegung", "square.grid.3x3"},
        {u"Übersicht als PDF", "doc.richtext"},
        {u"Sichern/Wiederherstellen", "doc.badge.gearshape"},
        {u"IP-Adresse", "network"},
    }};
    // The enum value is the index, so the rows must stand in the enum's order: value 2 gives
    // "Macros".
    return table[std::size_t(section)];
}

} // namespace

QString rawValue(AppSection section)
{
    return QString::fromUtf16(info(section).rawValue);
}

QString symbolName(AppSection section)
{
    return QString::fromLatin1(info(section).symbolName);
}

std::optional<AppSection> appSectionFromRawValue(const QString& rawValue)
{
    for (const AppSection section : allAppSections) {
        // Qualified because the parameter hides the function of the same name. The match is exact,
        // including case; other text gives nullopt.
        if (velvorn::rawValue(section) == rawValue)
            return section;
    }
    return std::nullopt;
}

} // namespace velvorn
