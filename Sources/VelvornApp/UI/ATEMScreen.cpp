/*
 * Sets up the base screen for switchers, with a band for a session, a German empty-state text and
 * the caller's content.
 */
#include "UI/ATEMScreen.h"

#include "UI/SimulatorBand.h"

namespace velvorn {

ATEMScreen::ATEMScreen(DeviceList& atems, TransferSheet transferSheet, Content content, QWidget* parent)
    : DeviceScreen(atems,
                   {false,
                    [transferSheet](const QUuid& session) -> QWidget* {
                        // The sheet is made only when the band calls back; an empty function
                        // yields a null dialog.
                        return new SimulatorBand([transferSheet, session](QWidget* owner) {
                            return transferSheet ? transferSheet(session, owner) : nullptr;
                        });
                    },
                    QStringLiteral("Noch kein ATEM angelegt — auf der Seite „Verbindung“ einen hinzufügen."),
                    std::nullopt,
                    {}},
                   std::move(content), parent)
{
}

} // namespace velvorn
