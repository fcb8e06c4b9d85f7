#include "UI/PanelBackground.h"

#include "UI/RoundedPanel.h"
#include "UI/Theme.h"

#include <QPainter>
#include <QVBoxLayout>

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

void PanelBackground::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    paintRoundedPanel(painter, rect(), m_raised ? Theme::panelRaised() : Theme::panel());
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
