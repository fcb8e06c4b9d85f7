/*
 * Builds either a quadrant grid or a menu button once, from the layout given to the constructor,
 * and afterwards only updates the one that exists. A style picked from the menu goes to the
 * callback and leaves m_style alone; showStyle() is what moves the display on. The menu is filled
 * from m_style each time it is opened.
 */
#include "ATEM/Multiview/LayoutQuadrantPicker.h"

#include "ATEM/Multiview/MultiviewMenu.h"
#include "ATEM/Multiview/MultiviewStyleChoice.h"
#include "UI/MenuText.h"
#include "UI/SystemFont.h"

#include <QHBoxLayout>
#include <QToolButton>

#include <algorithm>

namespace velvorn {

LayoutQuadrantPicker::LayoutQuadrantPicker(const MultiviewLayout& layout, int side, QuadrantGrid::Choose choose,
                                           QWidget* parent)
    : QWidget(parent)
    , m_style(layout.style)
    , m_choose(std::move(choose))
{
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    if (layout.supportsQuadrantStyle) {
        // Passes m_choose because the `choose` parameter was already moved from in the initializer
        // list.
        m_grid = new QuadrantGrid(layout.style, side, m_choose, this);
        row->addWidget(m_grid);
    } else {
        m_menuButton = new QToolButton(this);
        m_menuButton->setAutoRaise(true);
        m_menuButton->setFont(systemFont(12));
        m_menuButton->setCursor(Qt::PointingHandCursor);
        connect(m_menuButton, &QToolButton::clicked, this, [this] { makeStyleMenu()->popUp(); });
        row->addWidget(m_menuButton);
    }
    showStyle(layout);
}

void LayoutQuadrantPicker::showStyle(const MultiviewLayout& layout)
{
    m_style = layout.style;
    if (m_grid) {
        m_grid->setStyle(m_style);
        m_grid->setEnabled(layout.canChangeStyle);
    } else {
        m_menuButton->setText(menuText(namedStyleMenu(m_style).label));
        m_menuButton->setEnabled(layout.canChangeStyle);
    }
}

RouteList* LayoutQuadrantPicker::makeStyleMenu()
{
    const NamedStyleMenu named = namedStyleMenu(m_style);
    const auto checked = std::find_if(named.entries.begin(), named.entries.end(),
                                      [](const NamedStyleEntry& entry) { return entry.checked; });
    // Stays empty when no entry is checked. Otherwise it is the entry's position, the same number
    // the loop below gives it as value: the third entry gives 2.
    std::optional<RouteList::Value> current;
    if (checked != named.entries.end())
        current = checked - named.entries.begin();
    RouteList* menu = refilledMenu(m_styleMenu, m_menuButton ? static_cast<QWidget*>(m_menuButton) : this, current);
    for (std::size_t i = 0; i < named.entries.size(); ++i) {
        // The entry holds its own copies of callback and style, since `named` ends with this
        // method.
        menu->addEntry(named.entries[i].title, RouteList::Value(i), [choose = m_choose, style = named.entries[i].style] {
            if (choose)
                choose(style);
        });
    }
    return menu;
}

} // namespace velvorn
