/*
 * Lays a tab out as one row of leading part, title and badge, whose widgets let the mouse through
 * so that presses on them land on the button underneath. Later changes go to the labels in place,
 * and the fixed-size layout resizes the tab to fit them.
 */
#include "UI/TabButton.h"

#include "UI/PlainLabel.h"
#include "UI/SystemFont.h"
#include "UI/Theme.h"

#include <QHBoxLayout>
#include <QLabel>

namespace velvorn {

TabButton::TabButton(const QString& title, const Look& look, QWidget* parent)
    : QAbstractButton(parent)
    , m_layout(new QHBoxLayout(this))
    , m_title(plainLabel(title, look.titleFont, Theme::textSecondary(), this))
{
    // Tab can bring the focus here, but a click does not.
    setFocusPolicy(Qt::TabFocus);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    setAccessibleName(title);
    m_layout->setContentsMargins(look.padding);
    m_layout->setSpacing(look.spacing);
    m_layout->setSizeConstraint(QLayout::SetFixedSize);
    m_title->setAttribute(Qt::WA_TransparentForMouseEvents);
    m_layout->addWidget(m_title, 0, Qt::AlignVCenter);
}

QString TabButton::title() const
{
    return m_title->text();
}

void TabButton::setTitle(const QString& title)
{
    if (title == m_title->text())
        return;
    m_title->setText(title);
    setAccessibleName(title);
}

void TabButton::setLeading(QWidget* widget)
{
    // Goes in at index 0 and removes nothing: a second call puts its widget before the first
    // one's.
    widget->setParent(this);
    widget->setAttribute(Qt::WA_TransparentForMouseEvents);
    m_layout->insertWidget(0, widget, 0, Qt::AlignVCenter);
}

void TabButton::setBadge(const std::optional<QString>& badge)
{
    // No value deletes the label, so a pointer from badgeLabel() must not be kept across this
    // call.
    if (!badge) {
        delete m_badge;
        m_badge = nullptr;
        return;
    }
    if (!m_badge) {
        m_badge = plainLabel(*badge, systemFont(9), Theme::textSecondary(), this);
        m_badge->setAttribute(Qt::WA_TransparentForMouseEvents);
        m_layout->addWidget(m_badge, 0, Qt::AlignVCenter);
    }
    m_badge->setText(*badge);
}

void TabButton::setActive(bool active)
{
    m_active = active;
    setTextColor(m_title, active ? Theme::accent() : Theme::textSecondary());
}

void TabButton::paintEvent(QPaintEvent*)
{
    // Transparent: the row paints the active background.
}

} // namespace velvorn
