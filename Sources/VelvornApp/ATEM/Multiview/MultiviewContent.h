#pragma once

#include "Models/MultiviewLayout.h"
#include "Models/SwitcherInput.h"

#include <QPointer>
#include <QWidget>

#include <cstdint>
#include <vector>

class QVBoxLayout;

namespace velvorn {

class ATEMSession;
class Localization;
class MultiviewGlobalControls;
class MultiviewScreen;
class TabStripBase;

// The multiview page of one switcher: heading, then either a notice (not connected, no
// multiview) or the multiview tabs, the global controls and the window picture of the
// selected multiview. It keeps no state of its own and is rebuilt from the session's state
// whenever something it shows changed; a change of language only changes its words.
class MultiviewContent final : public QWidget {
    Q_OBJECT

public:
    MultiviewContent(ATEMSession& session, const Localization& texts, QWidget* parent = nullptr);

    // What is shown now; the parts are none while a notice stands instead.
    TabStripBase* tabs() const { return m_tabs; }
    MultiviewGlobalControls* controls() const { return m_controls; }
    MultiviewScreen* screen() const { return m_screen; }
    // The notice shown instead of the controls, or empty.
    QString notice() const;

private:
    // The session's state as far as the page shows it.
    struct Shown {
        bool connected = false;
        std::vector<MultiviewLayout> multiviews;
        std::int64_t selectedIndex = 0;
        std::vector<SwitcherInput> inputs;

        friend bool operator==(const Shown&, const Shown&) = default;
    };

    Shown readSession() const;
    void sessionChanged();
    void rebuild();
    QWidget* makeBody();
    QWidget* makeNotice(const QString& german);
    QWidget* makeTabs();

    QPointer<ATEMSession> m_session;
    const Localization& m_texts;
    Shown m_shown;
    QVBoxLayout* m_column;
    QWidget* m_body = nullptr;
    TabStripBase* m_tabs = nullptr;
    MultiviewGlobalControls* m_controls = nullptr;
    MultiviewScreen* m_screen = nullptr;
    QString m_noticeKey; // German, looked up when shown
};

} // namespace velvorn
