#include "ProjectPageTestKit.h"

#include "FakeTcpDevice.h"

#include "ATEM/ATEMSession.h"
#include "Project/ApplyReportView.h"
#include "Project/DeviceProjectPanel.h"
#include "Project/ProjectKinds.h"
#include "Project/ProjectPage.h"
#include "Project/ProjectCoder.h"
#include "Simulator/AtemModelle.h"
#include "Support/DialogAnswers.h"
#include "Support/WidgetSettle.h"
#include "UI/Theme.h"

#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QPointer>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>

namespace velvorn::test {
namespace {

using RouterPanel = DeviceProjectPanel<VideohubProjectKind>;

class ProjectPanelTest : public RouterFixture {
protected:
    std::unique_ptr<ProjectPage> makePage() { return makePage(texts); }
    std::unique_ptr<ProjectPage> makePage(const Localization& language)
    {
        return std::make_unique<ProjectPage>(
            language, [] { return nullptr; }, [this] { return router.get(); }, sharedDialogs);
    }
    // The page's file questions come from the fixture's script.
    std::shared_ptr<ProjectFileDialogs> sharedDialogs{&dialogs, [](ProjectFileDialogs*) {}};

    // The button as the panel shows it now; replaced ones wait hidden for their deletion.
    static KitButton* buttonOf(QWidget& panel, const char* name)
    {
        for (KitButton* button : panel.findChildren<KitButton*>(QString::fromLatin1(name))) {
            bool shown = true;
            for (QWidget* w = button; w && w != &panel; w = w->parentWidget())
                shown = shown && !w->isHidden();
            if (shown)
                return button;
        }
        return nullptr;
    }
};

TEST_F(ProjectPanelTest, PageWithoutDevicesShowsNoPanels)
{
    ProjectPage page(texts, [] { return nullptr; }, [] { return nullptr; }, sharedDialogs);
    EXPECT_TRUE(page.switcherPanel()->isHidden());
    EXPECT_TRUE(page.routerPanel()->isHidden());
    EXPECT_FALSE(buttonOf(page, "save"));
}

// A router on 127.0.0.1 that answers commands only when told to, so a restore stays under way.
class SlowRouterPanelTest : public ProjectPanelTest {
protected:
    void SetUp() override
    {
        device.setGreeting("VIDEOHUB DEVICE:\nDevice present: true\nModel name: Smart Videohub 12x12\n"
                           "Video inputs: 2\nVideo outputs: 2\n\nINPUT LABELS:\n0 Cam\n1 Pult\n\n"
                           "OUTPUT LABELS:\n0 Monitor\n1 Rec\n\n");
        device.setResponder("\n\n", [](const QByteArray&) { return QByteArray(); });
        router = std::make_unique<VideohubSession>(QUuid::createUuid(), QStringLiteral("127.0.0.1"),
                                                   QStringLiteral("Halle"), QString(), std::nullopt, std::nullopt,
                                                   texts, VideohubSimulatorWiring{}, device.port());
        runTask(router->connect());
        ASSERT_TRUE(waitUntil([&] { return router->snapshot().outputLabels.size() == 2; }));
        VideohubProject project = router->makeProject({VideohubProjectSection::labels});
        (*project.outputLabels)[0].label = QStringLiteral("Beamer");
        ASSERT_TRUE(writeFileBytes(path(QStringLiteral("halle.json")), ProjectCoder::encode(project)));
    }
    void loadInto(RouterPanel& panel)
    {
        dialogs.answers = {path(QStringLiteral("halle.json"))};
        buttonOf(panel, "load")->click();
        // Loaded, and the panel rebuilt to offer it.
        ASSERT_TRUE(waitUntil([&] { return panel.state().loaded.has_value() && buttonOf(panel, "apply"); }));
    }
    void TearDown() override
    {
        device.closeConnection();
        ProjectPanelTest::TearDown();
    }

