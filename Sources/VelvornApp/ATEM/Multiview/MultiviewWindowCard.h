#pragma once

#include "Models/MultiviewWindow.h"
#include "UI/PanelBackground.h"

#include <QPointer>

class QLabel;

namespace velvorn {

class ATEMSession;
class Localization;
class MultiviewChip;
class RouteList;
class SourceMenuButton;

// One window of the multiview picture: its source (a menu, or fixed text for the program
// and preview windows) and its label, audio-meter and safe-area controls. It shows the
// window as the session last read it; its commands change nothing here until the switcher
// reports the change and the page is rebuilt.
class MultiviewWindowCard final : public PanelBackground {
    Q_OBJECT

public:
    MultiviewWindowCard(ATEMSession& session, MultiviewWindow window, bool isLarge, const Localization& texts,
                        QWidget* parent = nullptr);

    const MultiviewWindow& window() const { return m_window; }
    bool isLarge() const { return m_isLarge; }

    // The parts, for whoever needs to look at them; the source line is one of the first two.
    SourceMenuButton* sourceMenuButton() const { return m_sourceButton; }
    QLabel* fixedSourceLabel() const { return m_fixedSource; }
    MultiviewChip* labelChip() const { return m_labelChip; }
    MultiviewChip* audioMeterChip() const { return m_audioMeterChip; }
    MultiviewChip* safeAreaButton() const { return m_safeAreaButton; }

    // The two menus as they pop up, filled afresh; the card keeps one of each.
    RouteList* makeSourceMenu();
    RouteList* makeSafeAreaMenu();

private:
    // Tooltips, the safe-area chip and a source without a name, in the current language.
    void retranslate();
    // An open list follows the switcher while the card stands.
    void followOpenMenus();
    QWidget* makeSourceLine(const Localization& texts);
    QWidget* makeChipRow(const Localization& texts);

    QPointer<ATEMSession> m_session;
    const Localization& m_texts;
    MultiviewWindow m_window;
    bool m_isLarge;
    SourceMenuButton* m_sourceButton = nullptr;
    QLabel* m_fixedSource = nullptr;
    MultiviewChip* m_labelChip = nullptr;
    MultiviewChip* m_audioMeterChip = nullptr;
    MultiviewChip* m_safeAreaButton = nullptr;
    RouteList* m_sourceMenu = nullptr;
    RouteList* m_safeAreaMenu = nullptr;
};

} // namespace velvorn
