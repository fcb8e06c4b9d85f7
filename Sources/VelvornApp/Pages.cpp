/*
 * Registers one maker per section with the page factory; the screen, its device list and its
 * content are created when a maker runs, not at registration. The ATEM sections share one screen
 * type and differ only in their content maker, while Videohub, HyperDeck and panel sections each
 * get their own screen. Content is a function from a device id to a widget, and here it yields a
 * page with the device's display name.
 */
#include "Pages.h"

#include "AppState.h"
#include "PageFactory.h"
#include "Sprache/Localization.h"
#include "UI/ATEMScreen.h"
#include "UI/HyperDeckScreen.h"
#include "UI/PanelScreen.h"
#include "UI/PlainLabel.h"
#include "UI/Theme.h"
#include "UI/VideohubScreen.h"

#include <QVBoxLayout>

namespace velvorn {

namespace {

using Content = DeviceScreen::Content;

// Stands in for a section whose page is not built yet: the device's name.
QWidget* platzhalter(const QString& name)
{
    // Has no parent yet, so whoever receives the page has to adopt it.
    auto* page = new QWidget;
    auto* layout = new QVBoxLayout(page);
    layout->setContentsMargins(20, 20, 20, 20);
    layout->addWidget(plainLabel(name, page->font(), Theme::textPrimary(), page));
    layout->addStretch(1);
    return page;
}

// `lookup` is a pointer to an AppState member function that finds a session by id, which lets one
// template serve ATEM, Videohub, HyperDeck and panel alike.
template <typename Lookup>
Content namensPlatzhalter(AppState& state, Lookup lookup)
{
    // The session is looked up when the content is requested, not when this function is made. An
    // id without a session gives an empty label instead of a null access. `state` is held by
    // reference and `lookup` by copy.
    return [&state, lookup](const QUuid& id) {
        const auto* session = (state.*lookup)(id);
        return platzhalter(session ? session->displayName() : QString());
    };
}

// The content of each section, one maker each: a section's page replaces its maker.
Content inputsContent(AppState& state, const Localization&) { return namensPlatzhalter(state, &AppState::atem); }
Content macrosContent(AppState& state, const Localization&) { return namensPlatzhalter(state, &AppState::atem); }
Content multiviewContent(AppState& state, const Localization&) { return namensPlatzhalter(state, &AppState::atem); }
Content supersourceContent(AppState& state, const Localization&) { return namensPlatzhalter(state, &AppState::atem); }
Content tallyContent(AppState& state, const Localization&) { return namensPlatzhalter(state, &AppState::atem); }
Content streamingRecordingContent(AppState& state, const Localization&)
{
    return namensPlatzhalter(state, &AppState::atem);
}
Content streamingBridgeContent(AppState& state, const Localization&)
{
    return namensPlatzhalter(state, &AppState::atem);
}
Content videohubContent(AppState& state, const Localization&) { return namensPlatzhalter(state, &AppState::videohub); }
Content hyperDeckContent(AppState& state, const Localization&) { return namensPlatzhalter(state, &AppState::hyperDeck); }
Content panelContent(AppState& state, const Localization&) { return namensPlatzhalter(state, &AppState::panel); }

// The sheet that transfers a simulated switcher's settings into a real one; none yet.
ATEMScreen::TransferSheet atemTransferSheet(AppState&, const Localization&) { return {}; }

} // namespace

// The makers keep hold of `state` and `localization` after this returns, so both must live as long
// as a maker can still be called.
void registerPages(PageFactory& seiten, AppState& state, const Localization& localization)
{
    // A pointer that the makers copy; the texts themselves are not copied.
    const Localization* texts = &localization;
    // Plain function pointers work here because the content makers of these sections share one
    // signature. A further ATEM section needs only a new row.
    const std::vector<std::pair<AppSection, Content (*)(AppState&, const Localization&)>> atemSections{
        {AppSection::inputs, &inputsContent},
        {AppSection::macros, &macrosContent},
        {AppSection::multiview, &multiviewContent},
        {AppSection::supersource, &supersourceContent},
        {AppSection::tally, &tallyContent},
        {AppSection::streamingRecording, &streamingRecordingContent},
        {AppSection::streamingBridge, &streamingBridgeContent},
    };
    for (const auto& [section, content] : atemSections) {
        // `content` is captured by copy because the table is gone once this function returns. For
        // the tally section, for example, the stored maker later calls tallyContent and passes the
        // result to a new ATEMScreen.
        seiten.setPage(section, [&state, texts, content] {
            return new ATEMScreen(state.deviceList(DeviceGroup::atem), atemTransferSheet(state, *texts),
                                  content(state, *texts));
        });
    }
    seiten.setPage(AppSection::videohub, [&state, texts] {
        return new VideohubScreen(state.deviceList(DeviceGroup::videohub), videohubContent(state, *texts));
    });
    seiten.setPage(AppSection::hyperdeck, [&state, texts] {
        // The second argument is an action that adds a HyperDeck with its four texts left empty.
        // The panel screen below gets a similar action, the ATEM and Videohub screens none.
        return new HyperDeckScreen(
            state.deviceList(DeviceGroup::hyperDeck),
            [&state] { state.addHyperDeck(QString(), QString(), QString(), QString()); },
            hyperDeckContent(state, *texts));
    });
    seiten.setPage(AppSection::panel, [&state, texts] {
        return new PanelScreen(
            state.deviceList(DeviceGroup::panel), [&state] { state.addPanel(QString(), QString(), QString()); },
            panelContent(state, *texts));
    });
}

} // namespace velvorn
