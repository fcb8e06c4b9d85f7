// Recording on all recorders at once, under the one occasion.
#include "AppState/AppState.h"

#include <functional>

namespace velvorn {

QCoro::Task<void> AppState::eachConnectedHyperDeck(std::function<QCoro::Task<void>(HyperDeckSession&)> step)
{
    const auto alive = m_lifetime.token();
    const std::vector<QPointer<HyperDeckSession>> kopie(m_hyperDecks.begin(), m_hyperDecks.end());
    for (const QPointer<HyperDeckSession>& session : kopie) {
        if (!alive.alive())
            co_return;
        if (!session || !session->state().isConnected())
            continue;
        co_await step(*session);
    }
}

QCoro::Task<void> AppState::startAllHyperDeckRecordings()
{
    return eachConnectedHyperDeck([this](HyperDeckSession& session) -> QCoro::Task<void> {
        // Read at this recorder's turn: the user may change it while the others answer.
        const QString occasion = m_hyperDeckOccasion;
        co_await session.recordForOccasion(occasion);
    });
}

QCoro::Task<void> AppState::stopAllHyperDeckRecordings()
{
    // Clears the error text, stops, and leaves a failure as the error text; guarded by the
    // session, so a removal meanwhile touches nothing that is gone.
    return eachConnectedHyperDeck([](HyperDeckSession& session) { return session.stop(); });
}

} // namespace velvorn
