/*
 * Builds a row of TabButtons and turns a click into press() followed by refresh(), which asks
 * isActiveAt() for each tab and repaints. The constructor leaves refresh() to the derived class,
 * because isActiveAt() is still pure virtual while the base is being built.
 */
#include "UI/TabStripBase.h"

#include "UI/FocusHandOver.h"
#include "UI/RoundedPanel.h"
#include "UI/SystemFont.h"
#include "UI/TabButton.h"
#include "UI/Theme.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QPointer>

namespace velvorn {

TabStripBase::TabStripBase(const std::vector<TabText>& tabs, bool compact, QWidget* parent)
    : QWidget(parent)
{
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    const TabButton::Look look {
        systemFont(compact ? 11 : 12, QFont::Medium),
        compact ? QMargins(10, 4, 10, 4) : QMargins(14, 6, 14, 6),
        5,
    };
    for (const TabText& text : tabs) {
        auto* button = new TabButton(text.title, look, this);
        button->setBadge(text.badge);
        const int index = int(m_tabs.size());
        connect(button, &QAbstractButton::clicked, this, [this, index, button] {
            // Noted before press(), which may change the page and move the focus; the QPointer
            // turns null if that widget is deleted meanwhile.
            const QPointer<QWidget> focused = window()->focusWidget();
            press(index);
            refresh();
            keepFocusAtClick(*button, focused);
        });
        layout->addWidget(button, 0, Qt::AlignVCenter);
        m_tabs.push_back(button);
    }
}

std::optional<int> TabStripBase::activeIndex() const
{
    for (int index = 0; index < count(); ++index) {
        if (isActiveAt(index))
            return index;
    }
    return std::nullopt;
}

void TabStripBase::refresh()
{
    for (int index = 0; index < count(); ++index)
        m_tabs[std::size_t(index)]->setActive(isActiveAt(index));
    update();
}

void TabStripBase::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // The clip cuts the square fill of an outer tab to the rounded corners. It is lifted before
    // the outline is drawn, so that the line keeps its full width.
    painter.setClipPath(roundedPanelPath(rect()));
    for (const TabButton* button : m_tabs) {
        if (button->isActive())
            painter.fillRect(button->geometry(), Theme::panelRaised());
    }
    painter.setClipping(false);
    paintRoundedOutline(painter, rect());
}

} // namespace velvorn
