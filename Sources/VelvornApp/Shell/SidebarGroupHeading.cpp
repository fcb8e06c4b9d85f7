/*
 * Shows a group's upper-cased title and its status light on one line, the light hidden while there
 * is no state. Sidebar drives it: setTitle on a change of language, setState on a change of
 * status, setDensity when the height gets tight.
 */
#include "Shell/SidebarGroupHeading.h"

#include "UI/PlainLabel.h"
#include "UI/StatusDot.h"
#include "UI/StatusPresentation.h"
#include "UI/SystemFont.h"
#include "UI/Theme.h"

#include <QFontMetrics>
#include <QHBoxLayout>

#include <algorithm>

namespace velvorn {

namespace {
constexpr int fullTopPadding = 16;
} // namespace

int SidebarGroupHeading::topPadding(qreal density)
{
    return int(fullTopPadding * density);
}

SidebarGroupHeading::SidebarGroupHeading(const QString& title, QWidget* parent)
    : QWidget(parent)
    , m_light(new StatusDot(Theme::textSecondary(), this))
{
    QFont font = systemFont(10, QFont::DemiBold);
    font.setLetterSpacing(QFont::AbsoluteSpacing, 0.6);
    m_title = plainLabel(QString(), font, Theme::textSecondary(), this);
    setTitle(title);

    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(18, fullTopPadding, 18, 4);
    layout->setSpacing(6);
    layout->addWidget(m_title, 0, Qt::AlignVCenter);
    layout->addStretch(1);
    layout->addWidget(m_light, 0, Qt::AlignVCenter);
    m_light->hide();
}

void SidebarGroupHeading::setTitle(const QString& title)
{
    m_title->setText(title.toUpper());
    // Accents over capitals ("GÉNÉRAL") reach above the font's ascent: room for them, so
    // the label does not cut them off.
    const QFontMetrics metrics(m_title->font());
    // The rectangle is measured from the baseline, with upwards negative: capitals rising 12
    // pixels over an ascent of 10 get 2 pixels of room, lower ones get none.
    const int above = -metrics.tightBoundingRect(m_title->text()).top();
    m_title->setContentsMargins(0, std::max(0, above - metrics.ascent()), 0, 0);
}

void SidebarGroupHeading::setState(const std::optional<SwitcherConnectionState>& state)
{
    m_light->setVisible(state.has_value());
    if (state)
        m_light->setColor(statusColor(*state));
}

void SidebarGroupHeading::setDensity(qreal density)
{
    // The lower 4 pixels stay at every density, which is why Sidebar::paddingsAt counts only
    // topPadding for a heading.
    layout()->setContentsMargins(18, topPadding(density), 18, 4);
}

} // namespace velvorn
