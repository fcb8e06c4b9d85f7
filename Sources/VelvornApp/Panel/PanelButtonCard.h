#pragma once

#include "Panel/PanelModels.h"
#include "Panel/PanelPortNames.h"
#include "UI/PanelBackground.h"

#include <memory>

namespace velvorn {

class LineLimitedLabel;
class Localization;
class MenuButton;
class PanelSession;
class RouteList;

// One button of the panel: its number, the kind menu, the port menu of the current level
// and the name of the port it selects. Raised while some level holds a port. Shows only
// what the panel reported; a menu choice sends one command.
class PanelButtonCard final : public PanelBackground {
    Q_OBJECT

public:
    PanelButtonCard(PanelSession& session, const Localization& localization, QWidget* parent = nullptr);

    // What the card stands for and shows now.
    void present(const PanelButton& button, PanelLevel level, std::shared_ptr<const PanelPortNames> portNames);

    const PanelButton& button() const { return m_button; }
    LineLimitedLabel* numberLabel() const { return m_number; }
    MenuButton* kindMenu() const { return m_kind; }
    LineLimitedLabel* kindFace() const { return m_kindFace; }
    MenuButton* portMenu() const { return m_port; }
    LineLimitedLabel* portFace() const { return m_portFace; }
    LineLimitedLabel* nameLine() const { return m_name; }

private:
    void fillKindMenu(RouteList& list);
    void fillPortMenu(RouteList& list);

    PanelSession& m_session;
    const Localization& m_localization;
    PanelButton m_button;
    PanelLevel m_level = PanelLevel::a;
    std::shared_ptr<const PanelPortNames> m_names; // shared by every card of the page
    LineLimitedLabel* m_number; // a number no panel has is cut with an ellipsis
    MenuButton* m_kind;
    LineLimitedLabel* m_kindFace; // cut with an ellipsis on a narrow card
    MenuButton* m_port;
    LineLimitedLabel* m_portFace;
    LineLimitedLabel* m_name;
};

} // namespace velvorn
