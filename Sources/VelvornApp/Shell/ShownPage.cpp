#include "Shell/ShownPage.h"

#include "Shell/ContentView.h"
#include "Shell/PageMemory.h"
#include "UI/LazyRowList.h"
#include "UI/TabButton.h"
#include "UI/TabStripBase.h"

#include <QAbstractScrollArea>
#include <QAbstractSpinBox>
#include <QComboBox>
#include <QLineEdit>
#include <QScrollBar>
#include <QTimer>

#include <algorithm>
#include <typeinfo>

namespace velvorn {

namespace {

// How long a scrolling part waits for its content to grow tall enough for the position it
// had: a new page lays itself out within a few turns of the event loop.
constexpr int mostWaitForRoomMs = 2000;

// Hidden on purpose, as a tab's body that is not shown or a part that waits for its deletion
// is; a widget just made is hidden only until its parent shows it.
bool hiddenOnPurpose(const QWidget& widget)
{
    return widget.isHidden() && widget.testAttribute(Qt::WA_WState_ExplicitShowHide);
}

bool standsIn(const QWidget& widget, const QWidget& root)
{
    for (const QWidget* w = &widget; w && w != &root; w = w->parentWidget()) {
        if (hiddenOnPurpose(*w))
            return false;
    }
    return true;
}

// The standing child widgets of `parent` of class `kind`, in the order they were made.
std::vector<QWidget*> standingChildren(const QWidget& parent, const QByteArray& kind)
{
    std::vector<QWidget*> children;
    for (QObject* child : parent.children()) {
        auto* widget = qobject_cast<QWidget*>(child);
        if (widget && !widget->isWindow() && !hiddenOnPurpose(*widget) && widget->metaObject()->className() == kind)
            children.push_back(widget);
    }
    return children;
}

std::vector<TabStripBase*> shownStrips(const QWidget& page)
{
    std::vector<TabStripBase*> strips;
    for (TabStripBase* strip : page.findChildren<TabStripBase*>()) {
        if (standsIn(*strip, page))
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

// A field the user types into; the editors inside spin boxes and combo boxes hand their
// text on by themselves.
QLineEdit* typingField(QWidget* widget)
{
    auto* field = qobject_cast<QLineEdit*>(widget);
    if (!field || field->isReadOnly())
        return nullptr;
    QWidget* holder = field->parentWidget();
    if (qobject_cast<QAbstractSpinBox*>(holder) || qobject_cast<QComboBox*>(holder))
        return nullptr;
    return field;
}

// Sets `bar` to `value`, or as soon as its range allows it, unless the user scrolls first.
void scrollWhenRoom(QScrollBar& bar, int value)
{
    bar.setValue(value);
    if (bar.value() == value)
        return;
    auto* waiting = new QObject(&bar);
    const auto stop = [&bar, waiting] {
        QObject::disconnect(&bar, nullptr, waiting, nullptr);
        waiting->deleteLater();
    };
    QObject::connect(&bar, &QAbstractSlider::rangeChanged, waiting, [&bar, value, stop](int, int maximum) {
        if (maximum < value)
            return;
        bar.setValue(value);
        stop();
    });
    QObject::connect(&bar, &QAbstractSlider::actionTriggered, waiting, stop);
    QTimer::singleShot(mostWaitForRoomMs, waiting, stop);
}

} // namespace

std::optional<ShownPage::Place> ShownPage::placeOf(const QWidget& widget, const QWidget& root)
{
    if (!root.isAncestorOf(&widget) || !standsIn(widget, root))
        return std::nullopt;
    Place place;
    for (const QWidget* w = &widget; w != &root; w = w->parentWidget()) {
        const QByteArray kind = w->metaObject()->className();
        // A row of a lazy list by its position: the rows are made in the order they come
        // into view, which another scroll position changes.
        if (const auto* list = qobject_cast<const LazyRowList*>(w->parentWidget())) {
            const auto& rows = list->madeRows();
            const auto row = std::find_if(rows.begin(), rows.end(), [w](const auto& made) { return made.second == w; });
            if (row != rows.end()) {
                place.push_back({kind, row->first});
                continue;
            }
        }
        const std::vector<QWidget*> alike = standingChildren(*w->parentWidget(), kind);
        const auto found = std::find(alike.begin(), alike.end(), w);
        place.push_back({kind, int(found - alike.begin())});
    }
    std::reverse(place.begin(), place.end());
    return place;
}

QWidget* ShownPage::widgetAt(const Place& place, const QWidget& root)
{
    const QWidget* at = &root;
    for (const Step& step : place) {
        if (auto* list = qobject_cast<LazyRowList*>(const_cast<QWidget*>(at))) {
            QWidget* row = step.index >= 0 && step.index < list->rowCount() ? list->row(step.index) : nullptr;
            if (!row || row->metaObject()->className() != step.kind)
                return nullptr;
            at = row;
            continue;
        }
        const std::vector<QWidget*> alike = standingChildren(*at, step.kind);
        if (step.index < 0 || std::size_t(step.index) >= alike.size())
            return nullptr;
        at = alike[std::size_t(step.index)];
    }
    return at == &root ? nullptr : const_cast<QWidget*>(at);
}

ShownPage ShownPage::of(const ContentView& content)
{
    ShownPage shown;
    shown.section = content.selection();
    if (const QWidget* page = content.page()) {
        if (const auto* holder = dynamic_cast<const PageMemory*>(page))
            shown.memory = holder->memory();
        for (const TabStripBase* strip : shownStrips(*page)) {
            if (const std::optional<int> active = strip->activeIndex())
                shown.tabs.push_back({std::type_index(typeid(*strip)), *active});
        }
    }
    for (const QAbstractScrollArea* area : content.findChildren<QAbstractScrollArea*>()) {
        const int horizontal = area->horizontalScrollBar()->value();
        const int vertical = area->verticalScrollBar()->value();
        if (horizontal == 0 && vertical == 0)
            continue;
        if (std::optional<Place> place = placeOf(*area, content))
            shown.scrolled.push_back({std::move(*place), horizontal, vertical});
    }
    for (QLineEdit* field : content.findChildren<QLineEdit*>()) {
        if (!typingField(field) || !field->isModified())
            continue;
        if (std::optional<Place> place = placeOf(*field, content))
            shown.typed.push_back({std::move(*place), field->text(), field->cursorPosition()});
    }
    if (const QWidget* focused = content.window()->focusWidget())
        shown.focus = placeOf(*focused, content);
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

void ShownPage::takeOverChoices(ContentView& content) const
{
    if (QWidget* page = content.page()) {
        if (auto* holder = dynamic_cast<PageMemory*>(page); holder && memory.has_value())
            holder->takeOverMemory(memory);
        chooseTabs(*page);
    }
    // Put back as typed, not handed on: the field hands it on when the user is done with it.
    for (const Typed& entry : typed) {
        QLineEdit* field = typingField(widgetAt(entry.field, content));
        if (!field)
            continue;
        field->setText(entry.text);
        field->setModified(true);
        field->setCursorPosition(entry.cursor);
    }
}

void ShownPage::takeOverPlaces(ContentView& content) const
{
    // The focus first: whatever brings a focused control into view finds it where it was.
    if (QWidget* focused = focus ? widgetAt(*focus, content) : nullptr) {
        if (focused->isEnabled() && focused->focusPolicy() != Qt::NoFocus)
            focused->setFocus(Qt::OtherFocusReason);
    }
    for (const Scrolled& entry : scrolled) {
        auto* area = qobject_cast<QAbstractScrollArea*>(widgetAt(entry.area, content));
        if (!area)
            continue;
        scrollWhenRoom(*area->horizontalScrollBar(), entry.horizontal);
        scrollWhenRoom(*area->verticalScrollBar(), entry.vertical);
    }
}

} // namespace velvorn
