#pragma once

#include "Project/ProjectFileDialogs.h"

#include <QWidget>

#include <functional>
#include <memory>

class QVBoxLayout;

namespace velvorn {

class ATEMSession;
class Localization;
class VideohubSession;
template <typename Kind>
class DeviceProjectPanel;
struct ATEMProjectKind;
struct VideohubProjectKind;

// The project page: a panel for the chosen switcher and one for the chosen router, each
// saving, loading, playing back and resetting that device's settings. A change of language
// changes the words in place: a loaded file, a report and a message stay where they are.
class ProjectPage final : public QWidget {
    Q_OBJECT

public:
    // Each reader gives the session the page works on (the selected one, else the first),
    // or null when there is none of the kind.
    using ATEMReader = std::function<ATEMSession*()>;
    using VideohubReader = std::function<VideohubSession*()>;

    ProjectPage(const Localization& texts, ATEMReader activeATEM, VideohubReader activeVideohub,
                std::shared_ptr<ProjectFileDialogs> dialogs, QWidget* parent = nullptr);
    ~ProjectPage() override;

    DeviceProjectPanel<ATEMProjectKind>* switcherPanel() const { return m_switcher; }
    DeviceProjectPanel<VideohubProjectKind>* routerPanel() const { return m_router; }

public slots:
    // Reads the chosen devices again; each panel keeps its state.
    void refresh();

private:
    ATEMReader m_activeATEM;
    VideohubReader m_activeVideohub;
    std::shared_ptr<ProjectFileDialogs> m_dialogs;
    QVBoxLayout* m_layout = nullptr;
    DeviceProjectPanel<ATEMProjectKind>* m_switcher = nullptr;
    DeviceProjectPanel<VideohubProjectKind>* m_router = nullptr;
};

// The project page for the page factory. The integrator passes AppState's active switcher
// and router (activeATEM / activeVideohub) as readers and calls refresh() on the page when
// the selection or the device lists change; `dialogs` defaults to Qt's file dialogs.
QWidget* makeProjectPage(const Localization& texts, ProjectPage::ATEMReader activeATEM,
                         ProjectPage::VideohubReader activeVideohub, std::shared_ptr<ProjectFileDialogs> dialogs = nullptr);

} // namespace velvorn
