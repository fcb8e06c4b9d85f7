#pragma once

#include <QString>

#include <array>
#include <optional>

namespace velvorn {

// The pages of the sidebar. The raw value is the page's German title and its identity;
// it never changes with the language (the sidebar looks it up for display).
enum class AppSection {
    connection,
    inputs,
    macros,
    multiview,
    supersource,
    tally,
    streamingRecording,
    videohub,
    hyperdeck,
    panel,
    report,
    project,
    streamingBridge,
};

inline constexpr std::array<AppSection, 13> allAppSections {
    AppSection::connection, AppSection::inputs,    AppSection::macros,          AppSection::multiview,
    AppSection::supersource, AppSection::tally,    AppSection::streamingRecording, AppSection::videohub,
    AppSection::hyperdeck,  AppSection::panel,     AppSection::report,          AppSection::project,
    AppSection::streamingBridge,
};

QString rawValue(AppSection section);
inline QString id(AppSection section) { return rawValue(section); }

// The name of the page's symbol in the application's symbol set.
QString symbolName(AppSection section);

// Exactly one of the thirteen raw values (same characters and case, untrimmed).
std::optional<AppSection> appSectionFromRawValue(const QString& rawValue);

} // namespace velvorn
