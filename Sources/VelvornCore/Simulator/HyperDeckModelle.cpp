/*
 * Supplies the fixed lists of recorder models. Three group lists are built separately, and alle()
 * joins copies of them in picker order, while the default is taken directly from the first group.
 */
#include "Simulator/HyperDeckModelle.h"

namespace velvorn::HyperDeckModelle {

// Several formats are separated by a space, a middle dot (U+00B7) and a space.

const std::vector<HyperDeckModell>& aktuell()
{
    // Each row gives the name, SSD slots, SD slots, USB-C port and highest formats. The two slot
    // counts are neighbouring integers, so a swap would compile and change what istSSD() answers.
    static const std::vector<HyperDeckModell> modelle{
        {QStringLiteral("HyperDeck Studio 4K Pro"), 2, 2, true, QStringLiteral("2160p60")},
        {QStringLiteral("HyperDeck Studio HD Pro"), 2, 2, true, QStringLiteral("2160p30 · 1080p60")},
        {QStringLiteral("HyperDeck Studio HD Plus"), 0, 2, true, QStringLiteral("2160p30 · 1080p60")},
        {QStringLiteral("HyperDeck Studio HD Mini"), 0, 2, true, QStringLiteral("1080p60")},
    };
    return modelle;
}

const std::vector<HyperDeckModell>& aelter()
{
    static const std::vector<HyperDeckModell> modelle{
        {QStringLiteral("HyperDeck Studio 12G"), 2, 0, false, QStringLiteral("2160p60")},
        {QStringLiteral("HyperDeck Studio Pro"), 2, 0, false, QStringLiteral("2160p30")},
        {QStringLiteral("HyperDeck Studio Mini"), 0, 2, false, QStringLiteral("2160p30")},
        {QStringLiteral("HyperDeck Studio (2)"), 2, 0, false, QStringLiteral("1080p60")},
    };
    return modelle;
}

const std::vector<HyperDeckModell>& shuttle()
{
    static const std::vector<HyperDeckModell> modelle{
        {QStringLiteral("HyperDeck Shuttle HD"), 0, 1, true, QStringLiteral("1080p60 · 2K DCI")},
    };
    return modelle;
}

const std::vector<HyperDeckModell>& alle()
{
    // Calling the group functions here builds their lists first if needed, so the result does not
    // depend on which list is asked for first.
    static const std::vector<HyperDeckModell> modelle = [] {
        std::vector<HyperDeckModell> liste = aktuell();
        liste.insert(liste.end(), aelter().begin(), aelter().end());
        liste.insert(liste.end(), shuttle().begin(), shuttle().end());
        return liste;
    }();
    return modelle;
}

const HyperDeckModell& voreinstellung()
{
    // The order of rows in aktuell() decides the default.
    return aktuell().front();
}

} // namespace velvorn::HyperDeckModelle
