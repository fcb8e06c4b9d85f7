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
        session->setErrorMessage(std::nullopt);
        std::optional<QString> failure;
        try {
            co_await session->client().stop();
        } catch (const CancellationError&) {
        } catch (const Error& error) {
            failure = error.message();
        } catch (const std::exception& error) {
            failure = QString::fromUtf8(error.what());
        }
        if (failure && session)
            session->setErrorMessage(std::move(failure));
    }
}

} // namespace velvorn
