/*
 * Holds a growing list of real device sessions, each paired with the row object a page reads, and
 * keeps a log of the add and remove calls made through the interface. Sessions come in through
 * append, either from add or from a helper a test calls directly, and go out through remove or
 * clear. Each change to the list is followed by announce, so whoever reacts can ask entries again.
 * The localization passed in is held by reference and must outlive the model.
 */
#pragma once

#include "ATEM/ATEMSession.h"
#include "FakeSwitcherClient.h"
#include "HyperDeck/HyperDeckSession.h"
#include "Panel/PanelSession.h"
#include "Simulator/AtemModelle.h"
#include "Verbindungen/ConnectionsModel.h"
#include "Videohub/VideohubSession.h"

#include <map>
#include <memory>
#include <vector>

namespace velvorn::test {

// The application state as the page sees it, over real sessions (real devices on ports the
// test chooses, simulators of the application's own kind). Records what the page asks of it.
class FakeConnectionsModel final : public ConnectionsModel {
public:
    // One logged call to add. The defaulted comparison covers all three fields, so a test can
    // compare it with an expected value in one go.
    struct Added {
        Kind kind;
        QString host;
        QString discoveredName;
        bool operator==(const Added&) const = default;
    };

    explicit FakeConnectionsModel(const Localization& localization) : m_localization(localization) {}

    // Rows come back in the order they were added: after atem A, panel B and atem C, asking for
    // atem gives A, C. An unused kind gives an empty vector.
    std::vector<std::shared_ptr<RowSession>> entries(Kind kind) const override
    {
        std::vector<std::shared_ptr<RowSession>> rows;
        for (const Entry& entry : m_entries) {
            if (entry.kind == kind)
                rows.push_back(entry.row);
        }
        return rows;
    }

    void add(Kind kind, const QString& host, const QString& discoveredName) override
    {
        // Logged before the session is built. The helpers below don't write here, so sessions a
        // test sets up itself stay out of the log.
        added.push_back({kind, host, discoveredName});
        switch (kind) {
        case Kind::atem:
            addATEM(host);
            break;
        case Kind::videohub:
            addVideohub(host);
            break;
        case Kind::panel:
            // Only this branch hands the discovered name to the session; for the other kinds it
            // survives only in the log.
            append(Kind::panel, std::make_unique<PanelSession>(QUuid::createUuid(), host, QString(), discoveredName,
                                                                 std::nullopt, std::nullopt, m_localization));
            break;
        case Kind::hyperdeck:
            addHyperDeck(host);
            break;
        }
    }

    QCoro::Task<void> remove(Kind kind, const QUuid& id) override
    {
        // Logged even when no entry has this id; the list then stays as it was but is still
        // announced.
        removed.push_back({kind, id});
        // As in the application state, the list tells of the change before the session goes.
        std::vector<Entry> taken;
        // Matching goes by id alone, the kind is only logged. The copies in taken share ownership,
        // so a session erased here lives on through announce until the coroutine's locals are
        // destroyed.
        std::erase_if(m_entries, [&](const Entry& entry) {
            if (entry.row->id() != id)
                return false;
            taken.push_back(entry);
            return true;
        });
        announce();
        co_return;
    }

    ATEMSession& addATEM(const QString& host = {})
    {
        return append(Kind::atem, std::make_unique<ATEMSession>(QUuid::createUuid(), host, QString(), QString(),
                                                                std::make_shared<FakeSwitcherClient>(),
                                                                m_localization));
    }
    ATEMSession& addATEMSimulator(AtemAusstattung ausstattung)
    {
        return append(Kind::atem, std::make_unique<ATEMSession>(QUuid::createUuid(), QString(), QString(), QString(),
                                                                std::move(ausstattung), std::nullopt,
                                                                m_localization));
    }
    // The port can be chosen so that a test can point the session at a device listening somewhere
    // other than the standard port.
    VideohubSession& addVideohub(const QString& host = {}, quint16 port = VideohubSession::standardPort)
    {
        return append(Kind::videohub,
                      std::make_unique<VideohubSession>(QUuid::createUuid(), host, QString(), QString(), std::nullopt,
                                                        std::nullopt, m_localization, VideohubSimulatorWiring {},
                                                        port));
    }
    VideohubSession& addVideohubSimulator(const VideohubModell& modell)
    {
        return append(Kind::videohub, std::make_unique<VideohubSession>(QUuid::createUuid(), QString(), QString(),
                                                                        QString(), modell, std::nullopt,
                                                                        m_localization));
    }
    PanelSession& addPanelSimulator(const PanelModell& modell)
    {
        return append(Kind::panel, std::make_unique<PanelSession>(QUuid::createUuid(), QString(), QString(), QString(),
                                                                  modell, std::nullopt, m_localization));
    }
    HyperDeckSession& addHyperDeck(const QString& host = {})
    {
        return append(Kind::hyperdeck,
                      std::make_unique<HyperDeckSession>(QUuid::createUuid(), host, QString(), QString(), QString(),
                                                         std::nullopt, std::nullopt, m_localization));
    }
    HyperDeckSession& addHyperDeckSimulator(const HyperDeckModell& modell)
    {
        return append(Kind::hyperdeck,
                      std::make_unique<HyperDeckSession>(QUuid::createUuid(), QString(), QString(), QString(),
                                                         QString(), modell, std::nullopt, m_localization));
    }

    // Every session goes at once.
    void clear()
    {
        // Unlike remove, this gives up the model's references before announcing, so references
        // handed out by the helpers must not be used afterwards.
        m_entries.clear();
        announce();
    }

    std::vector<Added> added;
    std::vector<std::pair<Kind, QUuid>> removed;

private:
    struct Entry {
        Kind kind;
        std::shared_ptr<QObject> session;
        std::shared_ptr<RowSession> row;
    };

    // Takes ownership and returns a reference that stays good while the entry is in the list.
    template <typename Session>
    Session& append(Kind kind, std::unique_ptr<Session> made)
    {
        // Taken before made is moved from; the object itself stays put on the heap, so the
        // reference still serves rowSession and the return.
        Session& session = *made;
        m_entries.push_back({kind, std::shared_ptr<QObject>(std::move(made)), rowSession(session)});
        // Comes after the push, so a listener calling entries already finds the new row.
        announce();
        return session;
    }

    const Localization& m_localization;
    std::vector<Entry> m_entries;
};

} // namespace velvorn::test
