/*
 * Sets up the shared device page for recorders purely through what it passes to the base
 * constructor: the band for simulated devices, the empty state's texts and the action behind its
 * button.
 */
#include "UI/HyperDeckScreen.h"

#include "UI/SimulatorBand.h"

namespace velvorn {

HyperDeckScreen::HyperDeckScreen(DeviceList& hyperDecks, std::function<void()> addHyperDeck, Content content,
                                 QWidget* parent)
    : DeviceScreen(hyperDecks,
                   {true,
                    [](const QUuid&) -> QWidget* {
                        // The device's id is ignored because the text is the same for each
                        // recorder.
                        return new SimulatorBandOhneUebertragen(QStringLiteral(
                            "Der Stand bleibt in der App. Ein HyperDeck hat keine Konfiguration, die sich hineinschreiben ließe — Kürzel und Anlass gehören hierher."));
                    },
                    QStringLiteral("Noch kein HyperDeck angelegt."), QStringLiteral("HyperDeck hinzufügen"),
                    std::move(addHyperDeck)},
                   std::move(content), parent)
{
}

} // namespace velvorn
