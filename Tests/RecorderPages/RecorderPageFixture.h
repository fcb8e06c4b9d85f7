/*
 * Gives the recorder page tests an application state they control and the sessions to fill it
 * with. The state owns the sessions, derives its device list from them on request and signals each
 * addition, removal and choice, which is how a page under test learns of them. The fake recorder
 * gets its greeting and replies in SetUp, before a test can connect to it. A test then either
 * connects a session over local TCP or sets a session's snapshot and state by hand. On the way out
 * the sessions go first, and the event loop runs on briefly while the device is still there.
 */
#pragma once

#include "FakeTcpDevice.h"
#include "HyperDeck/HyperDeckRecorders.h"
#include "HyperDeck/HyperDeckSession.h"
#include "Preferences/MemoryPreferencesStore.h"
#include "Sessions/SessionKits.h"
#include "Sprache/Localization.h"
#include "Support/AsyncTest.h"
#include "AppState/DeviceList.h"

#include <QLabel>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace velvorn::test {

// The application state as the recorder page sees it: sessions the test makes, the
// occasion, and the collective runs counted.
class FakeRecorders final : public HyperDeckRecorders {
public:
    class List final : public DeviceList {
    public:
        explicit List(FakeRecorders& owner)
            : m_owner(owner)
        {
        }
        std::vector<Entry> entries() const override
        {
            // Built anew on each call, so it follows the current sessions without a copy to keep
            // in step.
            std::vector<Entry> result;
            for (HyperDeckSession* session : m_owner.hyperDecks())
                result.push_back({session->id(), session->displayName(), session->state(), session->istSimulator()});
            return result;
        }
        std::optional<QUuid> selectedId() const override { return selection; }
        void setSelectedId(const QUuid& id) override
        {
            // Stored before the signal, so that a listener asking for the selection gets the new
            // id. The id is not checked against the entries.
            selection = id;
            emit changed();
        }
        std::optional<QUuid> selection;

    private:
        FakeRecorders& m_owner;
    };

    // The pointers do not own the sessions and are dead once remove() or a cleared vector destroys
    // them.
    std::vector<HyperDeckSession*> hyperDecks() const override
    {
        std::vector<HyperDeckSession*> result;
        for (const auto& session : sessions)
            result.push_back(session.get());
        return result;
    }
    DeviceList& deviceList() override { return list; }
    // Counts the request only; no session appears.
    void addHyperDeck() override { ++adds; }
    QString occasion() const override { return m_occasion; }
    void setOccasion(const QString& occasion) override
    {
        m_occasion = occasion;
        emit occasionChanged();
    }
    QCoro::Task<void> startAllRecordings() override
    {
        // A QCoro task runs as soon as it is called, so the count rises even before anyone awaits
        // it.
        ++starts;
        co_return;
    }
    QCoro::Task<void> stopAllRecordings() override
    {
        ++stops;
        co_return;
    }

    HyperDeckSession& add(std::unique_ptr<HyperDeckSession> session)
    {
        // Taken before the pointer is moved away. The session itself stays where it is on the
        // heap, so the reference holds even when the vector grows.
        HyperDeckSession& added = *session;
        sessions.push_back(std::move(session));
        // Passes a session's own changes on as changes of the list, since the entries carry its
        // name and state.
        QObject::connect(&added, &HyperDeckSession::changed, &list, &DeviceList::changed);
        emit hyperDecksChanged();
        emit list.changed();
        return added;
    }
    void remove(HyperDeckSession& session)
    {
        // The session is destroyed here, before the signals, so listeners already find it gone.
        // The selection stays as it was, even if it names this session.
        std::erase_if(sessions, [&](const auto& held) { return held.get() == &session; });
        emit hyperDecksChanged();
        emit list.changed();
    }

    std::vector<std::unique_ptr<HyperDeckSession>> sessions;
    // Only stores the reference to its owner during construction. Declared after the sessions, it
    // is destroyed before them.
    List list {*this};
    int adds = 0;
    int starts = 0;
    int stops = 0;

private:
    QString m_occasion;
};

