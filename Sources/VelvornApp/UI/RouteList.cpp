#include "UI/RouteList.h"

#include "UI/MenuText.h"
#include "UI/PopupPlacement.h"

#include <QActionGroup>

namespace velvorn {

RouteList::RouteList(QWidget* anchor)
    : QMenu(anchor)
    , m_entries(new QActionGroup(this))
{
    // One choice: the style draws a tick beside the chosen entry and nothing beside the rest.
    m_entries->setExclusionPolicy(QActionGroup::ExclusionPolicy::ExclusiveOptional);
    keepInsideWindow(*this);
    connect(this, &QMenu::aboutToShow, this, [this] { m_markMoved = false; });
    connect(this, &QMenu::hovered, this, [this] {
        if (!m_placingMark)
            m_markMoved = true;
    });
}

void RouteList::refill(std::optional<Value> current)
{
    clear();
    m_current = current;
}

QAction* RouteList::addEntry(const QString& text, Value value, std::function<void()> choose)
{
    QAction* entry = addAction(menuText(text));
    entry->setData(QVariant::fromValue(value));
    entry->setCheckable(true);
    entry->setChecked(value == m_current);
    m_entries->addAction(entry);
    connect(entry, &QAction::triggered, this, [this, value, choose = std::move(choose)] {
        // The tick stays with what the device reports; a choice shows once the device takes it.
        tickCurrent();
        if (value != m_current && choose)
            choose();
    });
    return entry;
}

void RouteList::setCurrent(std::optional<Value> value)
{
    if (value == m_current)
        return;
    const bool markOnCurrent = !m_markMoved && isVisible();
    m_current = value;
    tickCurrent();
    if (markOnCurrent)
        placeMark(currentEntry());
}

QAction* RouteList::currentEntry() const
{
    if (!m_current)
        return nullptr;
    for (QAction* entry : m_entries->actions()) {
        if (entry->data().value<Value>() == *m_current)
            return entry;
    }
    return nullptr;
}

void RouteList::popUp()
{
    QWidget* anchor = parentWidget();
    if (!anchor)
        return;
    popUpBelow(*this, *anchor, nullptr);
    placeMark(currentEntry());
}

void RouteList::tickCurrent()
{
    QAction* current = currentEntry();
    for (QAction* entry : m_entries->actions())
        entry->setChecked(entry == current);
}

void RouteList::placeMark(QAction* entry)
{
    m_placingMark = true;
    setActiveAction(entry);
    m_placingMark = false;
}

} // namespace velvorn
