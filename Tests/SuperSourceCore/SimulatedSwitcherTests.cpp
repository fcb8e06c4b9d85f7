/*
 * Takes the preset catalogue from the build directory through an ATEMSession that runs on
 * simulated equipment instead of a network client. Each preset gets the sources suggested for its
 * box names, is applied, and is then compared with what the active SuperSource reports. The
 * session connects without a call from the test, so the loop must wait until it is connected and
 * knows its SuperSources.
 */
#include "ATEM/ATEMSession.h"
#include "Preferences/MemoryPreferencesStore.h"
#include "Simulator/AtemModelle.h"
#include "Sprache/Localization.h"
#include "SuperSource/PresetCatalogStore.h"
#include "Support/AsyncTest.h"
#include "Support/MessageText.h"

#include <gtest/gtest.h>

namespace velvorn {
namespace {

// Every shipped preset, applied to the application's own simulated switcher, is what its
// SuperSource then shows; recording is refused there with the simulator's own words.
TEST(ShippedCatalogueOnASimulatedSwitcher, EveryPresetApplies)
{
    Localization texts{std::make_shared<MemoryPreferencesStore>(), QStringList{QStringLiteral("de")}};
    // VELVORN_BUILD_DIR must be defined by the build and point to a directory that holds the
    // catalogue.
    PresetCatalogStore catalogue(QStringLiteral(VELVORN_BUILD_DIR), texts);
    catalogue.loadIfNeeded();
    ASSERT_FALSE(catalogue.loadError().has_value());

    const AtemAusstattung ausstattung = AtemModelle::ausstattung(AtemModelle::voreinstellung());
    ASSERT_FALSE(ausstattung.superSourceInputIds.empty()) << "the default model has a SuperSource";
    auto session = std::make_unique<ATEMSession>(QUuid::createUuid(), QString(), QString(), QString(), ausstattung,
                                                 std::nullopt, texts);
    ASSERT_TRUE(test::waitUntil([&] { return session->state().isConnected() && !session->superSources().empty(); }));

    int applied = 0;
    for (const auto& pack : {catalogue.staticPack(), catalogue.animatedPack()}) {
        ASSERT_TRUE(pack.has_value());
        for (const PresetChapter& chapter : pack->chapters) {
            for (const PresetLayout& preset : chapter.presets) {
                PresetSourceAssignment assignment;
                assignment.boxes = session->sourceIds(preset);
                // Stops at the first refusal, since the comparison below would otherwise look at
                // boxes left by the preset before.
                ASSERT_TRUE(test::runTask(session->applyPreset(preset, assignment))) << preset.id.toStdString();
                ASSERT_TRUE(session->activeSuperSource().has_value());
                EXPECT_EQ(session->activeSuperSource()->boxes, preset.boxes) << preset.id.toStdString();
                ++applied;
            }
        }
    }
    // A lower bound, so added presets do not break the test while an empty or shortened catalogue
    // does.
    EXPECT_GE(applied, 34);

    const PresetLayout moving = catalogue.animatedPack()->chapters.at(0).presets.at(0);
    // A result of 0 means that no macro was recorded.
    EXPECT_EQ(test::runTask(session->recordPreset(moving, 10, {})), 0);
    EXPECT_EQ(test::germanOf(session->errorMessage()),
              QStringLiteral("Ein Simulator kann keine Macros aufzeichnen — das geht nur am echten Mischer."));

    // The session ends while texts and the catalogue still exist, and the event loop then runs
    // briefly to finish queued work.
    session.reset();
    test::spinFor(std::chrono::milliseconds(30));
}

} // namespace
} // namespace velvorn
