#pragma once

#include "Videohub/VideohubModels.h"

#include <QString>
#include <QStringList>

#include <cstdint>

namespace velvorn {

class Localization;

// The lines of a restore or reset report that follow the chosen language: each German
// text or format is looked up first, then filled with its numbers. Router ports are
// numbered index + 1.
class ProjectReportTexts {
public:
    explicit ProjectReportTexts(const Localization& localization) : m_localization(localization) {}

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
