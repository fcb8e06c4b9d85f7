#pragma once

#include "FakeSimulators.h"
#include "Sprache/Localization.h"

#include <QByteArray>
#include <QCoroTask>

#include <memory>
#include <optional>

// What the shared session tests need to know of each device kind: how to make its
// session, what its fake device says, and one command with its wire form and texts.

namespace velvorn::test {

// How the fake device answers commands (the queries of a connect are always answered).
enum class Answer { accept, refuse, silent };

// What the router and the panel kit make and disconnect alike.
template <typename S>
struct KitBase {
    using Session = S;

    static std::unique_ptr<Session> make(QUuid id, QString host, QString customName, QString discoveredName,
                                         std::optional<typename Session::Model> model,
                                         std::optional<typename Session::Snapshot> saved,
                                         const Localization& localization, typename Session::Wiring simulators,
                                         quint16 port)
    {
        return std::make_unique<Session>(id, host, customName, discoveredName, model, saved, localization,
                                         simulators, port);
    }

    // As the connections page does it: the client, then the state.
    static QCoro::Task<void> disconnect(Session& session)
    {
        co_await session.client().disconnect();
        session.setState(SwitcherConnectionState::disconnected());
    }
};

struct RouterKit : KitBase<VideohubSession> {
    using Simulator = FakeVideohubSimulator;
    using Model = VideohubModell;
    using Snapshot = VideohubSnapshot;

    static constexpr const char* name = "Router";
    static inline const QString newEntry = QStringLiteral("Neuer Videohub");
    static inline const QString newEntryInEnglish = QStringLiteral("New Videohub");

    static Model model(const QString& name) { return {name, 12, 12}; }
    static Snapshot reporting(const QString& deviceName)
    {
        Snapshot snapshot;
        snapshot.device = VideohubDevice{deviceName, 12, 12, std::nullopt};
        return snapshot;
    }

    static QByteArray greeting()
    {
        return "VIDEOHUB DEVICE:\nDevice present: true\nModel name: Smart Videohub 12x12\n"
               "Video inputs: 12\nVideo outputs: 12\n\n";
    }
    static QString reportedName() { return QStringLiteral("Smart Videohub 12x12"); }
    // State a described router sends later: labels and routes.
    static QByteArray moreState()
    {
        return "INPUT LABELS:\n0 Kamera 1\n1 Kamera 2\n\nVIDEO OUTPUT ROUTING:\n0 1\n1 0\n\n";
    }
    // Labels and routes, but a device block whose input count runs into the next line, as
    // a real router once sent: the router never describes itself.
    static QByteArray refusedGreeting()
    {
        return "VIDEOHUB DEVICE:\nDevice present: true\nModel name: Smart Videohub 40x40\n"
               "Video inputs: 41Video processing units: 0\nVideo outputs: 40\n\n"
               "INPUT LABELS:\n0 Kamera 1\n1 Kamera 2\n\nVIDEO OUTPUT ROUTING:\n0 1\n1 0\n\n";
    }
    static QByteArray terminator() { return "\n\n"; }
    static QByteArray reply(const QByteArray&, Answer answer)
    {
        return answer == Answer::accept ? "ACK\n\n" : answer == Answer::refuse ? "NAK\n\n" : QByteArray();
    }

    static QCoro::Task<void> command(Session& session) { return session.setRoute(1, 2); }
    static QByteArray commandWire() { return "VIDEO OUTPUT ROUTING:\n1 2\n\n"; }
    static QString refusedText() { return VideohubClientError::commandRejected().message(); }
    static QString notConnectedText() { return VideohubClientError::notConnected().message(); }
};

struct PanelKit : KitBase<PanelSession> {
    using Simulator = FakePanelSimulator;
    using Model = PanelModell;
    using Snapshot = PanelSnapshot;

    static constexpr const char* name = "Panel";
    static inline const QString newEntry = QStringLiteral("Neues Smart Control");
    static inline const QString newEntryInEnglish = QStringLiteral("New Smart Control");

    static Model model(const QString& name) { return {name, 10, 4}; }
    // A panel reports its label as its name; its model name must not count.
    static Snapshot reporting(const QString& deviceName)
    {
        Snapshot snapshot;
        snapshot.device = PanelDevice{};
        snapshot.device->model = QStringLiteral("Videohub Smart Control");
        snapshot.device->label = deviceName;
        return snapshot;
    }

    static QByteArray greeting()
    {
        return "SMART DEVICE:\nModel: Videohub Smart Control\nLabel: Regie\nHostname: panel-1\n"
               "Unique ID: 7C2E0D\nInput count: 40\nInputs across: 10\nInputs down: 4\n"
               "Output count: 40\nOperation mode: Normal\n\n";
    }
    static QString reportedName() { return QStringLiteral("Regie"); }
    // State a described panel sends later: button labels and routes.
    static QByteArray moreState() { return "BUTTON LABEL:\n0 Kamera 1\n1 Kamera 2\n\nBUTTON SDI_A:\n0 3\n\n"; }
    // Buttons and settings, but never the block that describes the panel.
    static QByteArray refusedGreeting()
    {
        return "BUTTON LABEL:\n0 Kamera 1\n1 Kamera 2\n\nBUTTON SDI_A:\n0 3\n\nSETTINGS:\nTake mode: 1\n\n";
    }
    static QByteArray terminator() { return "\n\n"; }
    static QByteArray reply(const QByteArray&, Answer answer)
    {
        return answer == Answer::accept ? "ACK\n\n" : answer == Answer::refuse ? "NAK\n\n" : QByteArray();
    }