// Recorder sessions for the page tests: real ones against a fake recorder on 127.0.0.1,
// and ones whose state the test sets directly.
class RecorderPageTest : public testing::Test {
protected:
    void SetUp() override { serve(); }
    // A removed session's listening task ends on the event loop's next turns.
    void TearDown() override
    {
        recorders.sessions.clear();
        spinFor(50ms);
    }

    static Localization localizationIn(const char* language)
    {
        return Localization(std::make_shared<MemoryPreferencesStore>(), {QString::fromLatin1(language)});
    }

    // The fake recorder answers like RecorderKit's; `confirmReply` answers the second
    // format step when set.
    void serve()
    {
        device.setGreeting(RecorderKit::greeting());
        // The reply is looked up for each request, so a test can set confirmReply after the
        // session has connected.
        device.setResponder("\n", [this](const QByteArray& request) {
            if (confirmReply && request.startsWith("format: confirm: "))
                return *confirmReply;
            return RecorderKit::reply(request, Answer::accept);
        });
    }

    // The session is not yet in the recorders and belongs to the caller. It uses the fake
    // recorder's port, so a connect() reaches that device.
    std::unique_ptr<HyperDeckSession> session(QString customName = {}, QString shortLabel = {})
    {
        return std::make_unique<HyperDeckSession>(QUuid::createUuid(), QStringLiteral("127.0.0.1"),
                                                  std::move(customName), QString(), std::move(shortLabel),
                                                  std::nullopt, std::nullopt, german, HyperDeckSimulatorWiring {},
                                                  device.port());
    }

    // A session connected to the fake recorder.
    HyperDeckSession& connected(QString customName = {}, QString shortLabel = {})
    {
        HyperDeckSession& added = recorders.add(session(std::move(customName), std::move(shortLabel)));
        runTask(added.connect());
        // EXPECT and not ASSERT, because ASSERT can only be used in a function that returns
        // nothing.
        EXPECT_EQ(added.state(), SwitcherConnectionState::connected());
        return added;
    }

    // A session that shows `snapshot` in `state`, without a recorder behind it.
    HyperDeckSession& showing(const HyperDeckSnapshot& snapshot,
                              SwitcherConnectionState state = SwitcherConnectionState::connected(),
                              QString customName = {})
    {
        HyperDeckSession& added = recorders.add(session(std::move(customName)));
        // The snapshot goes in before the state, so whoever reacts to the new state already finds
        // the data. connect() is never called.
        added.setSnapshot(snapshot);
        added.setState(std::move(state));
        return added;
    }

    // The mark is an earlier size of received(); if nothing came since, the result is empty.
    QByteArray sentSince(qsizetype mark) const { return device.received().mid(mark); }

    static void click(QWidget* widget)
    {
        ASSERT_NE(widget, nullptr);
        // Asks whether the widget or a parent inside the window is hidden. QTest would otherwise
        // send the click to a hidden widget as well.
        ASSERT_TRUE(widget->isVisibleTo(widget->window())) << "a hidden control cannot be pressed";
        QTest::mouseClick(widget, Qt::LeftButton);
    }

    // A missing label gives a readable mismatch in a comparison instead of a crash.
    static QString textOf(const QLabel* label) { return label ? label->text() : QStringLiteral("<none>"); }

    // Lays a window out at a size and lets it settle.
    static void settle(QWidget& window, QSize size = {980, 640})
    {
        window.resize(size);
        window.show();
        // Handling events can post new ones, such as layout requests, so one pass may not be
        // enough.
        for (int pass = 0; pass < 3; ++pass) {
            QCoreApplication::sendPostedEvents();
            QCoreApplication::processEvents();
        }
    }

    // The order matters: members are destroyed in reverse, so the recorders and their sessions go
    // before the device and the Localization they were built with.
    Localization german = localizationIn("de");
    FakeTcpDevice device;
    FakeRecorders recorders;
    std::optional<QByteArray> confirmReply;
};

// Remote control is switched on, and the timecode stays empty unless the test gives one.
inline HyperDeckSnapshot transportSnapshot(QString status, QString displayTimecode = {})
{
    HyperDeckSnapshot snapshot;
    snapshot.remoteEnabled = true;
    snapshot.transport.status = std::move(status);
    snapshot.transport.displayTimecode = std::move(displayTimecode);
    return snapshot;
}

} // namespace velvorn::test
