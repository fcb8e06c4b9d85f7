#include "UI/PanelBackground.h"

#include "UI/RoundedPanel.h"
#include "UI/Theme.h"

#include <QPaintEvent>
#include <QPainter>
#include <QVBoxLayout>

#include <cmath>

namespace velvorn {

PanelBackground::PanelBackground(bool raised, QWidget* parent)
    : QWidget(parent)
    , m_raised(raised)
{
}

void PanelBackground::setRaised(bool raised)
{
    if (raised == m_raised)
        return;
    m_raised = raised;
    update();
}

void PanelBackground::paintEvent(QPaintEvent* event)
{
    QPainter painter(this);
    const QColor& fill = m_raised ? Theme::panelRaised() : Theme::panel();
    // A part that keeps clear of the outline and the rounded corners is plain fill: a long
    // panel whose rows repaint one at a time is not drawn whole for each.
    const int corner = int(std::ceil(Theme::cornerRadius)) + 1;
    if (rect().adjusted(corner, corner, -corner, -corner).contains(event->rect())) {
        painter.fillRect(event->rect(), fill);
        return;
    }
    paintRoundedPanel(painter, rect(), fill);
}

PanelBackground* panel(QWidget* content, bool raised)
{
    auto* background = new PanelBackground(raised);
    auto* layout = new QVBoxLayout(background);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(content);
    return background;
}

} // namespace velvorn
