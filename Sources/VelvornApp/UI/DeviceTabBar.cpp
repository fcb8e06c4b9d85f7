/*
 * Shows one tab per item and paints the panel behind them. setItems() reuses tabs by position and
 * adds or drops them at the end, so that afterwards m_items, m_tabs and m_dots have the same
 * length and one index fits all three. A click writes the item's id through the binding, and
 * refresh() reads the selection back and marks the active tab, whose raised background the bar
 * paints itself.
 */
#include "UI/DeviceTabBar.h"

#include "UI/FlowRow.h"
#include "UI/FocusHandOver.h"
#include "UI/RoundedPanel.h"
#include "UI/StatusDot.h"
#include "UI/SystemFont.h"
#include "UI/TabButton.h"
#include "UI/Theme.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QPointer>

#include <algorithm>

namespace velvorn {

namespace {

TabButton::Look tabLook()
{
    return {systemFont(12, QFont::Medium), QMargins(12, 5, 12, 5), 6};
}

} // namespace

// With items A and B, a selection of B gives B, while a selection of C or none gives A. Only an
// empty list gives none.
std::optional<QUuid> DeviceTabBar::effectiveSelection(const std::vector<Item>& items,
                                                      const std::optional<QUuid>& selection)
{
    if (items.empty())
        return std::nullopt;
    if (selection) {
        const bool listed = std::any_of(items.begin(), items.end(), [&](const Item& item) { return item.id == *selection; });
        if (listed)
            return selection;
    }
    return items.front().id;
}

DeviceTabBar::DeviceTabBar(Binding<std::optional<QUuid>> selection, bool wraps, QWidget* parent)
    : QWidget(parent)
    , m_selection(std::move(selection))
    , m_wraps(wraps)
{
    if (wraps) {
        m_flow = new FlowRow(0, 0, this);
        m_layout = m_flow;
        // Preferred, not fixed, vertically: further rows need more than the hint's one.
        QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Preferred);
        policy.setHeightForWidth(true);
        setSizePolicy(policy);
    } else {
        auto* row = new QHBoxLayout(this);
        row->setContentsMargins(0, 0, 0, 0);
        row->setSpacing(0);
        // The single row keeps its ideal size in both directions.
        row->setSizeConstraint(QLayout::SetFixedSize);
        m_layout = row;
    }
}

void DeviceTabBar::setItems(std::vector<Item> items)
{
    m_items = std::move(items);
    while (m_tabs.size() > m_items.size()) {
        TabButton* surplus = m_tabs.back();
        m_tabs.pop_back();
        m_dots.pop_back();
        m_layout->removeWidget(surplus);
        surplus->hide();
        // It may be the tab whose press led here: delete it once that press is over.
        surplus->deleteLater();
    }
    while (m_tabs.size() < m_items.size()) {
        auto* button = new TabButton(QString(), tabLook(), this);
        auto* dot = new StatusDot(Theme::textSecondary());
        button->setLeading(dot);
        // The connection keeps the position, not the id: a tab is reused for whichever item stands
        // there later, so the id is looked up at the click.
        const std::size_t index = m_tabs.size();
        connect(button, &QAbstractButton::clicked, this, [this, index, button] {
            // Noted before the write, which may replace widgets elsewhere; the QPointer turns null
            // if the focused one is deleted meanwhile.
            const QPointer<QWidget> focused = window()->focusWidget();
            // A surplus tab lives on until its delayed deletion, and its position may then lie
            // past the end of the items.
            if (index < m_items.size())
                m_selection.set(m_items[index].id);
            refresh();
            keepFocusAtClick(*button, focused);
        });
        m_layout->addWidget(button);
        m_tabs.push_back(button);
        m_dots.push_back(dot);
    }
    for (std::size_t index = 0; index < m_items.size(); ++index) {
        m_tabs[index]->setTitle(m_items[index].name);
        m_dots[index]->setColor(m_items[index].stateColor);
    }
    refresh();
    // Longer names or more tabs need another size, which the layout around the bar has to learn.
    updateGeometry();
}

std::optional<QUuid> DeviceTabBar::effectiveSelection() const
{
    return effectiveSelection(m_items, m_selection.get());
}

void DeviceTabBar::refresh()
{
    const std::optional<QUuid> active = effectiveSelection();
    for (std::size_t index = 0; index < m_items.size(); ++index)
        m_tabs[index]->setActive(m_items[index].id == active);
    // The tabs' backgrounds belong to the bar's own painting, so moving the highlight needs the
    // bar redrawn too.
    update();
}

bool DeviceTabBar::hasHeightForWidth() const
{
    return m_wraps;
}

int DeviceTabBar::heightForWidth(int width) const
{
    return m_wraps ? m_flow->heightForWidth(width) : sizeHint().height();
}

QRect DeviceTabBar::occupiedRect() const
{
    if (!m_wraps)
        return rect();
    // The flow is only as wide as its widest row.
    return QRect(QPoint(0, 0), m_flow->sizeThatFits(width()));
}

void DeviceTabBar::paintEvent(QPaintEvent*)
{
    if (m_items.empty())
        return;
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRect area = occupiedRect();
    painter.fillPath(roundedPanelPath(area), Theme::panel());
    painter.save();
    // The tab's rectangle has square corners; the clip keeps a highlighted tab at the end of the
    // bar inside the rounded panel.
    painter.setClipPath(roundedPanelPath(area));
    for (const TabButton* button : m_tabs) {
        if (button->isActive())
            painter.fillRect(button->geometry(), Theme::panelRaised());
    }
    // Lifts the clip again, so that it does not cut into the outline drawn along the same edge.
    painter.restore();
    paintRoundedOutline(painter, area);
}

} // namespace velvorn
