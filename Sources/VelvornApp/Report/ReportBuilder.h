#pragma once

#include "Report/Report.h"
#include "Report/ReportSources.h"

#include <vector>

namespace velvorn {

class Localization;

// Fills the overview from what the devices already published: one inputs table per
// switcher, a label and a routing table per router, a button table per panel and one
// table for all recorders. Never waits and never fails; a device without data shows a
// note instead of being left out. Every fixed text goes through `texts`.
class ReportBuilder {
public:
    ReportBuilder() = delete;

    static Report build(const ReportSources& sources, const Localization& texts);
    // One line per table of build(), in the same order.
    static std::vector<ReportSummaryLine> summary(const ReportSources& sources, const Localization& texts);
    // Every run of blanks and line breaks becomes one blank; both ends trimmed.
    static QString oneLine(const QString& text);
};

} // namespace velvorn
