#pragma once

#include "Shell/AppSection.h"

#include <QByteArray>
#include <QString>

#include <any>
#include <optional>
#include <typeindex>
#include <vector>

class QWidget;

namespace velvorn {

class ContentView;

// What the window's content shows and where the user is in it: the page, the tabs chosen
// on it, how far every scrolling part is scrolled, the focused control and the texts typed
// into fields. Content built anew in another language takes it over, so that a change of
// language changes words only. The device chosen on a page lives in the application state
// and stays by itself.
struct ShownPage {
    // A tab strip's choice. Strips are told apart by the kind of value they choose between
    // (no page holds two strips of one kind), never by their titles, which change with the
    // language.
    struct Tab {
        std::type_index strip;
        int index;
    };

    // A widget's place in the content: the way down to it, each step the class of a widget
    // and its index among its siblings of that class that stand (are not hidden on purpose),
    // or for a row of a lazy list its position there. The same content built in another
    // language has the same places.
    struct Step {
        QByteArray kind;
        int index;
    };
    using Place = std::vector<Step>;

    struct Scrolled {
        Place area;
        int horizontal;
        int vertical;
    };

    // A text the user typed into a field and did not yet hand on.
    struct Typed {
        Place field;
        QString text;
        int cursor;
    };

    AppSection section = AppSection::connection;
    std::vector<Tab> tabs;
    std::vector<Scrolled> scrolled;
    std::vector<Typed> typed;
    std::optional<Place> focus;
    // What the page itself holds of the user's work (see PageMemory).
    std::any memory;

    // What `content` shows. Taken before its pages react to the change of language: a page
    // that builds itself anew loses what the user chose on it.
    static ShownPage of(const ContentView& content);

    // Chooses in `page` the tabs the shown page had, as a press on them would. Choosing a tab
    // may bring up strips inside it; they are chosen in turn.
    void chooseTabs(QWidget& page) const;
    // The page's memory, the tabs, and the typed texts into their fields: before the new
    // content shows.
    void takeOverChoices(ContentView& content) const;
    // The scroll positions and the focus: once the new content shows. A scrolling part whose
    // content is not yet tall enough follows as soon as it is, unless the user scrolls first.
    void takeOverPlaces(ContentView& content) const;

    // The place of `widget` in `root`; none where it or a widget above it is hidden.
    static std::optional<Place> placeOf(const QWidget& widget, const QWidget& root);
    // The widget standing at `place` in `root`, or none; a lazy list makes the row asked for.
    static QWidget* widgetAt(const Place& place, const QWidget& root);
};

} // namespace velvorn
