// A page may stay a moment longer than the session it shows (a page that is let go later
// than its device is removed): a change of language meanwhile reads nothing of the session
// that is gone. Under the address sanitizer a read of it fails the test.
#include "ATEM/ATEMSession.h"
#include "ATEM/Multiview/MultiviewPage.h"
#include "ATEM/Pages/SwitcherPages.h"
#include "Panel/PanelPage.h"
#include "Panel/PanelPortNames.h"
#include "Panel/PanelSession.h"
#include "Preferences/MemoryPreferencesStore.h"
#include "Simulator/AtemModelle.h"
#include "Simulator/PanelModelle.h"
#include "Simulator/VideohubModelle.h"
#include "Sprache/Localization.h"
#include "SuperSource/PresetsContent.h"
#include "Support/AsyncTest.h"
#include "Support/WidgetSettle.h"
#include "Videohub/VideohubPage.h"
#include "Videohub/VideohubSession.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <utility>

using namespace velvorn;
using namespace velvorn::test;

namespace {

class NoPortNames final : public PanelPortNameSource {
public:
    PanelPortNames portNames(const QString&) const override { return {}; }
};

// Shows the page of a new session, removes the session, then switches the language.
template <typename Session>
void switchAfterTheSessionWent(Localization& texts, std::unique_ptr<Session> session,
                               const std::function<QWidget*(Session&)>& makePage)
{
    ASSERT_TRUE(waitUntil([&] { return session->state().isConnected(); }));
    // An error on display: the page reads it again when the language changes.
    session->setErrorMessage(Message(QStringLiteral("Nicht gefunden")));
    const std::unique_ptr<QWidget> page(makePage(*session));
    page->resize(980, 640);
    page->show();
    // What the page itself has scheduled (rows made after a paint) is done first.
    ASSERT_TRUE(waitUntilSettled(*page));

    session.reset();
    EXPECT_TRUE(page->isHidden()) << "out of sight at once";
    texts.setLanguage(AppLanguage::en);
    QCoreApplication::processEvents();
    texts.setLanguage(AppLanguage::de);
    QCoreApplication::processEvents();
}

TEST(PageOverAGoneSession, ALanguageSwitchReadsNothingOfIt)
{
    Localization texts{std::make_shared<MemoryPreferencesStore>(), {QStringLiteral("de")}};
    const auto switcher = [&texts] {
        return std::make_unique<ATEMSession>(QUuid::createUuid(), QString(), QStringLiteral("Regie"), QString(),
                                             AtemModelle::ausstattung(AtemModelle::voreinstellung()), std::nullopt,
                                             texts);
    };
    const std::pair<const char*, std::function<QWidget*(ATEMSession&)>> switcherPages[] = {
        {"inputs", [&texts](ATEMSession& s) { return makeInputsPage(s, texts, nullptr, {}); }},
        {"macros", [&texts](ATEMSession& s) { return makeMacrosPage(s, texts); }},
        {"multiview", [&texts](ATEMSession& s) { return makeMultiviewPage(s, texts); }},
        {"tally", [&texts](ATEMSession& s) { return makeTallyPage(s, texts); }},
        {"supersource", [&texts](ATEMSession& s) { return makeSuperSourcePage(s, texts, nullptr); }},
        {"streaming and recording", [&texts](ATEMSession& s) { return makeStreamingRecordingPage(s, texts); }},
    };
    for (const auto& [name, makePage] : switcherPages) {
        SCOPED_TRACE(name);
        switchAfterTheSessionWent<ATEMSession>(texts, switcher(), makePage);
    }

    SCOPED_TRACE("router");
    switchAfterTheSessionWent<VideohubSession>(
        texts,
        std::make_unique<VideohubSession>(QUuid::createUuid(), QString(), QStringLiteral("Halle"), QString(),
                                          VideohubModelle::voreinstellung(), std::nullopt, texts),
        [&texts](VideohubSession& s) { return makeVideohubPage(s, texts, {}); });

    SCOPED_TRACE("smart control");
    NoPortNames portNames;
    switchAfterTheSessionWent<PanelSession>(
        texts,
        std::make_unique<PanelSession>(QUuid::createUuid(), QString(), QStringLiteral("Pult"), QString(),
                                       PanelModelle::voreinstellung(), std::nullopt, texts),
        [&texts, &portNames](PanelSession& s) { return makePanelPage(s, texts, portNames); });
    spinFor(std::chrono::milliseconds(50));
}

} // namespace
