#pragma once

#include "Models/MacroDescriptor.h"
#include "Models/MacroPlaybackState.h"

#include <QWidget>

#include <optional>
#include <vector>

class QLabel;
class QVBoxLayout;

namespace velvorn {

class ATEMSession;
class KitButton;
class Localization;
class RowList;
class StatusDot;

// The page "Macros" of one switcher: the playback bar with "Alle stoppen" and one row per
// macro with its play button. Records nothing.
class MacrosPage final : public QWidget {
    Q_OBJECT

public:
    MacrosPage(ATEMSession& session, const Localization& localization, QWidget* parent = nullptr);

    // None while the switcher is not connected.
    QLabel* playbackText() const { return m_playbackText; }
    StatusDot* playbackDot() const { return m_playbackDot; }
    KitButton* stopAllButton() const { return m_stopAll; }
    RowList* list() const { return m_list; }
    // The play button of the row of slot `index`, or none.
    KitButton* playButton(std::int64_t index) const;

private:
    struct Shown {
        bool connected = false;
        std::vector<MacroDescriptor> macros;
        MacroPlaybackState playback;
        friend bool operator==(const Shown&, const Shown&) = default;
    };

    void build();
    void refresh();
    // What the page shows below its heading: a part is made anew only when it changes.
    enum class Body { notConnected, noMacros, list };
    static Body bodyFor(const Shown& shown);
    void makeBody(Body body);
    // The playback bar and the rows show the state in place; a row is made or let go only
    // when the number of macros changes.
    void showPlayback();
    void showRows();
    QWidget* makeRow();

    ATEMSession& m_session;
    const Localization& m_localization;
    QWidget* m_frame = nullptr;
    QVBoxLayout* m_body = nullptr;
    QLabel* m_playbackText = nullptr;
    StatusDot* m_playbackDot = nullptr;
    KitButton* m_stopAll = nullptr;
    RowList* m_list = nullptr;
    std::optional<Shown> m_shown;
};

} // namespace velvorn
