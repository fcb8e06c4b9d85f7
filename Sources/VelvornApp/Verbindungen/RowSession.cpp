/*
 * Puts four session classes behind the one RowSession interface, so a row works without knowing
 * its device's kind. Base forwards what all sessions share, ClientBase adds the simulated model,
 * ClientDisconnecting adds ending the connection through the client, and a final class per kind
 * supplies the rest, mostly by passing session values to ConnectionRules. The rowSession()
 * overloads choose that class by the session's type at compile time. The adapters do not own their
 * session: once it is destroyed, getters fall back to empty values or the disconnected state,
 * setters do nothing, and operations return a finished task.
 */
#include "Verbindungen/RowSession.h"

#include "ATEM/ATEMSession.h"
#include "HyperDeck/HyperDeckSession.h"
#include "Panel/PanelSession.h"
#include "Simulator/AtemModelle.h"
#include "Simulator/HyperDeckModelle.h"
#include "Simulator/PanelModelle.h"
#include "Simulator/VideohubModelle.h"
#include "Videohub/VideohubSession.h"

#include <QPointer>

namespace velvorn {

namespace {

using Kind = DeviceDiscovery::Kind;

// A task that ends at once, so an operation without a session or a valid choice still returns
// something that can be awaited or dropped.
QCoro::Task<void> nothing()
{
    co_return;
}

// Routers and panels have no disconnect of their own: the client ends the connection,
// then the session is told. The session may go while the client is still ending it.
template <typename S>
QCoro::Task<void> disconnectThroughClient(QPointer<S> session)
{
    // The pointer is a by-value parameter, so the coroutine keeps its own copy across the wait.
    // That copy turns null if the session is destroyed meanwhile, which is why it is tested again
    // after co_await.
    if (!session)
        co_return;
    co_await session->client().disconnect();
    if (session)
        session->setState(SwitcherConnectionState::disconnected());
}

// What every kind shares, over a session with the common getters and setters.
template <typename S>
class Base : public RowSession {
public:
    // Taking a reference means there is a session at the start; the QPointer turns null by itself
    // when that session is destroyed.
    explicit Base(S& session) : m_session(&session) {}

    bool alive() const override { return !m_session.isNull(); }
    // Both connections end with the context object, so handlers that capture it are not called
    // after its destruction. With the session already gone nothing is connected, and neither
    // handler will run.
    void observe(QObject* context, std::function<void()> handler, std::function<void()> gone) const override
    {
        if (!m_session)
            return;
        // Written with QObject:: because plain connect() would name this class's own operation.
        QObject::connect(m_session.data(), &S::changed, context, std::move(handler));
        // Qt clears QPointers before it emits destroyed(), so alive() is already false when this
        // handler runs.
        QObject::connect(m_session.data(), &QObject::destroyed, context, std::move(gone));
    }

    // A null id stands for a session that is gone, so an id kept for later use has to be read
    // while alive() is true.
    QUuid id() const override { return m_session ? m_session->id() : QUuid(); }
    QString host() const override { return m_session ? m_session->host() : QString(); }
    void setHost(const QString& host) override
    {
        if (m_session)
            m_session->setHost(host);
    }
    QString customName() const override { return m_session ? m_session->customName() : QString(); }
    void setCustomName(const QString& name) override
    {
        if (m_session)
            m_session->setCustomName(name);
    }
    void setDiscoveredName(const QString& name) override
    {
        if (m_session)
            m_session->setDiscoveredName(name);
    }
    SwitcherConnectionState state() const override
    {
        return m_session ? m_session->state() : SwitcherConnectionState::disconnected();
    }
    std::optional<Message> errorMessage() const override
    {
        return m_session ? m_session->errorMessage() : std::nullopt;
    }
    QString displayName() const override { return m_session ? m_session->displayName() : QString(); }
    QCoro::Task<void> connect() override { return m_session ? m_session->connect() : nothing(); }

protected:
    QPointer<S> m_session;
};

// Routers, panels and recorders: the simulator is told by its model.
template <typename S>
class ClientBase : public Base<S> {
public:
    using Base<S>::Base;
    using Model = typename S::Model;

