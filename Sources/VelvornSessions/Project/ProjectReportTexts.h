#pragma once

#include "Project/ATEMProjectSection.h"
#include "Text/Message.h"
#include "Videohub/VideohubModels.h"

#include <QString>

#include <cstdint>

// The lines of a restore, reset or transfer report, as messages: they are worded in the
// window's language whenever they are shown. Switcher inputs are named by their own ids;
// multiviews, windows and router ports by index + 1.
namespace velvorn::ProjectReportTexts {

// What a problem line names: the port or the section a failed command was about.
Message switcherInput(std::int64_t inputId);                                   // "Eingang 5"
Message multiview(std::int64_t multiviewIndex);                                // "Multiview 1"
Message multiviewWindow(std::int64_t multiviewIndex, std::int64_t windowIndex); // "Multiview 1, Fenster 3"
Message routerInput(std::int64_t index);                                       // "Eingang 1"
Message routerOutput(std::int64_t index);                                      // "Ausgang 1"
Message section(ATEMProjectSection section);                                   // "Streaming-Einstellungen"

// A failed command: what it was about, ": " and the device's or client's own message.
Message failure(const Message& subject, const Message& message);

// Switcher restores.
Message switcherInputMissing(std::int64_t inputId);
Message switcherInputRenamed(std::int64_t inputId, const QString& longName);
Message multiviewMissing(std::int64_t multiviewIndex);
Message multiviewStyleChanged(std::int64_t multiviewIndex);

// Router restores.
Message routerInputLabelled(std::int64_t index, const QString& label);
Message routerOutputLabelled(std::int64_t index, const QString& label);
Message routerOutputRouted(std::int64_t output, std::int64_t input);

// Restores.
Message nothingTransferred();
Message routerInputMissing(std::int64_t index);
Message routerOutputMissing(std::int64_t index);
Message lockChanged(std::int64_t output, VideohubLockState recorded);
// A route whose output or input the target router lacks.
Message routeBeyondDevice(std::int64_t output, std::int64_t input);

// Resets.
Message nothingChanged();
Message switcherInputsReset(std::int64_t count);
Message routerLabelsReset(std::int64_t count);
Message routerOutputLockedByOther(std::int64_t output);
Message routerOutputsRoutedOneToOne(std::int64_t count);

} // namespace velvorn::ProjectReportTexts
