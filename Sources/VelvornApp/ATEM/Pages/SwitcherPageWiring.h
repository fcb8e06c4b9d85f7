#pragma once

#include "ATEM/ATEMSession.h"
#include "ATEM/Pages/PageParts.h"
#include "Sprache/Localization.h"

namespace velvorn::PageParts {

// A switcher page built now and again on each language change, refreshed on each change of
// its session. The member pointers come from the page itself, so they may be private.
template <typename Page>
void wireSwitcherPage(Page* page, ATEMSession& session, const Localization& localization, void (Page::*build)(),
                      void (Page::*refresh)())
{
    holdFrame(page);
    (page->*build)();
    QObject::connect(&session, &ATEMSession::changed, page, refresh);
    QObject::connect(&localization, &Localization::changed, page, build);
}

} // namespace velvorn::PageParts
