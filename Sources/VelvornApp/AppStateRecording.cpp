// Recording on all recorders at once, under the one occasion.
#include "AppState.h"

namespace velvorn {

QCoro::Task<void> AppState::startAllHyperDeckRecordings()
{
    const auto alive = m_lifetime.token();
    // Entries added meanwhile are not visited; one removed meanwhile is skipped.
    const std::vector<QPointer<HyperDeckSession>> kopie(m_hyperDecks.begin(), m_hyperDecks.end());
    for (const QPointer<HyperDeckSession>& session : kopie) {
        if (!alive.alive())
            co_return;
        if (!session || !session->state().isConnected())
            continue;
        // Read at this recorder's turn: the user may change it while the others answer.
        const QString occasion = m_hyperDeckOccasion;
        co_await session->recordForOccasion(occasion);
    }
}

QCoro::Task<void> AppState::stopAllHyperDeckRecordings()
{
    const auto alive = m_lifetime.token();
    const std::vector<QPointer<HyperDeckSession>> kopie(m_hyperDecks.begin(), m_hyperDecks.end());
    for (const QPointer<HyperDeckSession>& session : kopie) {
        if (!alive.alive())
            co_return;
        if (!session || !session->state().isConnected())
            continue;
        // Clears the error text, stops, and leaves a failure as the error text; guarded by
        // the session, so a removal meanwhile touches nothing that is gone.
        co_await session->stop();
    }
}

} // namespace velvorn