    static QCoro::Task<void> command(Session& session) { return session.setTakeMode(1); }
    static QByteArray commandWire() { return "SETTINGS:\nTake mode: 1\n\n"; }
    static QString refusedText() { return PanelClientError::commandRejected().message(); }
    static QString notConnectedText() { return PanelClientError::notConnected().message(); }
};

struct RecorderKit {
    using Session = HyperDeckSession;
    using Simulator = FakeHyperDeckSimulator;
    using Model = HyperDeckModell;
    using Snapshot = HyperDeckSnapshot;

    static constexpr const char* name = "Recorder";
    static inline const QString newEntry = QStringLiteral("Neues HyperDeck");
    static inline const QString newEntryInEnglish = QStringLiteral("New HyperDeck");

    static std::unique_ptr<Session> make(QUuid id, QString host, QString customName, QString discoveredName,
                                         std::optional<Model> model, std::optional<Snapshot> saved,
                                         const Localization& localization, Session::Wiring simulators,
                                         quint16 port)
    {
        return std::make_unique<Session>(id, host, customName, discoveredName, QString(), model, saved,
                                         localization, simulators, port);
    }

    static Model model(const QString& name) { return {name, 2, 2, true, QStringLiteral("2160p60")}; }
    static Snapshot reporting(const QString& deviceName)
    {
        Snapshot snapshot;
        snapshot.device = HyperDeckDevice{};
        snapshot.device->model = deviceName;
        return snapshot;
    }

    static QByteArray greeting()
    {
        return "500 connection info:\r\nprotocol version: 1.11\r\nmodel: HyperDeck Studio HD Plus\r\n\r\n";
    }
    static QString reportedName() { return QStringLiteral("HyperDeck Studio HD Plus"); }
    // A notice a described recorder sends later.
    static QByteArray moreState() { return "508 transport info:\r\nstatus: record\r\nslot id: 2\r\n\r\n"; }
    // Transport and slot notices, but never the greeting that describes the recorder.
    static QByteArray refusedGreeting()
    {
        return "508 transport info:\r\nstatus: play\r\nslot id: 1\r\nclip id: 3\r\n\r\n"
               "502 slot info:\r\nslot id: 1\r\nstatus: mounted\r\nvolume name: Disk A\r\n\r\n";
    }
    static QByteArray terminator() { return "\n"; }

    // Answers the queries of a connect and of a refresh like a recorder with two mounted
    // slots, "Disk A" and "Disk B"; the first format step gets the token "ab12cd34".

    static QByteArray reply(const QByteArray& request, Answer answer)
    {
        if (request.startsWith("notify: "))
            return "200 ok\r\n";
        if (request == "device info")
            return "204 device info:\r\nprotocol version: 1.11\r\nmodel: HyperDeck Studio HD Plus\r\n"
                   "unique id: 42\r\nslot count: 2\r\nname: Deck\r\n\r\n";
        if (request == "remote")
            return "210 remote info:\r\nenabled: true\r\n\r\n";
        if (request == "transport info")
            return "208 transport info:\r\nstatus: stopped\r\nspeed: 0\r\nslot id: 1\r\nclip id: none\r\n\r\n";
        if (request == "clips get")
            return "205 clips info:\r\nclip count: 0\r\n\r\n";
        if (request.startsWith("slot info: slot id: ")) {
            const QByteArray slot = request.mid(20);
            return "202 slot info:\r\nslot id: " + slot + "\r\nstatus: mounted\r\nvolume name: Disk "
                + (slot == "1" ? "A" : "B") + "\r\n\r\n";
        }
        if (request.startsWith("format: slot id: "))
            return "216 format ready:\r\n  ab12cd34  \r\n\r\n";
        return answer == Answer::accept ? "200 ok\r\n" : answer == Answer::refuse ? "150 invalid state\r\n"
                                                                                  : QByteArray();
    }

    // The queries of one refresh, in order.
    static QByteArray refreshWire()
    {
        return "device info\nremote\ntransport info\nclips get\nslot info: slot id: 1\nslot info: slot id: 2\n";
    }

    static QCoro::Task<void> command(Session& session) { return session.stop(); }
    static QByteArray commandWire() { return "stop\n"; }
    static QString refusedText() { return HyperDeckClientError::invalidState().message(); }
    static QString notConnectedText() { return HyperDeckClientError::notConnected().message(); }

    static QCoro::Task<void> disconnect(Session& session) { return session.disconnect(); }
};

} // namespace velvorn::test