    // Holding a simulated model is what makes a session a simulator; an empty optional means a
    // real device. The this-> is needed because m_session sits in a base class that depends on S.
    bool isSimulator() const override { return this->m_session && this->m_session->simuliertesModell(); }

protected:
    std::optional<Model> model() const
    {
        return this->m_session ? this->m_session->simuliertesModell() : std::nullopt;
    }
    // The row must be an index into the same list, in the same order, as the menu was built from.
    // With four models, rows 0 to 3 switch and row 4 or above returns nothing(), which is how an
    // extra entry behind the list stays without effect.
    QCoro::Task<void> changeTo(const std::vector<Model>& rows, std::size_t row)
    {
        if (!this->m_session || row >= rows.size())
            return nothing();
        return this->m_session->modellWechseln(rows[row]);
    }
};

// Built on Base directly, because this session reports being a simulator by a flag of its own and
// describes what it simulates by its equipment, not by a model value.
class SwitcherRow final : public Base<ATEMSession> {
public:
    using Base::Base;

    Kind kind() const override { return Kind::atem; }
    bool isSimulator() const override { return m_session && m_session->istSimulator(); }
    std::optional<QString> identity(const LookUp&) const override
    {
        return m_session ? ConnectionRules::switcherIdentity(m_session->productName()) : std::nullopt;
    }
    QCoro::Task<void> disconnect() override { return m_session ? m_session->disconnect() : nothing(); }

    int modelPickerWidth() const override { return 260; }
    ConnectionRules::ModelChoice models(const LookUp& lookUp) const override
    {
        return ConnectionRules::switcherModels(m_session ? m_session->simulierteAusstattung() : std::nullopt,
                                               lookUp);
    }
    QCoro::Task<void> chooseModel(std::size_t row) override
    {
        // The row counts in the order of this list. The chosen model is turned into its equipment
        // first, since that is what the session switches to; a row past the end does nothing.
        const std::vector<AtemModell>& rows = AtemModelle::alle();
        if (!m_session || row >= rows.size())
            return nothing();
        return m_session->ausstattungWechseln(AtemModelle::ausstattung(rows[row]));
    }
    std::optional<QString> summary(const LookUp& lookUp) const override
    {
        // The dereference below relies on this check having found a value, so the two must stay
        // together.
        if (!m_session || !m_session->simulierteAusstattung())
            return std::nullopt;
        return ConnectionRules::switcherSummary(*m_session->simulierteAusstattung(), lookUp);
    }
};

// For sessions whose client has to end the connection; kinds whose session has its own
// disconnect() leave this layer out.
template <typename S>
class ClientDisconnecting : public ClientBase<S> {
public:
    using ClientBase<S>::ClientBase;
    QCoro::Task<void> disconnect() override { return disconnectThroughClient(this->m_session); }
};

class RouterRow final : public ClientDisconnecting<VideohubSession> {
public:
    using ClientDisconnecting::ClientDisconnecting;

    Kind kind() const override { return Kind::videohub; }
    std::optional<QString> identity(const LookUp& lookUp) const override
    {
        // The identity comes from the session's snapshot, read afresh on each call, so it follows
        // what the device has reported so far.
        return m_session ? ConnectionRules::routerIdentity(m_session->snapshot().device, lookUp) : std::nullopt;
    }
    int modelPickerWidth() const override { return 300; }
    ConnectionRules::ModelChoice models(const LookUp& lookUp) const override
    {
        return ConnectionRules::routerModels(model(), lookUp);
    }
    // The extra entry of free counts is the current model: choosing it changes nothing.
    QCoro::Task<void> chooseModel(std::size_t row) override { return changeTo(VideohubModelle::alle(), row); }
    // The text does not depend on the model or the session, so unlike the other kinds it is given
    // even after the session has gone.
    std::optional<QString> summary(const LookUp& lookUp) const override
    {
        return ConnectionRules::routerSummary(lookUp);
    }
};

class PanelRow final : public ClientDisconnecting<PanelSession> {
public:
    using ClientDisconnecting::ClientDisconnecting;

