#include "PageTestBase.h"

#include "ATEM/ATEMSession.h"
#include "FakeSwitcherClient.h"
#include "HyperDeck/HyperDeckSession.h"
#include "Panel/PanelSession.h"
#include "Videohub/VideohubSession.h"
#include "Discovery/ServiceBrowserBackend.h"
#include "Verbindungen/AppStateConnections.h"
#include "Verbindungen/ConnectionGroup.h"
#include "Verbindungen/RealDeviceRow.h"

#include <QMenu>
#include <QToolButton>

namespace velvorn::test {

// The members of the application state that the connections page uses, with the same
// signatures, over real sessions it owns.
class StandInAppState final : public QObject {
    Q_OBJECT

public:
    explicit StandInAppState(const Localization& localization) : m_localization(localization) {}

    const std::vector<ATEMSession*>& atems() const { return m_atems; }
    const std::vector<VideohubSession*>& videohubs() const { return m_videohubs; }
    const std::vector<PanelSession*>& panels() const { return m_panels; }
    const std::vector<HyperDeckSession*>& hyperDecks() const { return m_hyperDecks; }

    ATEMSession* atem(const QUuid& id) const { return find(m_atems, id); }
    VideohubSession* videohub(const QUuid& id) const { return find(m_videohubs, id); }
    PanelSession* panel(const QUuid& id) const { return find(m_panels, id); }
    HyperDeckSession* hyperDeck(const QUuid& id) const { return find(m_hyperDecks, id); }

    ATEMSession* addATEM(QString host, QString customName, QString discoveredName)
    {
        return append(m_atems, new ATEMSession(QUuid::createUuid(), host, customName, discoveredName,
                                               std::make_shared<FakeSwitcherClient>(), m_localization, this));
    }
    VideohubSession* addVideohub(QString host, QString customName, QString discoveredName)
    {
        return append(m_videohubs, new VideohubSession(QUuid::createUuid(), host, customName, discoveredName,
                                                       std::nullopt, std::nullopt, m_localization, {},
                                                       VideohubSession::standardPort, this));
    }
    PanelSession* addPanel(QString host, QString customName, QString discoveredName)
    {
        return append(m_panels, new PanelSession(QUuid::createUuid(), host, customName, discoveredName, std::nullopt,
                                                 std::nullopt, m_localization, {}, PanelSession::standardPort, this));
    }
    HyperDeckSession* addHyperDeck(QString host, QString customName, QString discoveredName, QString shortLabel)
    {
        return append(m_hyperDecks, new HyperDeckSession(QUuid::createUuid(), host, customName, discoveredName,
                                                         shortLabel, std::nullopt, std::nullopt, m_localization, {},
                                                         HyperDeckSession::standardPort, this));
    }

    QCoro::Task<void> removeATEM(ATEMSession& session) { return take(m_atems, session); }
    QCoro::Task<void> removeVideohub(VideohubSession& session) { return take(m_videohubs, session); }
    QCoro::Task<void> removePanel(PanelSession& session) { return take(m_panels, session); }
    QCoro::Task<void> removeHyperDeck(HyperDeckSession& session) { return take(m_hyperDecks, session); }

    std::vector<QUuid> removed;

signals:
    void changed();

private:
    template <typename Session>
    static Session* find(const std::vector<Session*>& list, const QUuid& id)
    {
        for (Session* session : list) {
            if (session->id() == id)
                return session;
        }
        return nullptr;
    }

    template <typename Session>
    Session* append(std::vector<Session*>& list, Session* session)
    {
        list.push_back(session);
        emit changed();
        return session;
    }

    template <typename Session>
    QCoro::Task<void> take(std::vector<Session*>& list, Session& session)
    {
        removed.push_back(session.id());
        std::erase(list, &session);
        session.deleteLater();
        emit changed();
        co_return;
    }

    const Localization& m_localization;
    std::vector<ATEMSession*> m_atems;
    std::vector<VideohubSession*> m_videohubs;
    std::vector<PanelSession*> m_panels;
    std::vector<HyperDeckSession*> m_hyperDecks;
};

} // namespace velvorn::test

