#pragma once

#include "Shell/AppSection.h"

#include <typeindex>
#include <vector>

class QWidget;

namespace velvorn {

class ContentView;

// What the window's content shows: the page and the tabs chosen on it. Content built anew
// in another language takes it over, so a change of language leaves the user where they
// were. The device chosen on a page lives in the application state and stays by itself.
struct ShownPage {
    // A tab strip's choice. Strips are told apart by the kind of value they choose between
    // (no page holds two strips of one kind), never by their titles, which change with the
    // language.
    struct Tab {
        std::type_index strip;
        int index;
    };

    AppSection section = AppSection::connection;
    std::vector<Tab> tabs;

    // The page `content` shows, with the choice of every tab strip on it that shows.
    static ShownPage of(const ContentView& content);
    // Chooses in `page` the tabs the shown page had, as a press on them would. Choosing a tab
    // may bring up strips inside it; they are chosen in turn.
    void chooseTabs(QWidget& page) const;
};

} // namespace velvorn
