/*
 * Configures a DeviceScreen purely through base constructor arguments: the band factory ignores
 * the device id and returns a new widget per call, and `addPanel` and `content` are moved on, so
 * the body has nothing left to do.
 */
#include "UI/PanelScreen.h"

#include "UI/SimulatorBand.h"

namespace velvorn {

PanelScreen::PanelScreen(DeviceList& panels, std::function<void()> addPanel, Content content, QWidget* parent)
    : DeviceScreen(panels,
                   {false,
                    [](const QUuid&) -> QWidget* {
                        return new SimulatorBandOhneUebertragen(QStringLiteral(
                            "Der Stand bleibt in der App. Die Beschriftung nimmt das Panel vom Router — übertragen ließe sich nur die halbe Planung."));
                    },
                    QStringLiteral("Noch kein Smart Control angelegt."), QStringLiteral("Smart Control hinzufügen"),
                    std::move(addPanel)},
                   std::move(content), parent)
{
}

} // namespace velvorn
