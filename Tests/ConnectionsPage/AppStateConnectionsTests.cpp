#include "PageTestBase.h"

#include "AppState/AppState.h"
#include "Credentials/MemoryCredentialStore.h"
#include "FakeTcpDevice.h"
#include "Simulator/AtemModelle.h"
#include "Simulator/HyperDeckModelle.h"
#include "Simulator/PanelModelle.h"
#include "Simulator/SimulatorSpeicher.h"
#include "Simulator/VideohubModelle.h"
#include "UI/KitButton.h"
#include "UI/MessageLine.h"
#include "Verbindungen/AppStateConnections.h"
#include "Verbindungen/BoundField.h"
#include "Verbindungen/ConnectionGroup.h"
#include "Verbindungen/ConnectionsPage.h"
#include "Verbindungen/RealDeviceRow.h"
#include "Verbindungen/SimulatorRow.h"

#include <QLabel>
#include <QMenu>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>
#include <QToolButton>

#include <algorithm>

using namespace velvorn;
using namespace velvorn::test;
using namespace std::chrono_literals;

namespace {

using Kind = DeviceDiscovery::Kind;
using State = SwitcherConnectionState;

// The model of a kind with the longest name: the widest a picker is asked to show.
template <typename Modell>
const Modell& longestName(const std::vector<Modell>& modelle)
{
    return *std::max_element(modelle.begin(), modelle.end(), [](const Modell& left, const Modell& right) {
        return left.name.size() < right.name.size();
    });
}

// The visible widgets of `page` that reach past the right edge of what its scroll area
// shows, and whether the area scrolls sideways. Names the widget and where it ends.
QStringList overflowing(QWidget& page)
{
    auto* scroll = page.findChild<QScrollArea*>();
    QStringList found;
    if (!scroll || !scroll->widget())
        return {QStringLiteral("no scroll area")};
    QWidget* viewport = scroll->viewport();
    if (scroll->horizontalScrollBar()->isVisible())
        found << QStringLiteral("horizontal scroll bar");
    if (scroll->widget()->minimumSizeHint().width() > viewport->width())
        found << QStringLiteral("content needs %1 of %2")
                     .arg(scroll->widget()->minimumSizeHint().width())
                     .arg(viewport->width());
    for (QWidget* child : scroll->widget()->findChildren<QWidget*>()) {
        if (!child->isVisibleTo(&page) || child->isWindow())
            continue;
        const int right = child->mapTo(viewport, QPoint(child->width(), 0)).x();
        if (right > viewport->width()) {
            const auto* label = qobject_cast<const QLabel*>(child);
            found << QStringLiteral("%1 \"%2\" ends at %3 of %4")
                         .arg(QString::fromLatin1(child->metaObject()->className()),
                              label ? label->text() : child->accessibleName())
                         .arg(right)
                         .arg(viewport->width());
        }
    }
    return found;
}

// The application state over stores in memory; real switchers get a fake client and real
// routers live on the test's own port.
class AppStateConnectionsTest : public PageTestBase {
protected:
    AppStateConnectionsTest()
    {
        AppStateWiring wiring;
        wiring.simulatorSpeicher = std::make_shared<SimulatorSpeicher>(prefs, std::make_shared<MemoryCredentialStore>());
        wiring.switcherClient = [] { return std::make_shared<FakeSwitcherClient>(); };
        wiring.geraetePort = [this](DeviceGroup) { return router.port(); };
        state = std::make_unique<AppState>(DeviceStore {QStringLiteral("Velvorn.devices"), prefs}, std::move(wiring),
                                           german_);
    }

    void TearDown() override
    {
        page.reset();
        state.reset();
        PageTestBase::TearDown();
    }

    ConnectionsPage& makePage()
    {
        page.reset(makeConnectionsPage(*state, german_, std::make_unique<FakeBrowserBackend>(log), [](Kind) -> QDialog* { return nullptr; }));
        auto* connections = qobject_cast<ConnectionsPage*>(page.get());
        EXPECT_NE(connections, nullptr);
        return *connections;
    }

