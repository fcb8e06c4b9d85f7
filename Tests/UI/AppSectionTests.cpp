/*
 * Pins each application section to its exact raw string, which also serves as its id and must
 * convert back to the same section. The table doubles as the expected order of allAppSections, so
 * adding, renaming or moving a section means changing it here as well.
 */
#include "Shell/AppSection.h"
#include "UI/Symbol.h"

#include <gtest/gtest.h>

using namespace velvorn;

TEST(AppSection, RawValuesAreAcceptedExactly)
{
    const std::vector<std::pair<QString, AppSection>> pages {
        {"Verbindungen", AppSection::connection},
        {"Eingänge & Ausgänge", AppSection::inputs},
        {"Macros", AppSection::macros},
        {"Multiview", AppSection::multiview},
        {"SuperSource", AppSection::supersource},
        {"Tally", AppSection::tally},
        {"Streaming & Recording", AppSection::streamingRecording},
        {"Routing & Beschriftung", AppSection::videohub},
        {"Aufnahme & Wiedergabe", AppSection::hyperdeck},
        {"Tastenbelegung", AppSection::panel},
        {"Übersicht als PDF", AppSection::report},
        {"Sichern/Wiederherstellen", AppSection::project},
        {"IP-Adresse", AppSection::streamingBridge},
    };
    // This has to stop the test on a mismatch, because the loop uses the table's positions to
    // index allAppSections.
    ASSERT_EQ(pages.size(), allAppSections.size());
    for (std::size_t i = 0; i < pages.size(); ++i) {
        EXPECT_EQ(allAppSections[i], pages[i].second) << "order at " << i;
        EXPECT_EQ(rawValue(pages[i].second), pages[i].first);
        EXPECT_EQ(id(pages[i].second), pages[i].first);
        EXPECT_EQ(appSectionFromRawValue(pages[i].first), pages[i].second);
        // Every page has a symbol of its own in the application's set.
        EXPECT_TRUE(Symbol::exists(symbolName(pages[i].second))) << symbolName(pages[i].second).toStdString();
    }

    // Conversion neither trims, folds case, decodes entities nor translates: each of these near
    // misses must give no section.
    for (const QString& near : {QStringLiteral("Verbindungen "), QStringLiteral(" Macros"), QStringLiteral("macros"),
                                QStringLiteral("Eingänge &amp; Ausgänge"), QStringLiteral("Connections"), QString()})
        EXPECT_EQ(appSectionFromRawValue(near), std::nullopt) << near.toStdString();
}
