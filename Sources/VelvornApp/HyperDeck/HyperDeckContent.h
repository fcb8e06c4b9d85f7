#pragma once

#include "HyperDeck/HyperDeckTab.h"

#include <QPointer>
#include <QWidget>

#include <functional>

class QLabel;
class QScrollArea;
class QVBoxLayout;

namespace velvorn {

class HyperDeckRecorders;
class HyperDeckSession;
class KitButton;
class Localization;
class MessageLine;

// The page content for one recorder: the page header, the session's error text, and
// while connected the remote-lock banner and the selected tab in a scroll area; in any
// other state only the hint to connect on the connections page.
class HyperDeckContent final : public QWidget {
    Q_OBJECT

public:
    // Makes the page header (title and tab strip) into the given parent.
    using Kopf = std::function<QWidget*(QWidget* parent)>;

    HyperDeckContent(HyperDeckSession& session, HyperDeckRecorders& recorders, const Localization& localization,
                     Kopf kopf, HyperDeckTab tab, QWidget* parent = nullptr);

    HyperDeckTab tab() const { return m_tab; }
    // Shows another tab; the tab's views are built afresh.
    void setTab(HyperDeckTab tab);

    MessageLine* errorLabel() const { return m_error; }
    // None while not connected.
    QWidget* banner() const { return m_banner; }
    KitButton* freigebenButton() const { return m_freigeben; }
    QLabel* notConnectedLabel() const { return m_notConnected; }
    QScrollArea* scrollArea() const { return m_scroll; }
    // The views of the shown tab, inside the scroll area; none while not connected.
    QWidget* tabBody() const { return m_tabBody; }

private:
    void refresh();
    // The words of the body in the current language.
    void showWords();
    void rebuildBody();
    void rebuildTab();
    QWidget* makeBanner(QWidget* parent);

    QPointer<HyperDeckSession> m_session;
    HyperDeckRecorders& m_recorders;
    const Localization& m_localization;
    HyperDeckTab m_tab;
    MessageLine* m_error;
    QVBoxLayout* m_bodyLayout;
    QWidget* m_body = nullptr;
    bool m_bodyConnected = false;
    QWidget* m_banner = nullptr;
    QLabel* m_bannerTitle = nullptr;
    QLabel* m_bannerDetail = nullptr;
    KitButton* m_freigeben = nullptr;
    QLabel* m_notConnected = nullptr;
    QScrollArea* m_scroll = nullptr;
    QWidget* m_tabBody = nullptr;
};

} // namespace velvorn
