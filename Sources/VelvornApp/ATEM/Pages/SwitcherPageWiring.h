#pragma once

#include "ATEM/ATEMSession.h"
#include "ATEM/Pages/PageParts.h"
#include "Sprache/Localization.h"
#include "UI/SessionLifetime.h"

namespace velvorn::PageParts {

// A switcher page built once and refreshed on each change of its session. Its parts re-read
// their own words when the language changes, so a switch keeps every widget of the page;
// once the session is gone, they no longer do. The member pointers come from the page
// itself, so they may be private.
template <typename Page>
void wireSwitcherPage(Page* page, ATEMSession& session, const Localization& localization, void (Page::*build)(),
                      void (Page::*refresh)())
{
    holdFrame(page);
    (page->*build)();
    QObject::connect(&session, &ATEMSession::changed, page, refresh);
    hearWhileSessionLives(*page, session, {&localization});
}

} // namespace velvorn::PageParts
