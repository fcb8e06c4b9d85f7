#pragma once

#include "HyperDeck/HyperDeckTab.h"

#include <QPointer>
#include <QWidget>

#include <vector>

namespace velvorn {

class HyperDeckAlleGeraete;
class HyperDeckContent;
class HyperDeckRecorders;
class HyperDeckScreen;
class Localization;
class TabStripBase;

// The recorder page: a header with the three tabs; the control and slot tabs show one
// recorder at a time under the device tabs, the all-devices tab all recorders without
// them. The selected tab is the page's own and stays when another recorder is chosen.
class HyperDeckView final : public QWidget {
    Q_OBJECT

public:
    HyperDeckView(HyperDeckRecorders& recorders, const Localization& localization, QWidget* parent = nullptr);

    HyperDeckTab tab() const { return m_tab; }
    void setTab(HyperDeckTab tab);

    // What is shown: the device-tab container, or the all-devices view; the other is none.
    HyperDeckScreen* screen() const { return m_screen; }
    HyperDeckAlleGeraete* alleGeraete() const { return m_alleGeraete; }
    // The content of the active recorder, when one is shown.
    HyperDeckContent* content() const;

private:
    void rebuild();
    QWidget* makeKopf(QWidget* parent);
    QWidget* makeContent(const QUuid& id);

    HyperDeckRecorders& m_recorders;
    const Localization& m_localization;
    HyperDeckTab m_tab = HyperDeckTab::steuerung;
    QWidget* m_body = nullptr;
    HyperDeckScreen* m_screen = nullptr;
    HyperDeckAlleGeraete* m_alleGeraete = nullptr;
    std::vector<QPointer<TabStripBase>> m_strips;
};

// The recorder page over the application state's recorders.
QWidget* makeHyperDeckPage(HyperDeckRecorders& recorders, const Localization& localization, QWidget* parent = nullptr);

} // namespace velvorn
