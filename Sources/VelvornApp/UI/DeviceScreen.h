#pragma once

#include <QUuid>
#include <QWidget>

#include <functional>
#include <optional>

class QVBoxLayout;

namespace velvorn {

class DeviceList;
class DeviceTabBar;

// The frame of every page that acts on one device: the device tabs, a band when the active
// device is a simulator, then the page content for the active device, or an empty state
// when the kind has no device. The active device is the selected one when it is listed,
// else the first. The content is built anew when the active device changes and kept while
// it stays, also through a change of language, when every part re-reads its own words.
// ATEMScreen, VideohubScreen, PanelScreen and HyperDeckScreen fill in the kinds.
class DeviceScreen : public QWidget {
    Q_OBJECT

public:
    // Builds the page content for the active device, by its id. Called only when the kind
    // has a device, so the content always has one to act on.
    using Content = std::function<QWidget*(const QUuid& session)>;

    std::optional<QUuid> activeId() const { return m_activeId; }
    DeviceTabBar* tabBar() const { return m_tabBar; }
    // The band, the content and the empty state currently shown, or none.
    QWidget* band() const { return m_band; }
    QWidget* content() const { return m_content; }
    QWidget* emptyState() const { return m_emptyState; }

protected:
    struct Kind {
        bool wraps = false;
        // The band for a simulated active device; none for kinds without one.
        std::function<QWidget*(const QUuid& session)> band;
        // The German text of the empty state, and of its add button when it has one.
        QString emptyText;
        std::optional<QString> addTitle;
        std::function<void()> add;
    };

    DeviceScreen(DeviceList& list, Kind kind, Content content, QWidget* parent);

private:
    void refresh();
    void showEmptyState();
    void showDevice(const QUuid& id, bool simulator);
    QWidget* makeEmptyState() const;
    // Puts `next` (may be none) into `slot`, replacing what was there.
    static void replace(QWidget* slot, QWidget*& current, QWidget* next);

    DeviceList& m_list;
    Kind m_kind;
    Content m_makeContent;
    QWidget* m_barArea;
    DeviceTabBar* m_tabBar;
    QWidget* m_bandSlot;
    QWidget* m_bodySlot;
    QWidget* m_band = nullptr;
    QWidget* m_content = nullptr;
    QWidget* m_emptyState = nullptr;
    std::optional<QUuid> m_activeId;
    bool m_activeIsSimulator = false;
    bool m_refreshing = false;
};

} // namespace velvorn
