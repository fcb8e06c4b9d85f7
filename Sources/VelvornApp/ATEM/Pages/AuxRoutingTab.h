#pragma once

#include "ATEM/Pages/LinkedRouter.h"
#include "ATEM/Pages/SwitcherPageTexts.h"
#include "Models/SwitcherAuxOutput.h"
#include "UI/PanelBackground.h"

#include <QPointer>
#include <QWidget>

#include <cstdint>
#include <functional>
#include <vector>

class QComboBox;
class QLabel;

namespace velvorn {

class ATEMSession;
class Localization;
class RowList;

// One aux output with its source picker. Choosing the source already routed sends nothing;
// the picker keeps showing the switcher's source until the session has read the new one.
class AuxRoutingRow final : public PanelBackground {
    Q_OBJECT

public:
    AuxRoutingRow(std::int64_t auxId, std::function<void(std::int64_t auxId, std::int64_t inputId)> choose,
                  QWidget* parent = nullptr);

    void show(const SwitcherAuxOutput& aux, const std::vector<SwitcherInput>& inputs, const Localization& localization);

    std::int64_t auxId() const { return m_aux.id; }
    QComboBox* picker() const { return m_picker; }
    QLabel* nameLabel() const { return m_name; }
    const std::vector<SwitcherPageTexts::AuxSourceChoice>& choices() const { return m_choices; }

private:
    void showSource();
    void chosen(int index);

    SwitcherAuxOutput m_aux;
    std::function<void(std::int64_t, std::int64_t)> m_choose;
    QLabel* m_name;
    QComboBox* m_picker;
    std::vector<SwitcherPageTexts::AuxSourceChoice> m_choices;
};

// The routing panel of the router built into the switcher, under "Kreuzschiene": shown
// only while that router is connected and has reported output labels, never for a
// simulated switcher; otherwise nothing at all.
class RouterSection final : public QWidget {
    Q_OBJECT

public:
    RouterSection(ATEMSession& session, const LinkedRouterLookup* lookup, RoutingPanelMaker makePanel,
                  const Localization& localization, QWidget* parent = nullptr);

    // Looks the router up again.
    void refresh();
    // The embedded panel, or none.
    QWidget* routingPanel() const { return m_panel; }

private:
    void follow(VideohubSession* router);
    void showOrHide();
    void dropPanel();

    ATEMSession& m_session;
    QPointer<const LinkedRouterLookup> m_lookup;
    RoutingPanelMaker m_makePanel;
    const Localization& m_localization;
    QPointer<VideohubSession> m_router;
    QMetaObject::Connection m_routerChanged;
    QMetaObject::Connection m_routerGone;
    QWidget* m_panel = nullptr;
};

// The tab "Routing": the aux outputs with their source pickers, then the router section.
class AuxRoutingTab final : public QWidget {
    Q_OBJECT

public:
    AuxRoutingTab(ATEMSession& session, const Localization& localization, const LinkedRouterLookup* lookup,
                  RoutingPanelMaker makePanel, QWidget* parent = nullptr);

    void refresh();

    std::vector<AuxRoutingRow*> rows() const;
    RouterSection* routerSection() const { return m_router; }
    QWidget* header() const { return m_header; }
    QWidget* emptyText() const { return m_empty; }

private:
    ATEMSession& m_session;
    const Localization& m_localization;
    QWidget* m_header;
    QWidget* m_empty;
    RowList* m_list;
    RouterSection* m_router;
    std::vector<std::int64_t> m_ids;
    bool m_built = false;
};

} // namespace velvorn
