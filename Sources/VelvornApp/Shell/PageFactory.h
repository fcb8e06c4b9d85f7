#pragma once

#include "Shell/AppSection.h"

#include <functional>
#include <map>

class QWidget;

namespace velvorn {

class Localization;

// Makes the page of a sidebar section when it is selected. Each page plugs in its maker;
// a section without one shows an empty page with its title.
class PageFactory {
public:
    using Maker = std::function<QWidget*()>;

    void setPage(AppSection section, Maker maker);
    bool hasPage(AppSection section) const;

    // A new page for `section`; the caller owns it.
    QWidget* makePage(AppSection section, const Localization& localization) const;

private:
    std::map<AppSection, Maker> m_makers;
};

} // namespace velvorn
