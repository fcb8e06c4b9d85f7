/*
 * Passes the recorder page's calls on to the application state and splits its general change
 * signal into two narrow ones. On each change, follow compares the list and the occasion with the
 * copies last announced, which the constructor fills with the current values.
 */
#include "HyperDeck/AppStateRecorders.h"

#include "AppState/AppState.h"

namespace velvorn {

AppStateRecorders::AppStateRecorders(AppState& state, QObject* parent)
    : HyperDeckRecorders(parent)
    , m_state(state)
    , m_shownList(state.hyperDecks())
    , m_shownOccasion(state.hyperDeckOccasion())
{
    connect(&state, &AppState::changed, this, &AppStateRecorders::follow);
}

std::vector<HyperDeckSession*> AppStateRecorders::hyperDecks() const { return m_state.hyperDecks(); }

DeviceList& AppStateRecorders::deviceList() { return m_state.deviceList(DeviceGroup::hyperDeck); }

void AppStateRecorders::addHyperDeck() { m_state.addHyperDeck(QString(), QString(), QString(), QString()); }

QString AppStateRecorders::occasion() const { return m_state.hyperDeckOccasion(); }

void AppStateRecorders::setOccasion(const QString& occasion) { m_state.setHyperDeckOccasion(occasion); }

QCoro::Task<void> AppStateRecorders::startAllRecordings() { return m_state.startAllHyperDeckRecordings(); }

QCoro::Task<void> AppStateRecorders::stopAllRecordings() { return m_state.stopAllHyperDeckRecordings(); }

void AppStateRecorders::follow()
{
    // Compares the session pointers and their order, so a change inside a session is no change of
    // the list.
    if (m_state.hyperDecks() != m_shownList) {
        // Stored before the signal, so a slot that changes the state again does not get the same
        // list announced twice.
        m_shownList = m_state.hyperDecks();
        emit hyperDecksChanged();
    }
    if (m_state.hyperDeckOccasion() != m_shownOccasion) {
        m_shownOccasion = m_state.hyperDeckOccasion();
        emit occasionChanged();
    }
}

} // namespace velvorn
