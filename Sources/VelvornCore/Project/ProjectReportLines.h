#pragma once

#include <QString>

#include <cstdint>

namespace velvorn {

// The lines of a restore report that are composed in German from fixed pieces and numbers
// and shown so in every language. Lines in the chosen language come from the session's
// text lookup instead. Switcher inputs are named by their own ids; multiviews, windows and
// router ports by index + 1.
namespace ProjectReportLines {

// What a problem line names: the port or the section a failed command was about.
QString switcherInput(std::int64_t inputId);                                   // "Eingang 5"
QString multiview(std::int64_t multiviewIndex);                                // "Multiview 1"
QString multiviewWindow(std::int64_t multiviewIndex, std::int64_t windowIndex); // "Multiview 1, Fenster 3"
QString routerInput(std::int64_t index);                                       // "Eingang 1"
QString routerOutput(std::int64_t index);                                      // "Ausgang 1"

// A failed command: what it was about, ": " and the device's or client's own text.
QString failure(const QString& subject, const QString& text);

// Switcher restore.
QString switcherInputMissing(std::int64_t inputId);
QString switcherInputRenamed(std::int64_t inputId, const QString& longName);
QString multiviewMissing(std::int64_t multiviewIndex);
QString multiviewStyleChanged(std::int64_t multiviewIndex);
QString multiviewWindowChanged(std::int64_t multiviewIndex, std::int64_t windowIndex);
QString streamingChanged();
QString recordingChanged();

// Router restore.
QString routerInputLabelled(std::int64_t index, const QString& label);
QString routerOutputLabelled(std::int64_t index, const QString& label);
QString routerOutputRouted(std::int64_t output, std::int64_t input);
QString routerOutputLockedByOther(std::int64_t output);

} // namespace ProjectReportLines

} // namespace velvorn
