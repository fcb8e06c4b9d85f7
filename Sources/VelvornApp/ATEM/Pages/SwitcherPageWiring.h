#pragma once

#include "ATEM/ATEMSession.h"
#include "ATEM/Pages/PageParts.h"

namespace velvorn::PageParts {

// A switcher page built once and refreshed on each change of its session. Its parts re-read
// their own words when the language changes, so a switch keeps every widget of the page.
// The member pointers come from the page itself, so they may be private.
template <typename Page>
void wireSwitcherPage(Page* page, ATEMSession& session, void (Page::*build)(), void (Page::*refresh)())
{
    holdFrame(page);
    (page->*build)();
    QObject::connect(&session, &ATEMSession::changed, page, refresh);
}

} // namespace velvorn::PageParts
