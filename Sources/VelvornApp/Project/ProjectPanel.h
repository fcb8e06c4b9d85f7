#pragma once

#include "Project/ProjectApplyReport.h"
#include "Project/ProjectFiles.h"

#include <QWidget>

#include <optional>

namespace velvorn {

class Localization;

// The frame of one device panel on the project page: title row with a busy indicator while
// working, the not-connected notice, the panel's own controls, the last save or load
// message and the report of the last restore or reset. The title is German; every text
// follows a change of language in place.
class ProjectPanel final : public QWidget {
    Q_OBJECT

public:
    ProjectPanel(const QString& title, const QString& deviceName, bool isConnected, bool isWorking,
                 const std::optional<ProjectFiles::Notice>& message, const std::optional<ProjectApplyReport>& report,
                 QWidget* content, const Localization& texts, QWidget* parent = nullptr);
};

} // namespace velvorn
