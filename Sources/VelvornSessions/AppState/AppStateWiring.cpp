/*
 * Puts together the wiring for the real application, handing the given preferences store on to the
 * simulator store and leaving the client and port functions empty so that their defaults apply.
 */
#include "AppState/AppStateWiring.h"

#include "Credentials/SecretServiceCredentialStore.h"
#include "AppState/Einstellungsuebernahme.h"
#include "Simulator/SimulatorSpeicher.h"

namespace velvorn {

AppStateWiring AppStateWiring::anwendung(std::shared_ptr<PreferencesStore> einstellungen)
{
    AppStateWiring wiring;
    wiring.simulatorSpeicher = std::make_shared<SimulatorSpeicher>(
        std::move(einstellungen), std::make_shared<SecretServiceCredentialStore>(QStringLiteral("Velvorn")));
    wiring.einstellungenUebernehmen = [] { Einstellungsuebernahme::einmaligUebernehmen(); };
    return wiring;
}

} // namespace velvorn