    FakeTcpDevice device;
};

TEST_F(SlowRouterPanelTest, RestoreRunsToItsReportAndASecondOneWaitsForIt)
{
    auto page = makePage();
    RouterPanel& panel = *page->routerPanel();
    loadInto(panel);
    ASSERT_TRUE(buttonOf(panel, "apply")->isEnabled());
    buttonOf(panel, "apply")->click();
    ASSERT_TRUE(device.waitForReceived("OUTPUT LABELS:"));
    EXPECT_TRUE(panel.state().isWorking);
    EXPECT_FALSE(buttonOf(panel, "apply")->isEnabled());
    EXPECT_FALSE(buttonOf(panel, "reset")->isEnabled());
    EXPECT_TRUE(waitUntil([&] { return panel.findChild<QWidget*>(QStringLiteral("busy")) != nullptr; }));

    // A page made anew while the restore runs does not start another into the same router.
    auto second = makePage();
    RouterPanel& other = *second->routerPanel();
    EXPECT_FALSE(buttonOf(other, "load")->isEnabled());
    EXPECT_FALSE(buttonOf(other, "reset")->isEnabled());

    device.send("ACK\n\nOUTPUT LABELS:\n0 Beamer\n\n");
    ASSERT_TRUE(waitUntil([&] { return !panel.state().isWorking; }));
    ASSERT_TRUE(panel.state().report);
    EXPECT_EQ(panel.state().report->changed.size(), 1u);
    ASSERT_TRUE(waitUntil([&] { return buttonOf(other, "load") && buttonOf(other, "load")->isEnabled(); }));
}

// The page at the smallest window, the switcher's panel above the router's: the result of
// "Ausgewähltes zurückspielen" comes into view once the restore is done, however far below
// the button the panel puts it.
TEST_F(SlowRouterPanelTest, TheRestoresResultComesIntoView)
{
    const AtemModell& model = AtemModelle::alle().front();
    ATEMSession switcher(QUuid::createUuid(), QString(), QStringLiteral("Regie"), QString(), AtemModelle::ausstattung(model),
                         std::nullopt, texts);
    auto page = std::make_unique<ProjectPage>(
        texts, [&switcher] { return &switcher; }, [this] { return router.get(); }, sharedDialogs);
    ASSERT_TRUE(waitUntil([&] { return switcher.state().isConnected(); }));
    ASSERT_FALSE(page->switcherPanel()->isHidden());
    page->resize(739, 615);
    page->show();
    RouterPanel& panel = *page->routerPanel();
    loadInto(panel);
    auto* scroll = page->findChild<QScrollArea*>();
    ASSERT_NE(scroll, nullptr);
    ASSERT_TRUE(waitUntilSettled(*page));
    // The user scrolled down to the button, as far as it takes to see it.
    ASSERT_TRUE(waitUntil([&] {
        KitButton* apply = buttonOf(panel, "apply");
        if (!apply)
            return false;
        scroll->ensureWidgetVisible(apply);
        const QRect place(apply->mapTo(scroll->viewport(), QPoint(0, 0)), apply->size());
        return scroll->viewport()->rect().contains(place);
    }));
    buttonOf(panel, "apply")->click();
    ASSERT_TRUE(device.waitForReceived("OUTPUT LABELS:"));
    device.send("ACK\n\nOUTPUT LABELS:\n0 Beamer\n\n");
    ASSERT_TRUE(waitUntil([&] { return panel.state().report.has_value(); }));
    ASSERT_TRUE(waitUntilSettled(*page));

    const auto reportInView = [&] {
        for (const ApplyReportView* report : page->findChildren<ApplyReportView*>()) {
            if (!report->isVisibleTo(page.get()))
                continue;
            const QRect place(report->mapTo(scroll->viewport(), QPoint(0, 0)), report->size());
            return place.height() > 0 && scroll->viewport()->rect().contains(place);
        }
        return false;
    };
    EXPECT_TRUE(waitUntil(reportInView));
}

// Where `widget` stands in the view of `scroll`: wholly, or with its top where it is taller.
static bool standsInView(const QScrollArea& scroll, const QWidget& widget)
{
    const QRect place(widget.mapTo(scroll.viewport(), QPoint(0, 0)), widget.size());
    const QRect view = scroll.viewport()->rect();
    if (place.height() <= 0 || !widget.isVisible())
        return false;
    return place.height() > view.height() ? view.contains(place.topLeft()) : view.contains(place);
}

// The shown widget of `panel` of kind `Widget` named `name` (any name when empty).
template <typename Widget>
static Widget* shownIn(QWidget& panel, const QString& name = {})
{
    for (Widget* widget : panel.findChildren<Widget*>(name)) {
        if (widget->isVisibleTo(&panel))
            return widget;
    }
    return nullptr;
}

// The page at the smallest window with a simulated switcher above a simulated router, each
// scrolled so that its "Projekt laden …" stands at the foot of the view: the project loaded
// comes into view, with its "Ausgewähltes zurückspielen", and so does the result of the
// restore, which a simulator gives at once.
TEST_F(ProjectPanelTest, LoadedProjectAndRestoreResultComeIntoViewOnSimulators)
{
    const AtemModell& model = AtemModelle::alle().front();
    ATEMSession switcher(QUuid::createUuid(), QString(), QStringLiteral("Regie"), QString(),
                         AtemModelle::ausstattung(model), std::nullopt, texts);
    ASSERT_TRUE(waitUntil([&] { return switcher.state().isConnected(); }));
    ASSERT_TRUE(writeFileBytes(path(QStringLiteral("regie.json")),
                          ProjectCoder::encode(switcher.makeProject({ATEMProjectKind::sections().begin(),
                                                                     ATEMProjectKind::sections().end()}))));
    VideohubProject project = router->makeProject({VideohubProjectSection::labels});
    (*project.outputLabels)[0].label = QStringLiteral("Beamer");
    ASSERT_TRUE(writeFileBytes(path(QStringLiteral("halle.json")), ProjectCoder::encode(project)));

    auto page = std::make_unique<ProjectPage>(
        texts, [&switcher] { return &switcher; }, [this] { return router.get(); }, sharedDialogs);
    page->resize(739, 615);
    page->show();
    auto* scroll = page->findChild<QScrollArea*>();
    ASSERT_NE(scroll, nullptr);
    ASSERT_TRUE(waitUntilSettled(*page));

    const struct {
        QWidget* panel;
        QString file;
    } cases[] = {{page->switcherPanel(), path(QStringLiteral("regie.json"))},
                 {page->routerPanel(), path(QStringLiteral("halle.json"))}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file.toStdString());
        KitButton* load = buttonOf(*c.panel, "load");
        ASSERT_NE(load, nullptr);
        // Scrolled so far that the button stands at the foot of the view.
        const int foot = load->mapTo(scroll->widget(), QPoint(0, load->height())).y();
        scroll->verticalScrollBar()->setValue(std::max(0, foot - scroll->viewport()->height() + 4));
        ASSERT_TRUE(standsInView(*scroll, *load));
        dialogs.answers = {c.file};
        load->click();
        ASSERT_TRUE(waitUntil([&] {
            QWidget* loaded = shownIn<QWidget>(*c.panel, QStringLiteral("loaded"));
            KitButton* apply = buttonOf(*c.panel, "apply");
            return loaded && apply && standsInView(*scroll, *loaded) && standsInView(*scroll, *apply);
        }));

        buttonOf(*c.panel, "apply")->click();
        EXPECT_TRUE(waitUntil([&] {
            ApplyReportView* report = shownIn<ApplyReportView>(*c.panel);
            return report && standsInView(*scroll, *report);
        }));
        ASSERT_TRUE(waitUntilSettled(*page));
        ApplyReportView* report = shownIn<ApplyReportView>(*c.panel);
        ASSERT_NE(report, nullptr);
        EXPECT_TRUE(standsInView(*scroll, *report)) << "and stays there";
    }
}

// A change of language changes the page's words in place: the same page keeps the file
// loaded, its sections, the restore's report and a save message, all worded anew, in every
// direction; nothing goes to the router because of it.
TEST_F(ProjectPanelTest, TheSamePageKeepsTheLoadedFileAndTheReportThroughASwitch)
{
    VideohubProject project = router->makeProject({VideohubProjectSection::labels});
    (*project.outputLabels)[0].label = QStringLiteral("Beamer");
    ASSERT_TRUE(writeFileBytes(path(QStringLiteral("halle.json")), ProjectCoder::encode(project)));

    auto page = makePage();
    page->show();
    ASSERT_TRUE(waitUntilSettled(*page));
    RouterPanel& panel = *page->routerPanel();
    dialogs.answers = {path(QStringLiteral("halle.json"))};
    buttonOf(panel, "load")->click();
    ASSERT_TRUE(waitUntil([&] { return buttonOf(panel, "apply") != nullptr; }));
    buttonOf(panel, "apply")->click();
    ASSERT_TRUE(waitUntil([&] { return shownIn<ApplyReportView>(panel) != nullptr; }));
    ASSERT_TRUE(waitUntil([&] { return !panel.state().isWorking; }));
    dialogs.answers = {path(QStringLiteral("neu.json"))};
    buttonOf(panel, "save")->click();
    ASSERT_TRUE(waitUntil([&] { return shownIn<QLabel>(panel, QStringLiteral("message")) != nullptr; }));
    ASSERT_TRUE(waitUntilSettled(*page));

    const auto loadedFile = panel.state().loaded;
    ASSERT_TRUE(loadedFile.has_value());
    const auto routerBefore = router->snapshot();
    const QPointer<QWidget> loaded = shownIn<QWidget>(panel, QStringLiteral("loaded"));
    const QPointer<ApplyReportView> report = shownIn<ApplyReportView>(panel);
    const QPointer<QLabel> message = shownIn<QLabel>(panel, QStringLiteral("message"));
    const QPointer<KitButton> apply = buttonOf(panel, "apply");
    ASSERT_TRUE(loaded && report && message && apply);
    const QString reportGerman = report->findChild<QLabel*>()->text();

    const struct {
        AppLanguage language;
        const char* saved;
    } cases[] = {{AppLanguage::en, "Saved: neu.json"},
                 {AppLanguage::fr, nullptr},
                 {AppLanguage::de, "Gesichert: neu.json"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(rawValue(c.language).toStdString());
        texts.setLanguage(c.language);
        ASSERT_TRUE(waitUntilSettled(*page));
        ASSERT_TRUE(loaded && report && message && apply) << "the panel's parts stay";
        EXPECT_EQ(shownIn<QWidget>(panel, QStringLiteral("loaded")), loaded.data());
        EXPECT_EQ(shownIn<ApplyReportView>(panel), report.data());
        EXPECT_EQ(buttonOf(panel, "apply"), apply.data());
        EXPECT_EQ(panel.state().loaded, loadedFile);
        EXPECT_EQ(message->text(), texts.render(Message(QStringLiteral("Gesichert: %@"), {QStringLiteral("neu.json")})));
        if (c.saved) {
            EXPECT_EQ(message->text(), QString::fromUtf8(c.saved));
        }
        EXPECT_EQ(apply->title(), texts.text(QStringLiteral("Ausgewähltes zurückspielen")));
        if (c.language == AppLanguage::de) {
            EXPECT_EQ(report->findChild<QLabel*>()->text(), reportGerman);
        } else {
            EXPECT_NE(report->findChild<QLabel*>()->text(), reportGerman);
        }
        EXPECT_EQ(router->snapshot(), routerBefore) << "nothing is sent";
    }
}

// The words a report view shows, heading and lines, in order.
static QStringList linesOf(const ApplyReportView& view)
{
    QStringList lines;
    for (const QLabel* label : view.findChildren<QLabel*>())
        lines << label->text();
    return lines;
}

// A restore's and a reset's report are worded anew when the language changes, their lines
// as well as their headings: the panel then shows what a page started in the new language
// shows for the same run. So on the switcher (a skipped input among the lines) and on the
// router (labels and routes), from German and back into it.
TEST_F(ProjectPanelTest, ReportLinesFollowASwitchAsANewPageShowsThem)
{
    const AtemModell& model = AtemModelle::alle().front();
    ATEMSession switcher(QUuid::createUuid(), QString(), QStringLiteral("Regie"), QString(),
                         AtemModelle::ausstattung(model), std::nullopt, texts);
    ASSERT_TRUE(waitUntil([&] { return switcher.state().isConnected() && !switcher.inputs().empty(); }));
    ATEMProject record = switcher.makeProject({ATEMProjectSection::labels});
    (*record.inputs)[0].longName = QStringLiteral("Kanzel");
    record.inputs->push_back({9999, QStringLiteral("Extra"), QStringLiteral("EX"), SwitcherPortType::external, true});
    ASSERT_TRUE(writeFileBytes(path(QStringLiteral("regie.json")), ProjectCoder::encode(record)));
    VideohubProject project = router->makeProject({VideohubProjectSection::labels, VideohubProjectSection::routing});
    (*project.outputLabels)[0].label = QStringLiteral("Beamer");
    (*project.routes)[0].input = 3;
    ASSERT_TRUE(writeFileBytes(path(QStringLiteral("halle.json")), ProjectCoder::encode(project)));

    auto page = std::make_unique<ProjectPage>(
        texts, [&switcher] { return &switcher; }, [this] { return router.get(); }, sharedDialogs);
    page->resize(900, 1000);
    page->show();
    ASSERT_TRUE(waitUntilSettled(*page));

    const auto confirmReset = [] {
        answerWhenOpen<QMessageBox>([](QMessageBox& box) {
            for (QAbstractButton* button : box.buttons())
                if (box.buttonRole(button) == QMessageBox::DestructiveRole)
                    button->click();
        });
    };
    // Runs `act` in `language` and gives the report view it ends in.
    const auto run = [&](QWidget& panel, const auto& state, AppLanguage language, const std::function<void()>& act) {
        texts.setLanguage(language);
        EXPECT_TRUE(waitUntilSettled(*page));
        act();
        EXPECT_TRUE(waitUntil([&] { return !state().isWorking && state().report.has_value(); }));
        EXPECT_TRUE(waitUntilSettled(*page));
        return QPointer<ApplyReportView>(shownIn<ApplyReportView>(panel));
    };
    // The lines of `act`'s report run in `to` against those of the same run in `from` once
    // the language switched to `to`; `undo` brings the device back between the two runs.
    const auto compare = [&](QWidget& panel, const auto& state, AppLanguage from, AppLanguage to,
                             const std::function<void()>& act, const std::function<void()>& undo) {
        const QPointer<ApplyReportView> fresh = run(panel, state, to, act);
        ASSERT_TRUE(fresh);
        const QStringList inNewLanguage = linesOf(*fresh);
        ASSERT_GE(inNewLanguage.size(), 2) << "a heading and its lines";
        run(panel, state, to, undo);

        const QPointer<ApplyReportView> shown = run(panel, state, from, act);
        ASSERT_TRUE(shown);
        const QStringList before = linesOf(*shown);
        texts.setLanguage(to);
        ASSERT_TRUE(waitUntilSettled(*page));
        ASSERT_TRUE(shown) << "a switch keeps the report";
        EXPECT_EQ(linesOf(*shown), inNewLanguage) << before.join(u'|').toStdString();
        EXPECT_NE(linesOf(*shown), before);
    };

    // Loads the file into the panel and restores it.
    const auto restoreFrom = [&](QWidget& panel, const QString& file) {
        dialogs.answers = {path(file)};
        buttonOf(panel, "load")->click();
        ASSERT_TRUE(waitUntil([&] { return buttonOf(panel, "apply") != nullptr; }));
        buttonOf(panel, "apply")->click();
    };
    auto& atemPanel = *page->switcherPanel();
    const auto atemState = [&]() -> const auto& { return atemPanel.state(); };
    const auto atemRestore = [&] { restoreFrom(atemPanel, QStringLiteral("regie.json")); };
    const auto atemReset = [&] {
        confirmReset();
        buttonOf(atemPanel, "reset")->click();
    };
    RouterPanel& routerPanel = *page->routerPanel();
    const auto routerState = [&]() -> const auto& { return routerPanel.state(); };
    const auto routerRestore = [&] { restoreFrom(routerPanel, QStringLiteral("halle.json")); };
    const auto routerReset = [&] {
        if (!routerPanel.state().resetRouting)
            shownIn<QCheckBox>(routerPanel, QStringLiteral("resetRouting"))->click();
        ASSERT_TRUE(waitUntil([&] { return routerPanel.state().resetRouting && buttonOf(routerPanel, "reset"); }));
        confirmReset();
        buttonOf(routerPanel, "reset")->click();
    };
    // Labels, and the router's routes, as they left the factory.
    run(atemPanel, atemState, AppLanguage::de, atemReset);
    run(routerPanel, routerState, AppLanguage::de, routerReset);

    const struct {
        AppLanguage from;
        AppLanguage to;
    } directions[] = {{AppLanguage::de, AppLanguage::en},
                      {AppLanguage::de, AppLanguage::fr},
                      {AppLanguage::en, AppLanguage::de},
                      {AppLanguage::fr, AppLanguage::de}};
    for (const auto& d : directions) {
        SCOPED_TRACE(rawValue(d.from).toStdString() + " to " + rawValue(d.to).toStdString());
        // A restore from the factory state, then the reset after it, which leaves the device
        // in the factory state again.
        compare(atemPanel, atemState, d.from, d.to, atemRestore, atemReset);
        compare(atemPanel, atemState, d.from, d.to, atemReset, atemRestore);
        compare(routerPanel, routerState, d.from, d.to, routerRestore, routerReset);
        compare(routerPanel, routerState, d.from, d.to, routerReset, routerRestore);
    }
    texts.setLanguage(AppLanguage::de);
}

TEST_F(SlowRouterPanelTest, RestoreOutlivesItsPage)
{
    auto page = makePage();
    loadInto(*page->routerPanel());
    buttonOf(*page->routerPanel(), "apply")->click();
    ASSERT_TRUE(device.waitForReceived("OUTPUT LABELS:"));
    page.reset(); // the task must not touch the destroyed panel
    device.send("ACK\n\n");
    ASSERT_TRUE(waitUntil([&] { return !GeraeteSchreiber::shared().empfaengt(router->id()); }));

    auto again = makePage();
    loadInto(*again->routerPanel());
    EXPECT_TRUE(buttonOf(*again->routerPanel(), "apply")->isEnabled());
}

TEST_F(SlowRouterPanelTest, ATransferIntoTheRouterHoldsRestoreAndResetAndSaysSo)
{
    using Schreiber = GeraeteSchreiber::Schreiber;
    GeraeteSchreiber& schreiber = GeraeteSchreiber::shared();
    const auto transferNote = [](QWidget& panel) -> QLabel* {
        for (QLabel* label : panel.findChildren<QLabel*>(QStringLiteral("transferRunning"))) {
            if (label->isVisibleTo(&panel))
                return label;
        }
        return nullptr;
    };
    auto page = makePage();
    page->show();
    RouterPanel& panel = *page->routerPanel();
    loadInto(panel);
    EXPECT_FALSE(transferNote(panel));

    // What the transfer sheet does while it sends into this router.
    ASSERT_TRUE(schreiber.beginnt(router->id(), Schreiber::uebertragung));
    ASSERT_TRUE(waitUntil([&] { return transferNote(panel) != nullptr; }));
    EXPECT_EQ(transferNote(panel)->text(), "In dieses Gerät wird gerade aus einem Simulator übertragen. Zurückspielen "
                                           "und Zurücksetzen gehen wieder, sobald das fertig ist.");
    EXPECT_FALSE(buttonOf(panel, "apply")->isEnabled());
    EXPECT_FALSE(buttonOf(panel, "reset")->isEnabled());
    EXPECT_TRUE(panel.findChild<QWidget*>(QStringLiteral("busy")));
    buttonOf(panel, "apply")->click();
    EXPECT_FALSE(panel.state().isWorking);
    EXPECT_EQ(schreiber.schreiber(router->id()), Schreiber::uebertragung);

    schreiber.endet(router->id());
    ASSERT_TRUE(waitUntil([&] { return buttonOf(panel, "apply") && buttonOf(panel, "apply")->isEnabled(); }));
    EXPECT_FALSE(transferNote(panel));

    // A restore holds the router for every other writer until it ends.
    buttonOf(panel, "apply")->click();
    ASSERT_TRUE(device.waitForReceived("OUTPUT LABELS:"));
    EXPECT_EQ(schreiber.schreiber(router->id()), Schreiber::projekt);
    EXPECT_FALSE(schreiber.beginnt(router->id(), Schreiber::uebertragung));
    device.send("ACK\n\n");
    ASSERT_TRUE(waitUntil([&] { return !schreiber.empfaengt(router->id()); }));
}

// Routes and labels that change on the router build nothing on its panel: the same panel
// stands. A change the panel shows (a transfer into the router starting) still shows.
TEST_F(ProjectPanelTest, ChangesOfTheRoutersRoutesAndLabelsBuildNothing)
{
    auto page = makePage();
    page->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(page.get()));
    RouterPanel& panel = *page->routerPanel();
    ASSERT_TRUE(waitUntil([&] { return buttonOf(panel, "save") != nullptr; }));
    ASSERT_TRUE(waitUntilSettled(*page));
    const QPointer<KitButton> save = buttonOf(panel, "save");

    for (int change = 1; change <= 20; ++change) {
        runTask(router->setRoute(0, change % 2));
        runTask(router->setOutputLabel(1, QStringLiteral("Monitor %1").arg(change)));
    }
    ASSERT_TRUE(waitUntil([&] { return router->snapshot().outputLabels.at(1).label == QStringLiteral("Monitor 20"); }));
    ASSERT_TRUE(waitUntilSettled(*page));
    EXPECT_FALSE(save.isNull()) << "the panel was built anew";
    EXPECT_EQ(buttonOf(panel, "save"), save.data());

    GeraeteSchreiber& schreiber = GeraeteSchreiber::shared();
    ASSERT_TRUE(schreiber.beginnt(router->id(), GeraeteSchreiber::Schreiber::uebertragung));
    EXPECT_TRUE(waitUntil([&] { return buttonOf(panel, "save") && !buttonOf(panel, "save")->isEnabled(); }));
    schreiber.endet(router->id());
    EXPECT_TRUE(waitUntil([&] { return buttonOf(panel, "save") && buttonOf(panel, "save")->isEnabled(); }));
}

TEST_F(ProjectPanelTest, DiscardDropsTheFileAndAnEmptySaveSelectionDisablesSaving)
{
    auto page = makePage();
    RouterPanel& panel = *page->routerPanel();
    dialogs.answers = {path(QStringLiteral("x.json"))};
    buttonOf(panel, "save")->click();
    ASSERT_TRUE(waitUntil([&] { return panel.state().message.has_value(); }));
    EXPECT_EQ(inGerman(panel.state().message), std::pair(QStringLiteral("Gesichert: x.json"), false));
    dialogs.answers = {path(QStringLiteral("x.json"))};
    buttonOf(panel, "load")->click();
    ASSERT_TRUE(waitUntil([&] { return panel.state().loaded.has_value() && buttonOf(panel, "discard"); }));
    buttonOf(panel, "discard")->click();
    EXPECT_TRUE(waitUntil([&] { return !panel.state().loaded.has_value() && !buttonOf(panel, "apply"); }));
    EXPECT_FALSE(panel.state().loaded);
    EXPECT_FALSE(buttonOf(panel, "apply"));

    for (QCheckBox* box : panel.findChildren<QCheckBox*>())
        if (box->objectName().isEmpty())
            box->setChecked(false);
    EXPECT_TRUE(waitUntil([&] {
        return panel.state().saveSections.empty() && buttonOf(panel, "save") && !buttonOf(panel, "save")->isEnabled();
    }));
    EXPECT_TRUE(panel.state().saveSections.empty());
    ASSERT_TRUE(buttonOf(panel, "save"));
    EXPECT_FALSE(buttonOf(panel, "save")->isEnabled());
}

// A save that fails reads as a failure, in the danger colour; a save that works stays grey.
TEST_F(ProjectPanelTest, AFailedSaveShowsAsAFailure)
{
    auto page = makePage();
    RouterPanel& panel = *page->routerPanel();
    const auto shownMessage = [&panel]() -> QLabel* {
        for (QLabel* label : panel.findChildren<QLabel*>(QStringLiteral("message")))
            if (!label->isHidden())
                return label;
        return nullptr;
    };
    const struct {
        QString file;
        QString begins;
        QColor color;
    } saves[] = {
        {path(QStringLiteral("fehlt/x.json")), QStringLiteral("Sichern fehlgeschlagen: "), Theme::danger()},
        {path(QStringLiteral("x.json")), QStringLiteral("Gesichert: x.json"), Theme::textSecondary()},
    };
    for (const auto& save : saves) {
        SCOPED_TRACE(save.begins.toStdString());
        dialogs.answers = {save.file};
        buttonOf(panel, "save")->click();
        ASSERT_TRUE(waitUntil([&] { return shownMessage() && shownMessage()->text().startsWith(save.begins); }));
        EXPECT_EQ(shownMessage()->palette().color(QPalette::WindowText), save.color);
    }
}

// Resetting a router asks first. Return and Escape give the question's safe answer, which
// leaves the router as it is; only "Zurücksetzen" itself resets.
TEST_F(ProjectPanelTest, ReturnOrEscapeOnTheResetQuestionResetsNothing)
{
    runTask(router->setOutputLabel(0, QStringLiteral("Beamer")));
    ASSERT_TRUE(waitUntil([&] { return router->snapshot().outputLabels[0].label == QStringLiteral("Beamer"); }));
    auto page = makePage();
    RouterPanel& panel = *page->routerPanel();
    for (const Qt::Key key : {Qt::Key_Return, Qt::Key_Enter, Qt::Key_Escape}) {
        QString question;
        QString defaultAnswer;
        QString escapeAnswer;
        answerWhenOpen<QMessageBox>([&](QMessageBox& box) {
            question = box.text();
            defaultAnswer = box.defaultButton() ? box.defaultButton()->text() : QString();
            escapeAnswer = box.escapeButton() ? box.escapeButton()->text() : QString();
            pressKeyIn(box, key);
        });
        ASSERT_TRUE(waitUntil([&] { return buttonOf(panel, "reset") && buttonOf(panel, "reset")->isEnabled(); }));
        buttonOf(panel, "reset")->click(); // returns once the question is answered
        EXPECT_EQ(question, QStringLiteral("Alle Beschriftungen von „Halle“ werden zurückgesetzt. Das Routing bleibt unverändert."))
            << key;
        EXPECT_EQ(defaultAnswer, QStringLiteral("Abbrechen")) << key;
        EXPECT_EQ(escapeAnswer, QStringLiteral("Abbrechen")) << key;
        spinFor(std::chrono::milliseconds(50));
        EXPECT_FALSE(panel.state().isWorking) << key;
        EXPECT_FALSE(panel.state().report) << key;
        EXPECT_EQ(router->snapshot().outputLabels[0].label, QStringLiteral("Beamer")) << key;
    }

    answerWhenOpen<QMessageBox>([](QMessageBox& box) {
        for (QAbstractButton* button : box.buttons())
            if (box.buttonRole(button) == QMessageBox::DestructiveRole)
                button->click();
    });
    buttonOf(panel, "reset")->click();
    ASSERT_TRUE(waitUntil([&] { return panel.state().report.has_value(); }));
    EXPECT_TRUE(waitUntil([&] { return router->snapshot().outputLabels[0].label != QStringLiteral("Beamer"); }));
}

// Pressed by keyboard, a button of the panel keeps the focus while the panel is drawn
// anew: after the save dialog closes either way, after a load, after a reset whether it was
// confirmed or not (also while the reset runs, the focus stays in the panel). "Verwerfen",
// which goes with the loaded file, hands it to the control after it.
TEST_F(ProjectPanelTest, AButtonPressedByKeyboardKeepsTheFocus)
{
    auto page = makePage();
    page->resize(900, 1000);
    page->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(page.get()));
    QApplication::setActiveWindow(page.get());
    RouterPanel& panel = *page->routerPanel();
    std::vector<QString> strayFocus;
    const QMetaObject::Connection watch =
        QObject::connect(qApp, &QApplication::focusChanged, [&](QWidget*, QWidget* now) {
            if (now && now->window() == page.get() && !panel.isAncestorOf(now))
                strayFocus.push_back(QString::fromLatin1(now->metaObject()->className()) + QLatin1Char(' ') + now->objectName());
        });
    // Presses the named button with Space and waits until the panel was drawn anew (its
    // reset button, there in every state, is a new one).
    const auto press = [&](const char* name) {
        const QPointer<KitButton> reset = buttonOf(panel, "reset");
        KitButton* button = buttonOf(panel, name);
        ASSERT_TRUE(button && reset) << name;
        button->setFocus(Qt::TabFocusReason);
        QTest::keyClick(button, Qt::Key_Space);
        EXPECT_TRUE(waitUntil([&] {
            const KitButton* shown = buttonOf(panel, "reset");
            return shown && shown != reset.data();
        })) << name;
    };
    const auto destructive = [](QMessageBox& box) {
        for (QAbstractButton* button : box.buttons())
            if (box.buttonRole(button) == QMessageBox::DestructiveRole)
                button->click();
    };

