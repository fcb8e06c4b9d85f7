#pragma once

#include "HyperDeck/HyperDeckConnection.h"
#include "Session/ClientSession.h"
#include "Simulator/SimuliertesHyperDeck.h"

namespace velvorn {

struct HyperDeckSessionTraits {
    using Client = HyperDeckClient;
    using Connection = HyperDeckConnection;
    using Simulator = HyperDeckSimulatorControl;
    using StandardSimulator = SimuliertesHyperDeck;
    using Model = HyperDeckModell;
    using Snapshot = HyperDeckSnapshot;
    using Event = HyperDeckClientEvent;

    static constexpr quint16 port = 9993;

    static QString reportedName(const HyperDeckSnapshot& snapshot)
    {
        return snapshot.device ? snapshot.device->model : QString();
    }
    static QString newEntryText() { return QStringLiteral("Neues HyperDeck"); }
};

using HyperDeckSimulatorWiring = ClientSession<HyperDeckSessionTraits>::Wiring;

// One recorder entry, real or simulated. Every command clears the error text, awaits one
// client call and leaves the call's failure as the error text; the recorder's new state
// arrives as the client's announcements.
class HyperDeckSession final : public ClientSession<HyperDeckSessionTraits> {
    Q_OBJECT

public:
    // A formatting whose first step the recorder answered with `token`; only the token is
    // sent again, the rest is for the confirmation question.
    struct Formatierung {
        std::int64_t slotId = 0;
        QString token;
        HyperDeckFileSystem fileSystem = HyperDeckFileSystem::exFAT;
        QString volumeName;

        friend bool operator==(const Formatierung&, const Formatierung&) = default;
    };

    // Simulated with a model, else real; see ClientSession.
    HyperDeckSession(QUuid id, QString host, QString customName, QString discoveredName, QString shortLabel,
                     std::optional<HyperDeckModell> simuliertesModell,
                     std::optional<HyperDeckSnapshot> gespeicherterStand, const Localization& localization,
                     HyperDeckSimulatorWiring simulators = {}, quint16 devicePort = standardPort,
                     QObject* parent = nullptr);

    // Every assignment calls `onChange`.
    const QString& shortLabel() const { return m_shortLabel; }
    void setShortLabel(QString label);

    // Set by a successful first format step; the slots page clears it when the user cancels.
    const std::optional<Formatierung>& formatierung() const { return m_formatierung; }
    void setFormatierung(std::optional<Formatierung> formatierung);

    bool istSimulator() const { return simuliertesModell().has_value(); }

    // The short label that goes into clip names: `shortLabel` trimmed, or else the custom
    // name trimmed (which may be empty).
    QString dateiKuerzel() const;

    // Disconnects the client; keeps the last state and error text, drops a prepared
    // formatting.
    QCoro::Task<void> disconnect();

    QCoro::Task<void> refresh();
    QCoro::Task<void> setRemoteEnabled(bool enabled);
    QCoro::Task<void> play();
    QCoro::Task<void> play(std::int64_t clipId);
    QCoro::Task<void> stop();
    QCoro::Task<void> gotoClip(std::int64_t clipId);
    // Records under `name` as given, or without a name.
    QCoro::Task<void> record(std::optional<QString> name);
    // Records under the name composed of the occasion and `dateiKuerzel`, or without a
    // name when that comes out empty.
    QCoro::Task<void> recordForOccasion(const QString& occasion);
    QCoro::Task<void> selectSlot(std::int64_t slotId);
    QCoro::Task<void> identify(bool enabled);

    // First format step: asks the recorder for its token and keeps the formatting.
    QCoro::Task<void> prepareFormat(std::int64_t slotId, HyperDeckFileSystem fileSystem, QString volumeName);
    // Second step: sends the kept token, drops the formatting whatever the outcome, and
    // reads the recorder again after a success. Nothing without a kept formatting.
    QCoro::Task<void> confirmFormat();

    // A simulated entry attaches or removes its USB-C disk; a real one ignores this.
    QCoro::Task<void> usbCPlatteSetzen(bool angeschlossen);

    // The volume name a format gets from the slots page: the typed name, or the slot's
    // current name when nothing was typed.
    static QString formatVolumeName(const QString& typedName, const HyperDeckSlot& slot);

private:
    QString m_shortLabel;
    std::optional<Formatierung> m_formatierung;
};

} // namespace velvorn
