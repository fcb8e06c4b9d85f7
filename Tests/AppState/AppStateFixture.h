/*
 * Runs an application state over a preferences store in memory, so a test can plant stored bytes,
 * start the state and read back what it wrote. One store instance holds both the device list and
 * the simulator records, and it counts the writes of each key. Anything the restore should find
 * must be planted before start is called. Resetting the state and calling start again on the same
 * store plays a restart of the program.
 */
#pragma once

#include "AppState/AppState.h"
#include "Credentials/MemoryCredentialStore.h"
#include "Preferences/PreferencesStore.h"
#include "Simulator/SimulatorSpeicher.h"
#include "Sprache/Localization.h"
#include "Support/AsyncTest.h"

#include <QJsonDocument>
#include <QJsonObject>

#include <gtest/gtest.h>

#include <map>
#include <memory>

namespace velvorn::test {

// A preferences store in memory that counts the writes of every key.
class CountingStore final : public PreferencesStore {
public:
    // A key that was never written counts as 0, and asking does not add it to the map.
    int writes(const QString& key) const
    {
        const auto found = m_writes.find(key);
        return found == m_writes.end() ? 0 : found->second;
    }
    std::vector<QString> keys() const
    {
        std::vector<QString> all;
        for (const auto& [key, value] : m_values)
            all.push_back(key);
        return all;
    }

protected:
    bool hasKey(const QString& key) const override { return m_values.contains(key); }
    QVariant storedValue(const QString& key) const override
    {
        const auto found = m_values.find(key);
        return found == m_values.end() ? QVariant() : found->second;
    }
    void storeValue(const QString& key, const QVariant& value) override
    {
        m_values[key] = value;
        // Counts a write even when the value is the same as before, which is how a needless save
        // becomes visible. Removing a key leaves its count alone.
        ++m_writes[key];
    }
    void removeKey(const QString& key) override { m_values.erase(key); }
    QString location() const override { return QStringLiteral("counting"); }

private:
    std::map<QString, QVariant> m_values;
    std::map<QString, int> m_writes;
};

inline const QString devicesKey = QStringLiteral("Velvorn.devices");
inline const QString backupKey = QStringLiteral("Velvorn.devices.unlesbar");

// An application state over a store in memory, with the simulator store beside it.
class AppStateTest : public testing::Test {
protected:
    void TearDown() override
    {
        // A hidden router's connect holds its session until it ends; let it end first.
        if (state) {
            waitUntil([&] {
                for (const auto& [id, router] : state->versteckteKreuzschienen()) {
                    if (router->state().kind == SwitcherConnectionState::Kind::connecting)
                        return false;
                }
                return true;
            });
        }
        state.reset();
        // Lets work that is still queued after the state is gone run while the stores still exist.
        spinFor(std::chrono::milliseconds(30));
    }

    void storeList(const QByteArray& json) { prefs->setBytes(devicesKey, json); }

    QByteArray storedBytes() const { return prefs->bytes(devicesKey).value_or(QByteArray()); }
    // With nothing stored the bytes are empty, and the result is an empty object rather than an
    // error.
    QJsonObject stored() const { return QJsonDocument::fromJson(storedBytes()).object(); }

    AppState& start()
    {
        // The copy is moved into the state, so the fixture's own wiring stays usable for a second
        // start.
        AppStateWiring all = wiring;
        all.simulatorSpeicher = speicher;
        // The new state is built before the old one is released by the assignment. A test that
        // restarts resets the state first, so that two never share the store.
        state = std::make_unique<AppState>(DeviceStore{devicesKey, prefs}, std::move(all), german);
        return *state;
    }

    // The order of the members matters: the simulator store is built from this one, and the state,
    // declared last, is destroyed first.
    std::shared_ptr<CountingStore> prefs = std::make_shared<CountingStore>();
    std::shared_ptr<SimulatorSpeicher> speicher =
        std::make_shared<SimulatorSpeicher>(prefs, std::make_shared<MemoryCredentialStore>());
    // Has a store of its own, so its writes cannot mix with the counted ones.
    Localization german{std::make_shared<CountingStore>(), {QStringLiteral("de")}};
    AppStateWiring wiring;
    std::unique_ptr<AppState> state;
};

} // namespace velvorn::test
