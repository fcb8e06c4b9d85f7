/*
 * Finds a recorder session by its id with a linear scan over the list the application state
 * supplies.
 */
#include "HyperDeck/HyperDeckRecorders.h"

#include "HyperDeck/HyperDeckSession.h"

namespace velvorn {

HyperDeckSession* HyperDeckRecorders::hyperDeck(const QUuid& id) const
{
    for (HyperDeckSession* session : hyperDecks()) {
        // Null entries are skipped, and the first match wins if an id occurs twice.
        if (session && session->id() == id)
            return session;
    }
    return nullptr;
}

} // namespace velvorn
