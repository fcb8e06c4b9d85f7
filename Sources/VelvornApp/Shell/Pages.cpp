/*
 * Registers a maker for each of the thirteen sidebar sections; the pages themselves are built only
 * when the factory calls a maker. For switchers, routers and panels the maker builds a screen
 * around a device list and gives it a content function, which turns a device id into the page over
 * that device's session. Makers hold the application state by reference and the localization by
 * pointer, so both must outlive the factory's use of them. Helper objects a page works with are
 * made before it and then parented to it, so they go when it goes.
 */
#include "Shell/Pages.h"

#include "ATEM/Multiview/MultiviewPage.h"
#include "ATEM/Pages/SwitcherPages.h"
#include "AppState/AppState.h"
#include "ATEM/Pages/AppStateLinkedRouter.h"
#include "HyperDeck/AppStateRecorders.h"
#include "Discovery/AvahiBrowserBackend.h"
#include "HyperDeck/HyperDeckView.h"
#include "Shell/PageFactory.h"
#include "Panel/PanelPage.h"
#include "Panel/SessionPortNameSource.h"
#include "Project/ProjectPage.h"
#include "Report/ReportPage.h"
#include "Report/ReportSources.h"
#include "Report/XdgReportDesktop.h"
#include "Simulator/SimulatorSheets.h"
#include "Sprache/Localization.h"
#include "SuperSource/PresetsContent.h"
#include "UI/ATEMScreen.h"
#include "UI/PanelScreen.h"
#include "UI/VideohubScreen.h"
#include "Verbindungen/AppStateConnections.h"
#include "Videohub/RoutingPanel.h"
#include "Videohub/VideohubPage.h"

#include <QDialog>
#include <QPointer>

