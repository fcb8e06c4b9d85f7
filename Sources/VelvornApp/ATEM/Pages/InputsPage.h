#pragma once

#include "ATEM/Pages/LinkedRouter.h"
#include "UI/TabStrip.h"

#include <QWidget>

#include <functional>
#include <optional>

class QLabel;
class QVBoxLayout;

namespace velvorn {

class ATEMSession;
class Localization;
class MessageLine;

enum class AnschlussTab { eingaenge, ausgaenge, routing };

// The page "Eingänge & Ausgänge" of one switcher: label rows of the inputs and of the aux
// outputs, and the aux routing with the router built into the switcher.
class InputsPage final : public QWidget {
    Q_OBJECT

public:
    // `lookup` may be none: then no router section is ever shown.
    InputsPage(ATEMSession& session, const Localization& localization, const LinkedRouterLookup* lookup,
               RoutingPanelMaker makePanel, QWidget* parent = nullptr);

    AnschlussTab tab() const { return m_tab; }
    void setTab(AnschlussTab tab);

    TabStrip<AnschlussTab>* tabStrip() const { return m_tabs; }
    MessageLine* errorLine() const { return m_error; }
    // What stands below the error line: the not-connected notice or the chosen tab.
    QWidget* body() const { return m_body; }

private:
    enum class BodyKind { notConnected, eingaenge, ausgaenge, routing };

    void build();
    void refresh();
    void showError();
    BodyKind wantedBody() const;

    ATEMSession& m_session;
    const Localization& m_localization;
    const LinkedRouterLookup* m_lookup;
    RoutingPanelMaker m_makePanel;
    AnschlussTab m_tab = AnschlussTab::eingaenge;
    QWidget* m_frame = nullptr;
    QVBoxLayout* m_frameColumn = nullptr;
    TabStrip<AnschlussTab>* m_tabs = nullptr;
    MessageLine* m_error = nullptr;
    QWidget* m_body = nullptr;
    std::optional<BodyKind> m_bodyKind;
    std::function<void()> m_refreshBody;
};

} // namespace velvorn
