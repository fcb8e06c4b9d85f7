/*
 * Keeps at most one maker per section and calls it for each requested page, building a plain
 * titled page itself when the section has no maker or its maker returns null.
 */
#include "Shell/PageFactory.h"

#include "Sprache/Localization.h"
#include "UI/SectionHeading.h"

#include <QVBoxLayout>
#include <QWidget>

namespace velvorn {

void PageFactory::setPage(AppSection section, Maker maker)
{
    m_makers[section] = std::move(maker);
}

bool PageFactory::hasPage(AppSection section) const
{
    const auto found = m_makers.find(section);
    // An empty std::function counts as no page, so makePage never calls one, which would throw.
    return found != m_makers.end() && found->second;
}

QWidget* PageFactory::makePage(AppSection section, const Localization& localization) const
{
    if (hasPage(section)) {
        if (QWidget* page = m_makers.at(section)())
            return page;
    }
    auto* page = new QWidget;
    auto* layout = new QVBoxLayout(page);
    layout->setContentsMargins(20, 20, 20, 20);
    layout->addWidget(new SectionHeading(localization.text(rawValue(section)), std::nullopt, page));
    layout->addStretch(1);
    return page;
}

} // namespace velvorn
