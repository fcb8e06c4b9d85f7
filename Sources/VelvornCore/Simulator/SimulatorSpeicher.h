#pragma once

#include "HyperDeck/HyperDeckModels.h"
#include "Panel/PanelModels.h"
#include "Simulator/SimulierterAtemStand.h"
#include "Videohub/VideohubModels.h"

#include <QUuid>

#include <memory>
#include <optional>

namespace velvorn {

class CredentialStore;
class PreferencesStore;

// Keeps the state of every simulator between runs: one JSON record per simulated device
// entry in the preferences store, under "Velvorn.simulator.<kind>.<UUID in upper case>".
// Every call stands alone and reports nothing: a record that cannot be written leaves
// the one before in place, a missing or unreadable record reads as none.
//
// Secrets never enter a record: a switcher's stream key goes to the credential store under
// the entry's id, and its record holds an empty "streamKey". Without a credential store
// the key is not kept at all, and the record reads back with an empty key.
class SimulatorSpeicher {
public:
    SimulatorSpeicher(std::shared_ptr<PreferencesStore> einstellungen,
                      std::shared_ptr<CredentialStore> geheimnisse);

    // A switcher state that cannot be written (a non-finite number) leaves both the record
    // and the stream key before it in place.
    void schreiben(const SimulierterAtemStand& stand, const QUuid& fuer) const;
    void schreiben(const VideohubSnapshot& stand, const QUuid& fuer) const;
    void schreiben(const PanelSnapshot& stand, const QUuid& fuer) const;
    void schreiben(const HyperDeckSnapshot& stand, const QUuid& fuer) const;

    // With the stream key from the credential store; a record that still carries a key of
    // its own (an older one) is read with that key.
    std::optional<SimulierterAtemStand> atemStand(const QUuid& fuer) const;
    std::optional<VideohubSnapshot> videohubStand(const QUuid& fuer) const;
    std::optional<PanelSnapshot> panelStand(const QUuid& fuer) const;
    std::optional<HyperDeckSnapshot> hyperDeckStand(const QUuid& fuer) const;

    // When the entry's record of that kind is there but cannot be read, keeps it unchanged
    // under "<its key>.unlesbar" (an empty one never replaces an earlier copy), so that the
    // simulator starting afresh does not write over it. Returns whether it was unreadable.
    bool unlesbarenDatensatzSichern(const QString& art, const QUuid& fuer) const;

    // Removes the records of every kind for the entry, and its stream key.
    void loeschen(const QUuid& fuer) const;

    // The kind words of the keys.
    static QString atemArt() { return QStringLiteral("atem"); }
    static QString videohubArt() { return QStringLiteral("videohub"); }
    static QString panelArt() { return QStringLiteral("panel"); }
    static QString hyperDeckArt() { return QStringLiteral("hyperdeck"); }

    // "Velvorn.simulator.<art>.<UUID in upper case>".
    static QString schluessel(const QString& art, const QUuid& fuer);
    // The credential store's entry that holds the entry's stream key.
    static QString streamKeyKonto(const QUuid& fuer);

private:
    // Keeps the key (an empty key removes what was kept).
    void streamKeyAblegen(const QUuid& fuer, const QString& key) const;
    // The record's own key when it still carries one, else the kept one, else empty.
    QString streamKeyFuer(const QUuid& fuer, const QString& ausDemDatensatz) const;

    template <typename Record>
    void datensatzSchreiben(const QString& art, const QUuid& fuer, const Record& stand) const;
    template <typename Record>
    std::optional<Record> datensatzLesen(const QString& art, const QUuid& fuer) const;
    template <typename Record>
    bool unlesbarSichern(const QString& art, const QUuid& fuer) const;

    std::shared_ptr<PreferencesStore> m_einstellungen;
    std::shared_ptr<CredentialStore> m_geheimnisse;
};

} // namespace velvorn
