#pragma once

#include "Videohub/VideohubTab.h"

#include <QWidget>

#include <functional>

class QDialog;
class QLabel;
class QScrollArea;
class QStackedWidget;
class QVBoxLayout;

namespace velvorn {

class Localization;
class MessageLine;
class RoutingPanel;
class SectionHeading;
class SimulatorBand;
class TabStripBase;
class VideohubLabelPanel;
class VideohubSession;

// Makes the sheet that transfers a simulated router's settings into a real one, as a
// dialog owned by `parent`; none when there is nothing to show.
using VideohubTransferSheet = std::function<QDialog*(VideohubSession& quelle, QWidget* parent)>;

// The router page for one router entry: heading, the tabs "Beschriftung" and "Routing",
// the simulator notice of a simulated router, the session's error text and, while
// connected, the label lists or the routing panel.
class VideohubContent final : public QWidget {
    Q_OBJECT

public:
    VideohubContent(VideohubSession& session, const Localization& localization, VideohubTransferSheet transferSheet,
                    QWidget* parent = nullptr);

    VideohubTab tab() const { return m_tab; }
    void setTab(VideohubTab tab);

    TabStripBase* tabStrip() const { return m_tabs; }
    // The notice while the entry is simulated, else none.
    SimulatorBand* simulatorNotice() const { return m_notice; }
    MessageLine* errorLine() const { return m_error; }
    QLabel* notConnectedText() const { return m_notConnected; }
    // Made when first shown; none before.
    VideohubLabelPanel* inputsPanel() const { return m_inputs; }
    VideohubLabelPanel* outputsPanel() const { return m_outputs; }
    RoutingPanel* routingPanel() const { return m_routing; }
    // What the body shows now: the label lists, the routing panel or the not-connected text.
    QWidget* currentBody() const;

private:
    void refresh();
    void retranslate();
    void rebuildTabs();
    void showNotice(bool simulated);
    // The notice's words in the page's language.
    void showNoticeWords();
    QScrollArea* makeScrollArea(QWidget* content);

    VideohubSession& m_session;
    const Localization& m_localization;
    VideohubTransferSheet m_transferSheet;
    VideohubTab m_tab = VideohubTab::beschriftung;
    QVBoxLayout* m_column;
    SectionHeading* m_heading = nullptr;
    TabStripBase* m_tabs = nullptr;
    SimulatorBand* m_notice = nullptr;
    MessageLine* m_error;
    QStackedWidget* m_body;
    QLabel* m_notConnected;
    QScrollArea* m_labelsArea = nullptr;
    QScrollArea* m_routingArea = nullptr;
    VideohubLabelPanel* m_inputs = nullptr;
    VideohubLabelPanel* m_outputs = nullptr;
    RoutingPanel* m_routing = nullptr;
};

// The router page's content for `session`, as the router page's container asks for it.
// `transferSheet` opens the transfer sheet from the simulator notice (may be empty).
QWidget* makeVideohubPage(VideohubSession& session, const Localization& localization,
                          VideohubTransferSheet transferSheet, QWidget* parent = nullptr);

} // namespace velvorn
