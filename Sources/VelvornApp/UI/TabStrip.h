#pragma once

#include "UI/Binding.h"
#include "UI/TabStripBase.h"

#include <QString>

#include <optional>
#include <vector>

namespace velvorn {

// The segmented row with which a page switches between its own views. The tab whose value
// equals the page's selection is highlighted (none when no value matches); pressing a tab
// writes its value, also when it is already active. The strip keeps no selection of its
// own; after changing the selection itself, the page calls refresh().
template <typename T>
class TabStrip final : public TabStripBase {
public:
    struct Item {
        T value;      // also the item's identity: the values of one strip are distinct
        QString title; // shown as given (callers look it up)
        std::optional<QString> badge;
    };

    TabStrip(std::vector<Item> items, Binding<T> selection, bool compact, QWidget* parent = nullptr)
        : TabStripBase(texts(items), compact, parent)
        , m_items(std::move(items))
        , m_selection(std::move(selection))
    {
        refresh();
    }

    const std::vector<Item>& items() const { return m_items; }

protected:
    bool isActiveAt(int index) const override { return m_items.at(std::size_t(index)).value == m_selection.get(); }
    void press(int index) override { m_selection.set(m_items.at(std::size_t(index)).value); }

private:
    static std::vector<TabText> texts(const std::vector<Item>& items)
    {
        std::vector<TabText> result;
        for (const Item& item : items)
            result.push_back({item.title, item.badge});
        return result;
    }

    std::vector<Item> m_items;
    Binding<T> m_selection;
};

} // namespace velvorn
