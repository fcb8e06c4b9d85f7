#pragma once

#include "ATEM/Multiview/MultiviewChip.h"
#include "ATEM/Multiview/MultiviewOverlay.h"
#include "Models/MultiviewWindow.h"
#include "UI/PanelBackground.h"

#include <QPointer>

class QLabel;

namespace velvorn {

class ATEMSession;
class Localization;
class RouteList;
class SourceMenuButton;

// One window of the multiview picture: its source (a menu, or fixed text for the program
// and preview windows) and its label, audio-meter and safe-area controls. It shows the
// window as the session last read it; its commands change nothing here until the switcher
// reports the change and the card is shown the new state, in place.
class MultiviewWindowCard final : public PanelBackground {
    Q_OBJECT

public:
    MultiviewWindowCard(ATEMSession& session, MultiviewWindow window, bool isLarge, const Localization& texts,
                        QWidget* parent = nullptr);

    const MultiviewWindow& window() const { return m_window; }
    bool isLarge() const { return m_isLarge; }
    // Shows `window` instead, at the size of a large or small cell: the same card, source box,
    // chips and menus show the new state.
    void showWindow(MultiviewWindow window, bool isLarge);

    // The parts, for whoever needs to look at them; the source line is one of the first two
    // (the other is none).
    SourceMenuButton* sourceMenuButton() const;
    QLabel* fixedSourceLabel() const;
    MultiviewChip* labelChip() const { return m_labelChip; }
    MultiviewChip* audioMeterChip() const { return m_audioMeterChip; }
    MultiviewChip* safeAreaButton() const { return m_safeAreaButton; }

    // The two menus as they pop up, filled afresh; the card keeps one of each.
    RouteList* makeSourceMenu();
    RouteList* makeSafeAreaMenu();

private:
    // Tooltips, the safe-area chip and the source's name, in the current language.
    void retranslate();
    // The window's state on the source line and the chips.
    void showState();
    QWidget* makeSourceLine();
    QWidget* makeChipRow();
    MultiviewChip* makeOverlayChip(MultiviewChip::Look look, MultiviewOverlay overlay, QWidget* row);

    QPointer<ATEMSession> m_session;
    const Localization& m_texts;
    MultiviewWindow m_window;
    bool m_isLarge;
    // Both are made once; the one the window needs shows.
    SourceMenuButton* m_sourceButton = nullptr;
    QLabel* m_fixedSource = nullptr;
    MultiviewChip* m_labelChip = nullptr;
    MultiviewChip* m_audioMeterChip = nullptr;
    MultiviewChip* m_safeAreaButton = nullptr;
    RouteList* m_sourceMenu = nullptr;
    RouteList* m_safeAreaMenu = nullptr;
};

} // namespace velvorn