namespace velvorn {

namespace {

using Content = DeviceScreen::Content;

// The container asks only for listed ids; an id gone in between gets an empty page.
QWidget* leereSeite() { return new QWidget; }

// A page over the active device's session, by its id.
template <typename Lookup, typename Make>
Content sessionContent(AppState& state, Lookup lookup, Make make)
{
    // `lookup` is a pointer to a member function of AppState, such as &AppState::videohub, and
    // runs on every call, so no session pointer is kept between calls. `lookup` and `make` are
    // copied because they are locals of this function, which has returned by the time the screen
    // calls the result.
    return [&state, lookup, make](const QUuid& id) -> QWidget* {
        auto* session = (state.*lookup)(id);
        return session ? make(*session) : leereSeite();
    };
}

template <typename Make>
Content switcherContent(AppState& state, Make make)
{
    return sessionContent(state, &AppState::atem, make);
}

// The content of each section, one maker each: a section's page replaces its maker.
Content inputsContent(AppState& state, const Localization& texts)
{
    // `state` and `texts` are themselves references, so capturing them by reference reaches the
    // caller's objects and stays valid after this function returns.
    return switcherContent(state, [&state, &texts](ATEMSession& session) {
        auto* lookup = new AppStateLinkedRouter(state);
        RoutingPanelMaker routingPanel = [&texts](VideohubSession& router, const QString& title) {
            return new RoutingPanel(router, title, texts, nullptr);
        };
        // The page needs the lookup while it is being built, so the lookup exists first, without a
        // parent. setParent then hands it to the page; without that, each build would leave one
        // behind.
        QWidget* page = makeInputsPage(session, texts, lookup, std::move(routingPanel));
        lookup->setParent(page);
        return page;
    });
}
Content macrosContent(AppState& state, const Localization& texts)
{
    return switcherContent(state, [&texts](ATEMSession& session) { return makeMacrosPage(session, texts); });
}
Content multiviewContent(AppState& state, const Localization& texts)
{
    return switcherContent(state, [&texts](ATEMSession& session) { return makeMultiviewPage(session, texts); });
}
Content supersourceContent(AppState& state, const Localization& texts)
{
    return switcherContent(state,
                           [&texts](ATEMSession& session) { return makeSuperSourcePage(session, texts, nullptr); });
}
Content tallyContent(AppState& state, const Localization& texts)
{
    return switcherContent(state, [&texts](ATEMSession& session) { return makeTallyPage(session, texts); });
}
Content streamingRecordingContent(AppState& state, const Localization& texts)
{
    return switcherContent(state,
                           [&texts](ATEMSession& session) { return makeStreamingRecordingPage(session, texts); });
}
Content videohubContent(AppState& state, const Localization& texts)
{
    return sessionContent(state, &AppState::videohub, [&state, &texts](VideohubSession& session) {
        // The transfer sheets are made here for each router's page, whereas registerPages gives a
        // switcher screen one set for the whole screen.
        return makeVideohubPage(session, texts, videohubTransferSheets(state, texts));
    });
}
// The panel's port names come from the listed routers and switchers.
Content panelContent(AppState& state, const Localization& texts, PanelPortNameSource& portNames)
{
    // `portNames` is held by reference and must live as long as the returned function can be
    // called; registerPages sees to that by parenting it to the screen that receives the function.
    return sessionContent(state, &AppState::panel, [&texts, &portNames](PanelSession& session) {
        return makePanelPage(session, texts, portNames);
    });
}

ReportSources reportSources(const AppState& state)
{
    // A vector of `Session*` does not convert to a vector of `const Session*`, so the pointers are
    // copied into a new one; the sessions are not. For a list of `ATEMSession*`, value_type is
    // `ATEMSession*`, Session becomes `ATEMSession`, and the result is a vector of `const
    // ATEMSession*`.
    const auto constant = [](const auto& sessions) {
        using Session = std::remove_pointer_t<typename std::decay_t<decltype(sessions)>::value_type>;
        return std::vector<const Session*>(sessions.begin(), sessions.end());
    };
    const auto atems = constant(state.atems());
    const auto videohubs = constant(state.videohubs());
    const auto panels = constant(state.panels());
    const auto hyperDecks = constant(state.hyperDecks());
    return ReportSources::read(atems, videohubs, panels, hyperDecks, state.hyperDeckOccasion());
}

} // namespace

void registerPages(PageFactory& seiten, AppState& state, const Localization& localization)
{
    const Localization* texts = &localization;
    seiten.setPage(AppSection::connection, [&state, texts] {
        // The add menus open a simulator sheet over the page.
        auto page = std::make_shared<QPointer<QWidget>>();
        // The callback needs the page as the sheet's base, but the page is made with the callback,
        // so both share a pointer that is filled in afterwards. As a QPointer it turns null when
        // the page is deleted, and a late call then opens nothing.
        auto simulatorAnlegen = [&state, texts, page](DeviceDiscovery::Kind kind) -> QDialog* {
            if (!*page)
                return nullptr;
            QDialog* sheet = makeSimulatorSheet(kind, state, *texts, *page);
            // open() returns at once, so the caller gets a sheet that is still showing. It is
            // deleted through the event loop after it finishes, so the returned pointer must not
            // be kept beyond that.
            QObject::connect(sheet, &QDialog::finished, sheet, &QObject::deleteLater);
            sheet->open();
            return sheet;
        };
        *page = makeConnectionsPage(state, *texts, std::make_unique<AvahiBrowserBackend>(),
                                    std::move(simulatorAnlegen));
        return page->data();
    });

    const std::vector<std::pair<AppSection, Content (*)(AppState&, const Localization&)>> atemSections{
        {AppSection::inputs, &inputsContent},
        {AppSection::macros, &macrosContent},
        {AppSection::multiview, &multiviewContent},
        {AppSection::supersource, &supersourceContent},
        {AppSection::tally, &tallyContent},
        {AppSection::streamingRecording, &streamingRecordingContent},
    };
    for (const auto& [section, content] : atemSections) {
        // `content` is copied: the table is a local of registerPages and is gone when the maker
        // runs.
        seiten.setPage(section, [&state, texts, content] {
            return new ATEMScreen(state.deviceList(DeviceGroup::atem), atemTransferSheets(state, *texts),
                                  content(state, *texts));
        });
    }
    // The bridge page needs no device.
    seiten.setPage(AppSection::streamingBridge, [texts] { return makeStreamingBridgePage(*texts); });

    seiten.setPage(AppSection::videohub, [&state, texts] {
        return new VideohubScreen(state.deviceList(DeviceGroup::videohub), videohubContent(state, *texts));
    });
    seiten.setPage(AppSection::hyperdeck, [&state, texts] {
        auto* recorders = new AppStateRecorders(state);
        QWidget* page = makeHyperDeckPage(*recorders, *texts);
        // The page works on the recorders it was given, so they become its child instead of being
        // deleted here.
        recorders->setParent(page);
        return page;
    });
    seiten.setPage(AppSection::panel, [&state, texts] {
        auto* portNames = new SessionPortNameSource([&state] { return state.videohubs(); },
                                                    [&state] { return state.atems(); });
        // With `portNames` as the receiver, the connection ends when it is deleted with its
        // screen, so repeated visits do not pile up connections.
        QObject::connect(&state, &AppState::changed, portNames, &SessionPortNameSource::listsChanged);
        auto* page = new PanelScreen(
            state.deviceList(DeviceGroup::panel), [&state] { state.addPanel(QString(), QString(), QString()); },
            panelContent(state, *texts, *portNames));
        portNames->setParent(page);
        return page;
    });

    // One desktop for every visit of the overview: its answer stays fresh for a while.
    auto reportDesktop = std::make_shared<XdgReportDesktop>();
    seiten.setPage(AppSection::report, [&state, texts, reportDesktop] {
        // The page gets a function instead of finished sources, so each call reads the session
        // lists as they are at that moment. The captured copy of the shared pointer keeps the
        // desktop alive after registerPages returns.
        return makeReportPage(*texts, [&state] { return reportSources(state); }, reportDesktop);
    });
    seiten.setPage(AppSection::project, [&state, texts] {
        QWidget* page = makeProjectPage(
            *texts, [&state] { return state.activeATEM(); }, [&state] { return state.activeVideohub(); });
        // makeProjectPage returns a plain QWidget; were it not a ProjectPage, the cast would give
        // null and the page would be shown without following state changes.
        if (auto* projectPage = qobject_cast<ProjectPage*>(page))
            QObject::connect(&state, &AppState::changed, projectPage, &ProjectPage::refresh);
        return page;
    });
}

} // namespace velvorn