    FakeTcpDevice router;
    std::shared_ptr<MemoryPreferencesStore> prefs = std::make_shared<MemoryPreferencesStore>();
    std::unique_ptr<AppState> state;
    std::unique_ptr<QWidget> page;
};

TEST_F(AppStateConnectionsTest, AddsEachKindToItsOwnListAndRemovesByIdentity)
{
    AppStateConnections connections(*state);
    int announced = 0;
    QObject::connect(&connections, &ConnectionsModel::listsChanged, [&] { ++announced; });

    connections.add(Kind::atem, QStringLiteral("10.0.0.1"), QStringLiteral("Regie"));
    connections.add(Kind::videohub, QString(), QString());
    connections.add(Kind::panel, QStringLiteral("panel.local"), QString());
    connections.add(Kind::hyperdeck, QStringLiteral("10.0.0.4"), QStringLiteral("Deck"));
    EXPECT_GE(announced, 4);
    ASSERT_EQ(state->atems().size(), 1u);
    EXPECT_EQ(state->atems()[0]->host(), QStringLiteral("10.0.0.1"));
    EXPECT_EQ(state->atems()[0]->discoveredName(), QStringLiteral("Regie"));
    EXPECT_EQ(state->atems()[0]->customName(), QString());
    EXPECT_EQ(state->atems()[0]->state(), State::disconnected()) << "adding never connects";
    ASSERT_EQ(state->hyperDecks().size(), 1u);
    EXPECT_EQ(state->hyperDecks()[0]->shortLabel(), QString());

    const std::vector<std::shared_ptr<RowSession>> panels = connections.entries(Kind::panel);
    ASSERT_EQ(panels.size(), 1u);
    EXPECT_EQ(panels[0]->host(), QStringLiteral("panel.local"));
    EXPECT_EQ(panels[0]->kind(), Kind::panel);

    const QUuid deck = state->hyperDecks()[0]->id();
    runTask(connections.remove(Kind::atem, deck));
    EXPECT_EQ(state->hyperDecks().size(), 1u) << "an id is looked up in its own kind only";
    EXPECT_EQ(state->atems().size(), 1u);
    runTask(connections.remove(Kind::hyperdeck, deck));
    EXPECT_TRUE(connections.entries(Kind::hyperdeck).empty());
    EXPECT_EQ(connections.entries(Kind::atem).size(), 1u);
}

// A new user: adds an empty router entry, types the address of the router on 127.0.0.1,
// connects with Return, adds a simulator beside it and removes the real entry.
TEST_F(AppStateConnectionsTest, RouterFromAnEmptyEntryToConnectedAndRemoved)
{
    ConnectionsPage& connections = makePage();
    ConnectionGroup& routers = *connections.group(Kind::videohub);
    router.setGreeting("VIDEOHUB DEVICE:\nDevice present: true\nModel name: Smart Videohub 12x12\n"
                       "Video inputs: 12\nVideo outputs: 12\n\n");
    router.setResponder("\n\n", [](const QByteArray&) { return QByteArray("ACK\n\n"); });

    routers.rebuildAddMenu();
    routers.addMenu()->actions().back()->trigger(); // "Leeren Eintrag anlegen"
    ASSERT_EQ(state->videohubs().size(), 1u);
    auto* row = qobject_cast<RealDeviceRow*>(routers.rows().front());
    ASSERT_NE(row, nullptr);
    EXPECT_TRUE(row->removeButton()->isHidden()) << "the lone router stays";
    EXPECT_FALSE(row->connectButton()->isEnabled());

    QTest::keyClicks(row->addressField(), QStringLiteral("127.0.0.1"));
    VideohubSession& session = *state->videohubs().front();
    EXPECT_EQ(session.host(), QStringLiteral("127.0.0.1"));
    EXPECT_NE(prefs->bytes(QStringLiteral("Velvorn.devices")).value_or(QByteArray()).indexOf("127.0.0.1"), -1)
        << "every keystroke is stored";
    EXPECT_TRUE(row->connectButton()->isEnabled());
    QTest::keyClick(row->addressField(), Qt::Key_Return);
    ASSERT_TRUE(waitUntil([&] { return session.state() == State::connected(); }));
    EXPECT_EQ(row->stateLabel()->text(), QStringLiteral("Verbunden"));
    EXPECT_FALSE(row->identityLabel()->isEmpty());

    state->addVideohubSimulator(VideohubModelle::voreinstellung(), QStringLiteral("Probe"));
    ASSERT_EQ(routers.rows().size(), 2u);
    EXPECT_NE(qobject_cast<SimulatorRow*>(routers.rows().back()), nullptr);
    EXPECT_EQ(routers.rows().front(), row) << "the real row stays as it was";
    ASSERT_FALSE(row->removeButton()->isHidden());

    row->removeButton()->click();
    ASSERT_TRUE(waitUntil([&] { return state->videohubs().size() == 1u; }));
    ASSERT_TRUE(router.waitForClientClosed());
    ASSERT_TRUE(waitUntil([&] { return routers.rows().size() == 1u; }));
    EXPECT_NE(qobject_cast<SimulatorRow*>(routers.rows().front()), nullptr);
}

// In a narrow detail area every part of the page stays within its width, in every language:
// the fields and pickers give way, the status and the remove button stay in view.
TEST_F(AppStateConnectionsTest, FitsANarrowDetailAreaInEveryLanguage)
{
    const QString longName = QStringLiteral("Regie Studio Nord Übertragungswagen");
    page.reset(makeConnectionsPage(*state, german_, std::make_unique<FakeBrowserBackend>(log), [](Kind) -> QDialog* { return nullptr; }));
    page->resize(740, 640);
    page->show();
    const auto check = [&](const char* what) {
        for (const AppLanguage language : {AppLanguage::de, AppLanguage::en, AppLanguage::fr}) {
            german_.setLanguage(language);
            for (const int width : {740, 1260}) {
                page->resize(width, 640);
                QCoreApplication::processEvents();
                const QStringList problems = overflowing(*page);
                EXPECT_TRUE(problems.isEmpty())
                    << problems.join(QStringLiteral("; ")).toStdString() << "\n"
                    << what << ", language " << int(language) << ", " << width << " px";
            }
        }
    };
    check("placeholders only");

    state->addATEMSimulator(AtemModelle::ausstattung(longestName(AtemModelle::alle())), longName);
    state->addVideohubSimulator(longestName(VideohubModelle::alle()), longName);
    state->addHyperDeckSimulator(longestName(HyperDeckModelle::alle()), longName, QStringLiteral("K12"));
    state->addPanelSimulator(longestName(PanelModelle::alle()), longName);
    AppStateConnections connections(*state);
    for (const Kind kind : {Kind::atem, Kind::videohub, Kind::hyperdeck, Kind::panel})
        connections.add(kind, QStringLiteral("studio-nord-regie.example.local"), longName);
    ASSERT_EQ(state->hyperDecks().size(), 2u);
    check("a simulator and a real entry of each kind");
}

} // namespace
