#include "Shell/SidebarRow.h"

#include "UI/LineLimitedLabel.h"
#include "UI/RoundedPanel.h"
#include "UI/Symbol.h"
#include "UI/SystemFont.h"
#include "UI/Theme.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QTextLayout>
#include <QTextOption>

namespace velvorn {

namespace {
constexpr int fullPadding = 7;
// The most a selected title's characters are set closer, in pixels between two of them.
constexpr qreal maximumSqueeze = 0.6;
constexpr qreal squeezeStep = 0.1;
} // namespace

int SidebarRow::verticalPadding(qreal density)
{
    return int(fullPadding * density);
}

SidebarRow::SidebarRow(AppSection section, const QString& title, QWidget* parent)
    : QAbstractButton(parent)
    , m_section(section)
    , m_layout(new QHBoxLayout(this))
    , m_symbol(new SymbolView(symbolName(section), Theme::textSecondary(), 16, QSize(18, 18), this))
    , m_title(new LineLimitedLabel(title, 2, this))
{
    // The sidebar hands the focus to a clicked row once the old page has gone (see
    // Sidebar::addRow); a press that took it first would commit a field of that page.
    setFocusPolicy(Qt::TabFocus);
    setAccessibleName(title);
    // Preferred, not fixed, vertically: a title on two lines needs more than the hint's one.
    QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
    m_layout->setContentsMargins(10, fullPadding, 10, fullPadding);
    m_layout->setSpacing(10);
    m_layout->addWidget(m_symbol, 0, Qt::AlignVCenter);
    m_layout->addWidget(m_title, 1, Qt::AlignVCenter);
    // A selected row's title is bold, which may take a second line: every row keeps the
    // height its title needs in bold, so selecting one moves no row below it.
    m_title->setReservedFont(systemFont(13, QFont::DemiBold));
    for (QWidget* child : {static_cast<QWidget*>(m_symbol), static_cast<QWidget*>(m_title)})
        child->setAttribute(Qt::WA_TransparentForMouseEvents);
    setSelected(false);
}

void SidebarRow::setTitle(const QString& title)
{
    if (title == m_title->text())
        return;
    m_title->setText(title);
    setAccessibleName(title);
    fitTitleFont();
    updateGeometry();
}

void SidebarRow::setSelected(bool selected)
{
    m_selected = selected;
    fitTitleFont();
    const QColor& color = selected ? Theme::textPrimary() : Theme::textSecondary();
    m_title->setColor(color);
    m_symbol->setColor(color);
    update();
}

void SidebarRow::setDensity(qreal density)
{
    const int padding = verticalPadding(density);
    m_layout->setContentsMargins(10, padding, 10, padding);
}

void SidebarRow::fitTitleFont()
{
    QFont font = systemFont(13, m_selected ? QFont::DemiBold : QFont::Normal);
    const int width = m_title->width();
    if (m_selected && width > 0) {
        // Laid out as the label lays it out, which is what decides where it breaks.
        const auto lines = [this, width](const QFont& candidate) {
            QTextLayout layout(m_title->text(), candidate);
            QTextOption option;
            option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
            layout.setTextOption(option);
            layout.beginLayout();
            int count = 0;
            for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
                line.setLineWidth(width);
                ++count;
            }
            layout.endLayout();
            return count;
        };
        const int regular = lines(systemFont(13));
        // A slight squeeze only: a title that needs more wraps as it does unselected.
        for (qreal squeeze = 0; lines(font) > regular && squeeze < maximumSqueeze;) {
            squeeze += squeezeStep;
            font.setLetterSpacing(QFont::AbsoluteSpacing, -squeeze);
        }
        if (lines(font) > regular)
            font.setLetterSpacing(QFont::AbsoluteSpacing, 0);
    }
    if (font != m_title->font())
        m_title->setFont(font);
}

void SidebarRow::resizeEvent(QResizeEvent* event)
{
    QAbstractButton::resizeEvent(event);
    fitTitleFont();
}

void SidebarRow::paintEvent(QPaintEvent*)
{
    if (!m_selected)
        return;
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.fillPath(roundedPanelPath(rect()), Theme::panelRaised());
}

} // namespace velvorn
