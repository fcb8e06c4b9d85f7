/*
 * Plays a button panel on a snapshot held in m_kern. The commands demand a connection, look up the
 * button where one is meant, write the value in a normalised or checked form and report with
 * geaendert(). Switching the model works without a connection and builds a new snapshot from the
 * old one.
 */
#include "Simulator/SimuliertesPanel.h"

#include <algorithm>

namespace velvorn {

namespace {

// Brings a brightness into 0 to 100 instead of refusing it: 150 becomes 100 and -5 becomes 0.
std::int64_t percent(std::int64_t value)
{
    return std::clamp<std::int64_t>(value, 0, 100);
}

} // namespace

SimuliertesPanel::SimuliertesPanel(const PanelModell& modell)
    : SimulatorBasis(leererStand(modell), &schnappschussAnkuendigung<PanelClientEvent, PanelSnapshot>)
{
}

PanelSnapshot SimuliertesPanel::leererStand(const PanelModell& modell)
{
    const std::int64_t tasten = modell.tastenZahl();
    PanelSnapshot snapshot;
    snapshot.device = PanelDevice{modell.name,         modell.name, QString(), QString(), tasten,
                                  modell.tastenQuer, modell.tastenHoch, 0, QStringLiteral("Videohub")};
    snapshot.settings = PanelSettings{0, 100, 100, QStringLiteral("Videohub")};
    snapshot.router = PanelRouterLink{QString(), 9990, QString()};
    // Indexes run from 0 without gaps, and modellWechseln() and button() find buttons by this
    // index.
    for (std::int64_t i = 0; i < tasten; ++i) {
        PanelButton taste;
        taste.index = i;
        snapshot.buttons.push_back(taste);
    }
    return snapshot;
}

void SimuliertesPanel::modellWechseln(const PanelModell& modell)
{
    // `alt` refers to the live snapshot, so everything taken from it must be copied before
    // ersetzen() puts the new one in its place.
    const PanelSnapshot& alt = m_kern.stand();
    PanelSnapshot neu = leererStand(modell);
    for (PanelButton& taste : neu.buttons) {
        // Buttons are matched by index, not by row and column. Going from 40 to 20 buttons keeps 0
        // to 19; going back to 40 brings 20 to 39 as fresh buttons, since their old contents were
        // dropped.
        const auto previous = std::find_if(alt.buttons.begin(), alt.buttons.end(),
                                           [&taste](const PanelButton& b) { return b.index == taste.index; });
        if (previous != alt.buttons.end())
            taste = *previous;
    }
    neu.settings = alt.settings;
    m_kern.ersetzen(std::move(neu));
}

QCoro::Task<PanelDevice> SimuliertesPanel::connect(QString, quint16, StopToken)
{
    // Address, port and stop token are unused. Without a device verbinden() gets a reason to fail,
    // and the dereference below relies on it not returning then.
    const std::optional<PanelDevice> device = m_kern.stand().device;
    m_kern.verbinden(device ? std::nullopt : std::optional(m_kern.fehlendesModellText()),
                     [](const QString& grund) { return PanelClientError::connectionFailed(grund); });
    co_return PanelDevice(*device);
}

QCoro::Task<void> SimuliertesPanel::disconnect()
{
    m_kern.trennen();
    co_return;
}

QCoro::Task<PanelSnapshot> SimuliertesPanel::currentSnapshot()
{
    co_return PanelSnapshot(m_kern.stand());
}

QCoro::Task<void> SimuliertesPanel::setButtonKind(std::int64_t index, PanelButtonKind kind)
{
    requireConnected();
    // The lookup comes first, so an unknown index is reported even when the kind would be refused
    // too.
    PanelButton& taste = button(index);
    // `other` cannot be assigned by a command; the button keeps its previous kind.
    if (kind == PanelButtonKind::other)
        throw PanelClientError::commandRejected();
    taste.kind = kind;
    m_kern.geaendert();
    co_return;
}

QCoro::Task<void> SimuliertesPanel::setButtonPort(std::int64_t index, PanelLevel level, std::int64_t port)
{
    requireConnected();
    button(index).port(level) = port;
    m_kern.geaendert();
    co_return;
}

QCoro::Task<void> SimuliertesPanel::setTakeMode(std::int64_t value)
{
    requireConnected();
    // Reduces the value to a flag: 0 stays 0, while 5 or -1 is stored as 1.
    m_kern.inhalt().settings.takeMode = value != 0 ? 1 : 0;
    m_kern.geaendert();
    co_return;
}

QCoro::Task<void> SimuliertesPanel::setBacklight(std::int64_t value)
{
    requireConnected();
    m_kern.inhalt().settings.backlight = percent(value);
    m_kern.geaendert();
    co_return;
}

QCoro::Task<void> SimuliertesPanel::setDestinationBacklight(std::int64_t value)
{
    requireConnected();
    m_kern.inhalt().settings.destinationBacklight = percent(value);
    m_kern.geaendert();
    co_return;
}

// The returned reference points into the live button list, so callers change the snapshot directly
// and must still call geaendert(). An unknown index throws and never yields a reference.
PanelButton& SimuliertesPanel::button(std::int64_t index)
{
    auto& buttons = m_kern.inhalt().buttons;
    const auto found = std::find_if(buttons.begin(), buttons.end(),
                                    [index](const PanelButton& b) { return b.index == index; });
    if (found == buttons.end())
        throw PanelClientError::unknownButton(index);
    return *found;
}

void SimuliertesPanel::requireConnected() const
{
    m_kern.verbindungVerlangen([] { return PanelClientError::notConnected(); });
}

} // namespace velvorn
