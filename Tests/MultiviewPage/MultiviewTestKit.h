#pragma once

#include "ATEM/ATEMSession.h"
#include "FakeSwitcherClient.h"
#include "Preferences/MemoryPreferencesStore.h"
#include "Sprache/Localization.h"
#include "Support/AsyncTest.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <ostream>
#include <vector>

inline void PrintTo(const QString& text, std::ostream* out)
{
    *out << '"' << text.toStdString() << '"';
}

namespace velvorn::test {

// A window numbered `index` that offers all three overlays and shows none.
MultiviewWindow plainWindow(std::int64_t index, std::int64_t inputId = 1);
// A multiview with windows numbered 0 to count - 1, every capability on.
MultiviewLayout multiviewWith(std::int64_t multiviewIndex, int count, MultiviewLayoutStyle style = MultiviewLayoutStyle::quadrant);

// One recorded overlay call.
struct OverlayCall {
    std::int64_t multiview;
    std::int64_t window;
    bool showSafeArea;
    bool showAudioMeter;
    bool showLabel;
    friend bool operator==(const OverlayCall&, const OverlayCall&) = default;
};
void PrintTo(const OverlayCall& call, std::ostream* out);

// A real switcher's session over a fake client whose script the test fills before connecting.
class MultiviewSessionTest : public ::testing::Test {
protected:
    void TearDown() override;

    // Creates the session, connects it and waits until the multiviews are read.
    ATEMSession& connectedSession();
    // The overlay calls so far.
    std::vector<OverlayCall> overlayCalls() const;
    std::size_t callCount(const QString& member) const { return fake->callsTo(member).size(); }

    std::shared_ptr<FakeSwitcherClient> fake = std::make_shared<FakeSwitcherClient>();
    Localization texts{std::make_shared<MemoryPreferencesStore>(), QStringList{QStringLiteral("de")}};
    std::unique_ptr<ATEMSession> session;
};

} // namespace velvorn::test