using namespace velvorn;
using namespace velvorn::test;
using namespace std::chrono_literals;

namespace {

using Kind = DeviceDiscovery::Kind;

class AppStateConnectionsTest : public PageTestBase {
protected:
    void TearDown() override
    {
        page.reset();
        delete state;
        PageTestBase::TearDown();
    }

    StandInAppState* state = new StandInAppState(german_);
    std::unique_ptr<QWidget> page;
};

TEST_F(AppStateConnectionsTest, AddsEachKindToItsOwnListAndRemovesByIdentity)
{
    AppStateConnections<StandInAppState> connections(*state);
    int announced = 0;
    QObject::connect(&connections, &ConnectionsModel::listsChanged, [&] { ++announced; });

    connections.add(Kind::atem, QStringLiteral("10.0.0.1"), QStringLiteral("Regie"));
    connections.add(Kind::videohub, QString(), QString());
    connections.add(Kind::panel, QStringLiteral("panel.local"), QString());
    connections.add(Kind::hyperdeck, QStringLiteral("10.0.0.4"), QStringLiteral("Deck"));
    EXPECT_EQ(announced, 4);
    ASSERT_EQ(state->atems().size(), 1u);
    EXPECT_EQ(state->atems()[0]->host(), QStringLiteral("10.0.0.1"));
    EXPECT_EQ(state->atems()[0]->discoveredName(), QStringLiteral("Regie"));
    EXPECT_EQ(state->atems()[0]->customName(), QString());
    EXPECT_EQ(state->atems()[0]->state(), SwitcherConnectionState::disconnected()) << "adding never connects";
    ASSERT_EQ(state->hyperDecks().size(), 1u);
    EXPECT_EQ(state->hyperDecks()[0]->shortLabel(), QString());

    const std::vector<std::shared_ptr<RowSession>> panels = connections.entries(Kind::panel);
    ASSERT_EQ(panels.size(), 1u);
    EXPECT_EQ(panels[0]->host(), QStringLiteral("panel.local"));
    EXPECT_EQ(panels[0]->kind(), Kind::panel);

    const QUuid deck = state->hyperDecks()[0]->id();
    runTask(connections.remove(Kind::atem, deck));
    EXPECT_TRUE(state->removed.empty()) << "an id is looked up in its own kind only";
    runTask(connections.remove(Kind::hyperdeck, deck));
    EXPECT_EQ(state->removed, (std::vector {deck}));
    EXPECT_TRUE(connections.entries(Kind::hyperdeck).empty());
    EXPECT_EQ(connections.entries(Kind::atem).size(), 1u);
}

TEST_F(AppStateConnectionsTest, PageOverTheStateAddsFromItsMenusAndRemovesRows)
{
    page.reset(makeConnectionsPage(*state, german_, std::make_unique<FakeBrowserBackend>(log), [](Kind) {}));
    auto* connections = qobject_cast<ConnectionsPage*>(page.get());
    ASSERT_NE(connections, nullptr);
    ConnectionGroup& routers = *connections->group(Kind::videohub);

    routers.rebuildAddMenu();
    routers.addMenu()->actions().back()->trigger(); // "Leeren Eintrag anlegen"
    routers.rebuildAddMenu();
    routers.addMenu()->actions().back()->trigger();
    ASSERT_EQ(state->videohubs().size(), 2u);
    ASSERT_EQ(routers.rows().size(), 2u);

    auto* first = qobject_cast<RealDeviceRow*>(routers.rows().front());
    ASSERT_NE(first, nullptr);
    EXPECT_FALSE(first->removeButton()->isHidden());
    const QUuid firstId = state->videohubs().front()->id();
    first->removeButton()->click();
    EXPECT_EQ(state->removed, (std::vector {firstId}));
    spinFor(20ms);
    ASSERT_EQ(routers.rows().size(), 1u);
    auto* last = qobject_cast<RealDeviceRow*>(routers.rows().front());
    ASSERT_NE(last, nullptr);
    EXPECT_TRUE(last->removeButton()->isHidden()) << "the lone router stays";
}

} // namespace

#include "AppStateConnectionsTests.moc"
