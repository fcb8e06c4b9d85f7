/*
 * Stacks a wrapping title over an optional, smaller subtitle, with no outer margins, so the space
 * around the heading is left to the layout that holds it. Without a subtitle no second label is
 * made, and its pointer stays null.
 */
#include "UI/SectionHeading.h"

#include "UI/PlainLabel.h"
#include "UI/SystemFont.h"
#include "UI/Theme.h"

#include <QVBoxLayout>

namespace velvorn {

SectionHeading::SectionHeading(const QString& title, const std::optional<QString>& subtitle, QWidget* parent)
    : QWidget(parent)
    , m_title(plainLabel(title, systemFont(15, QFont::DemiBold), Theme::textPrimary(), this))
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(2);
    m_title->setWordWrap(true);
    layout->addWidget(m_title);
    if (subtitle) {
        m_subtitle = plainLabel(*subtitle, systemFont(12), Theme::textSecondary(), this);
        m_subtitle->setWordWrap(true);
        layout->addWidget(m_subtitle);
    }
}

} // namespace velvorn
