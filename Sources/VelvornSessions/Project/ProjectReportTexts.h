#pragma once

#include "Project/ATEMProjectSection.h"
#include "Text/Message.h"
#include "Videohub/VideohubModels.h"

#include <QString>
#include <QStringList>

#include <cstdint>

namespace velvorn {

class Localization;

// The lines of a restore, reset or transfer report, in the chosen language: each German
// text or format is looked up first, then filled with its numbers. Switcher inputs are
// named by their own ids; multiviews, windows and router ports by index + 1.
class ProjectReportTexts {
public:
    explicit ProjectReportTexts(const Localization& localization) : m_localization(localization) {}

    // What a problem line names: the port or the section a failed command was about.
    QString switcherInput(std::int64_t inputId) const;                                   // "Eingang 5"
    QString multiview(std::int64_t multiviewIndex) const;                                // "Multiview 1"
    QString multiviewWindow(std::int64_t multiviewIndex, std::int64_t windowIndex) const; // "Multiview 1, Fenster 3"
    QString routerInput(std::int64_t index) const;                                       // "Eingang 1"
    QString routerOutput(std::int64_t index) const;                                      // "Ausgang 1"
    QString section(ATEMProjectSection section) const;                                   // "Streaming-Einstellungen"

    // A failed command: what it was about, ": " and the device's or client's own message in
    // the chosen language.
    QString failure(const QString& subject, const Message& message) const;
    // A failure without a subject, in the chosen language.
    QString failure(const Message& message) const;

    // Switcher restores.
    QString switcherInputMissing(std::int64_t inputId) const;
    QString switcherInputRenamed(std::int64_t inputId, const QString& longName) const;
    QString multiviewMissing(std::int64_t multiviewIndex) const;
    QString multiviewStyleChanged(std::int64_t multiviewIndex) const;

    // Router restores.
    QString routerInputLabelled(std::int64_t index, const QString& label) const;
    QString routerOutputLabelled(std::int64_t index, const QString& label) const;
    QString routerOutputRouted(std::int64_t output, std::int64_t input) const;

    // Restores.
    QString nothingTransferred() const;
    QString routerInputMissing(std::int64_t index) const;
    QString routerOutputMissing(std::int64_t index) const;
    QString lockChanged(std::int64_t output, VideohubLockState recorded) const;
    // A route whose output or input the target router lacks.
    QString routeBeyondDevice(std::int64_t output, std::int64_t input) const;

    // Resets.
    QString nothingChanged() const;
    QString switcherInputsReset(std::int64_t count) const;
    QString routerLabelsReset(std::int64_t count) const;
    QString routerOutputLockedByOther(std::int64_t output) const;
    QString routerOutputsRoutedOneToOne(std::int64_t count) const;

private:
    QString filled(const QString& format, const QStringList& arguments) const;

    const Localization& m_localization;
};

} // namespace velvorn
