/*
 * Builds the localization and device records that the report tests feed to a page, setting just
 * the fields a test cares about and leaving the others at their defaults.
 */
#pragma once

#include "Preferences/MemoryPreferencesStore.h"
#include "Report/ReportSources.h"
#include "Sprache/Localization.h"

#include <memory>

namespace velvorn::test {

// Each call gets its own in-memory store, so a language set in one test can't reach another.
inline Localization localizationIn(const char* language)
{
    return Localization(std::make_shared<MemoryPreferencesStore>(), {QString::fromLatin1(language)});
}

inline VideohubPortLabel portLabel(std::int64_t index, QString label) { return {index, std::move(label)}; }

inline ReportRouter connectedRouter(QString name, QString host = QStringLiteral("10.0.0.5"))
{
    ReportRouter router;
    router.displayName = std::move(name);
    router.host = std::move(host);
    router.connected = true;
    return router;
}

inline ReportSwitcher connectedSwitcher(QString name, QString host, std::vector<SwitcherInput> inputs = {})
{
    ReportSwitcher atem;
    atem.displayName = std::move(name);
    atem.host = std::move(host);
    atem.connected = true;
    atem.inputs = std::move(inputs);
    return atem;
}

// The values fill SwitcherInput by position, so their order must match its fields; swapping the
// two names would still compile.
inline SwitcherInput switcherInput(std::int64_t id, QString longName, QString shortName = QStringLiteral("S"),
                                   SwitcherPortType type = SwitcherPortType::external, bool signal = true)
{
    return {id, std::move(longName), std::move(shortName), type, signal};
}

inline ReportRecorder recorder(QString name, bool connected)
{
    ReportRecorder deck;
    deck.displayName = std::move(name);
    deck.connected = connected;
    return deck;
}

} // namespace velvorn::test