    Kind kind() const override { return Kind::panel; }
    std::optional<QString> identity(const LookUp& lookUp) const override
    {
        return m_session ? ConnectionRules::panelIdentity(m_session->snapshot().device, lookUp) : std::nullopt;
    }
    int modelPickerWidth() const override { return 240; }
    ConnectionRules::ModelChoice models(const LookUp&) const override { return ConnectionRules::panelModels(model()); }
    // The extra entry of a free grid is the current model: choosing it changes nothing.
    QCoro::Task<void> chooseModel(std::size_t row) override { return changeTo(PanelModelle::alle(), row); }
    std::optional<QString> summary(const LookUp& lookUp) const override
    {
        // Read once and tested before use: a real panel and a destroyed session both give no model
        // and therefore no summary.
        const auto current = model();
        return current ? std::optional(ConnectionRules::panelSummary(*current, lookUp)) : std::nullopt;
    }
};

// The one kind here with a short label and a USB-C disk. It skips ClientDisconnecting because its
// session ends the connection itself.
class RecorderRow final : public ClientBase<HyperDeckSession> {
public:
    using ClientBase::ClientBase;

    Kind kind() const override { return Kind::hyperdeck; }
    bool hasShortLabel() const override { return true; }
    QString shortLabel() const override { return m_session ? m_session->shortLabel() : QString(); }
    void setShortLabel(const QString& label) override
    {
        if (m_session)
            m_session->setShortLabel(label);
    }
    std::optional<QString> identity(const LookUp& lookUp) const override
    {
        return m_session ? ConnectionRules::recorderIdentity(m_session->snapshot().device, lookUp) : std::nullopt;
    }
    QCoro::Task<void> disconnect() override { return m_session ? m_session->disconnect() : nothing(); }

    int modelPickerWidth() const override { return 220; }
    ConnectionRules::ModelChoice models(const LookUp&) const override
    {
        return ConnectionRules::recorderModels(model());
    }
    QCoro::Task<void> chooseModel(std::size_t row) override { return changeTo(HyperDeckModelle::alle(), row); }
    std::optional<QString> summary(const LookUp& lookUp) const override
    {
        const auto current = model();
        return current ? std::optional(ConnectionRules::recorderSummary(*current, lookUp)) : std::nullopt;
    }
    // Needs no session check of its own, as model() is already empty once the session is gone.
    bool showsUsbC() const override { return ConnectionRules::showsUsbC(model()); }
    bool usbCAttached() const override
    {
        // Whether the disk is attached is worked out from the model and the number of slots in the
        // snapshot, not from a stored flag. The null test must stay first, since the snapshot is
        // read through the pointer.
        return m_session && ConnectionRules::usbCAttached(model(), m_session->snapshot().slotList.size());
    }
    QCoro::Task<void> setUsbC(bool attached) override
    {
        return m_session ? m_session->usbCPlatteSetzen(attached) : nothing();
    }
};

} // namespace

// The caller keeps ownership of the session; the returned object only watches it and may outlive
// it. The same holds for the overloads below.
std::shared_ptr<RowSession> rowSession(ATEMSession& session)
{
    return std::make_shared<SwitcherRow>(session);
}

std::shared_ptr<RowSession> rowSession(VideohubSession& session)
{
    return std::make_shared<RouterRow>(session);
}

std::shared_ptr<RowSession> rowSession(PanelSession& session)
{
    return std::make_shared<PanelRow>(session);
}

std::shared_ptr<RowSession> rowSession(HyperDeckSession& session)
{
    return std::make_shared<RecorderRow>(session);
}

} // namespace velvorn
