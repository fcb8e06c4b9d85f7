#include "Shell/ShownPage.h"

#include "Shell/ContentView.h"
#include "UI/TabButton.h"
#include "UI/TabStripBase.h"

#include <typeinfo>

namespace velvorn {

namespace {

std::vector<TabStripBase*> shownStrips(const QWidget& page)
{
    std::vector<TabStripBase*> strips;
    for (TabStripBase* strip : page.findChildren<TabStripBase*>()) {
        if (strip->isVisibleTo(&page))
            strips.push_back(strip);
    }
    return strips;
}

TabStripBase* shownStrip(const QWidget& page, std::type_index kind)
{
    for (TabStripBase* strip : shownStrips(page)) {
        if (std::type_index(typeid(*strip)) == kind)
            return strip;
    }
    return nullptr;
}

} // namespace

ShownPage ShownPage::of(const ContentView& content)
{
    ShownPage shown;
    shown.section = content.selection();
    if (const QWidget* page = content.page()) {
        for (const TabStripBase* strip : shownStrips(*page)) {
            if (const std::optional<int> active = strip->activeIndex())
                shown.tabs.push_back({std::type_index(typeid(*strip)), *active});
        }
    }
    return shown;
}

void ShownPage::chooseTabs(QWidget& page) const
{
    // A strip may stand inside a tab of another one: each round chooses what shows by then,
    // and a round that chooses nothing ends it.
    for (std::size_t round = 0; round <= tabs.size(); ++round) {
        bool chose = false;
        for (const Tab& tab : tabs) {
            TabStripBase* strip = shownStrip(page, tab.strip);
            if (!strip || tab.index >= strip->count() || strip->activeIndex() == tab.index)
                continue;
            strip->tab(tab.index)->click();
            chose = true;
        }
        if (!chose)
            return;
    }
}

} // namespace velvorn
