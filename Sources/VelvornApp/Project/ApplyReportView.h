#pragma once

#include "Project/ProjectApplyReport.h"

#include <QWidget>

#include <optional>

namespace velvorn {

class Localization;

// The short summary of a restore or reset: the changed lines counted and the first twelve
// listed, the first six skipped lines, and every problem line.
class ApplyReportView final : public QWidget {
    Q_OBJECT

public:
    // The texts the view shows, in order; absent parts are not shown.
    struct Texts {
        std::optional<QString> changedHeading;
        std::optional<QString> changedLines;
        std::optional<QString> nothingToChange;
        std::optional<QString> skipped;
        std::vector<QString> problems;
    };
    static Texts texts(const ProjectApplyReport& report, const Localization& localization);

    ApplyReportView(const ProjectApplyReport& report, const Localization& localization, QWidget* parent = nullptr);
};

} // namespace velvorn
