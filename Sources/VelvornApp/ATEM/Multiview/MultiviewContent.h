#pragma once

#include "Models/MultiviewLayout.h"
#include "Models/SwitcherInput.h"

#include <QPointer>
#include <QWidget>

#include <cstdint>
#include <functional>
#include <optional>
#include <utility>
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
// selected multiview. It keeps no state of its own and shows the session's state in the
// parts it has, whenever something it shows changed: a part is made anew only when what it
// offers changes (another notice, tabs for other multiviews, sections the switcher lacks).
// A change of language only changes its words.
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
    // Shows the session's state, in place where the parts shown can show it.
    void refresh();
    // The German notice to show instead of the controls, or none.
    std::optional<QString> wantedNotice() const;
    void replaceBody(const std::function<QWidget*()>& make);
    QWidget* makeNotice(const QString& german);
    QWidget* makeMultiviewBody(const MultiviewLayout& layout);
    // Tabs for the listed multiviews, when there are two or more, and the controls, made anew
    // only when the shown ones cannot show `layout`.
    void showTabs();
    void showControls(const MultiviewLayout& layout);
    QWidget* makeTabs();

    QPointer<ATEMSession> m_session;
    const Localization& m_texts;
    Shown m_shown;
    QVBoxLayout* m_column;
    QWidget* m_body = nullptr;
    QVBoxLayout* m_bodyColumn = nullptr; // the multiview body's, none while a notice stands
    QVBoxLayout* m_controlsColumn = nullptr;
    TabStripBase* m_tabs = nullptr;
    std::vector<std::pair<std::int64_t, QString>> m_tabItems; // what the tabs offer
    MultiviewGlobalControls* m_controls = nullptr;
    MultiviewScreen* m_screen = nullptr;
    QString m_noticeKey; // German, looked up when shown
};

} // namespace velvorn
