#pragma once

#include "UI/Binding.h"

#include <QColor>
#include <QString>
#include <QUuid>
#include <QWidget>

#include <optional>
#include <vector>

class QLayout;

namespace velvorn {

class FlowRow;
class StatusDot;
class TabButton;

// The device tabs above a device page: one tab per device of the kind, a status dot and
// the device's name (shown literally, on one line). Pressing a tab writes its id to the
// selection, also when it is already active.
class DeviceTabBar final : public QWidget {
    Q_OBJECT

public:
    struct Item {
        QUuid id;
        QString name;
        QColor stateColor;
    };

    // The tab to highlight: the selected id when an item has it, else the first item's.
    // Used for drawing only; it is never written back, so a selection that is none stays
    // none until a tab is pressed.
    static std::optional<QUuid> effectiveSelection(const std::vector<Item>& items,
                                                   const std::optional<QUuid>& selection);

    // `wraps` false: one row at its ideal size that never shrinks or wraps; true: the tabs
    // break onto further rows when the width runs out.
    DeviceTabBar(Binding<std::optional<QUuid>> selection, bool wraps, QWidget* parent = nullptr);

    // Updates the tabs in place, so a tab can be pressed while the bar follows the change.
    void setItems(std::vector<Item> items);
    const std::vector<Item>& items() const { return m_items; }

    std::optional<QUuid> effectiveSelection() const;
    int count() const { return int(m_tabs.size()); }
    TabButton* tab(int index) const { return m_tabs.at(std::size_t(index)); }

    // Re-reads the selection and moves the highlight.
    void refresh();

    bool hasHeightForWidth() const override;
    int heightForWidth(int width) const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    // The part of the bar that its tabs cover: the panel look is drawn there.
    QRect occupiedRect() const;

    Binding<std::optional<QUuid>> m_selection;
    bool m_wraps;
    QLayout* m_layout;
    FlowRow* m_flow = nullptr;
    std::vector<Item> m_items;
    std::vector<TabButton*> m_tabs;
    std::vector<StatusDot*> m_dots; // the dot of each tab
};

} // namespace velvorn
