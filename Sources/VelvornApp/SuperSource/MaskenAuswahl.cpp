/*
 * Derives from the switcher's inputs and media pool what the mask widgets offer, name and allow.
 * The functions keep no state and change nothing, so the widgets can call them again at every
 * refresh.
 */
#include "SuperSource/MaskenAuswahl.h"

#include "ATEM/ATEMSession.h"
#include "Sprache/Localization.h"
#include "Text/FormatString.h"

namespace velvorn::MaskenAuswahl {

std::vector<SwitcherInput> moeglicheQuellen(const std::vector<SwitcherInput>& inputs)
{
    std::vector<SwitcherInput> quellen;
    // Two passes rather than a sort put the media players in front and keep the given order within
    // both groups.
    for (const SwitcherInput& input : inputs) {
        if (input.portType == SwitcherPortType::mediaPlayerFill)
            quellen.push_back(input);
    }
    for (const SwitcherInput& input : inputs) {
        if (input.portType == SwitcherPortType::external || input.portType == SwitcherPortType::colorGenerator)
            quellen.push_back(input);
    }
    return quellen;
}

bool hatMediaPlayer(const std::vector<SwitcherInput>& inputs)
{
    return std::any_of(inputs.begin(), inputs.end(),
                       [](const SwitcherInput& input) { return input.portType == SwitcherPortType::mediaPlayerFill; });
}

QString platzText(const MediaPoolSlot& slot, const Localization& texts)
{
    const QString nummer = QString::number(slot.index + 1);
    // A free slot is decided by isValid alone, before the name is looked at.
    if (!slot.isValid)
        return formatted(texts.text(QStringLiteral("Platz %@ — frei")), {nummer});
    const QString name = slot.name.isEmpty() ? texts.text(QStringLiteral("belegt")) : slot.name;
    return formatted(texts.text(QStringLiteral("Platz %1$@ — %2$@")), {nummer, name});
}

bool kannLaden(const ATEMSession& session)
{
    // The order of the tests matters: the pool must be known to exist before its slots are read.
    return session.state().isConnected() && session.mediaPool() && !session.mediaPool()->stillSlots.empty()
        && !session.superSources().empty();
}

} // namespace velvorn::MaskenAuswahl