    dialogs.answers = {path(QStringLiteral("x.json")), std::nullopt};
    press("save");
    EXPECT_EQ(QApplication::focusWidget(), buttonOf(panel, "save")) << "saved";
    press("save");
    EXPECT_EQ(QApplication::focusWidget(), buttonOf(panel, "save")) << "cancelled";

    dialogs.answers = {path(QStringLiteral("x.json"))};
    press("load");
    EXPECT_EQ(QApplication::focusWidget(), buttonOf(panel, "load"));
    press("discard");
    EXPECT_EQ(QApplication::focusWidget(), buttonOf(panel, "reset"));

    // Escape keeps everything as it was; confirming resets, with the button off meanwhile.
    // Once the question is gone, the window is active again, as the desktop makes it.
    answerWhenOpen<QMessageBox>([](QMessageBox& box) { pressKeyIn(box, Qt::Key_Escape); });
    buttonOf(panel, "reset")->setFocus(Qt::TabFocusReason);
    QTest::keyClick(buttonOf(panel, "reset"), Qt::Key_Space);
    QApplication::setActiveWindow(page.get());
    EXPECT_EQ(QApplication::focusWidget(), buttonOf(panel, "reset")) << "escaped";
    answerWhenOpen<QMessageBox>(destructive);
    press("reset");
    QApplication::setActiveWindow(page.get());
    ASSERT_TRUE(waitUntil([&] {
        return panel.state().report.has_value() && buttonOf(panel, "reset") && buttonOf(panel, "reset")->isEnabled();
    }));
    EXPECT_EQ(QApplication::focusWidget(), buttonOf(panel, "reset")) << "confirmed";
    QObject::disconnect(watch);
    EXPECT_TRUE(strayFocus.empty()) << strayFocus.front().toStdString();
}

} // namespace
} // namespace velvorn::test
