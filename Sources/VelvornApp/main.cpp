#include "Aktualisierung/Aktualisierung.h"
#include "Aktualisierung/AktualisierungsAnzeige.h"
#include "Aktualisierung/AktualisierungsDienst.h"
#include "AppState/Ablagehinweise.h"
#include "AppState/AppState.h"
#include "AppState/Einstellungsuebernahme.h"
#include "AppState/UserPreferences.h"
#include "Concurrency/PostedWork.h"
#include "Concurrency/SerialQueue.h"
#include "Desktop/SingleInstance.h"
#include "Preferences/SettingsPreferencesStore.h"
#include "Shell/MainWindow.h"
#include "Shell/Pages.h"
#include "Shell/SettingsOnClose.h"
#include "Shell/VelvornApp.h"
#include "Sprache/Localization.h"
#include "Sprache/QtOwnTranslations.h"
#include "Text/FormatString.h"

#include <QApplication>
#include <QDir>
#include <QStringList>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <utility>

int main(int argc, char* argv[])
{
    QApplication application(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Velvorn"));
    QApplication::setOrganizationName(QStringLiteral("Quorvel"));
    QApplication::setApplicationVersion(QStringLiteral(VELVORN_VERSION));
    // The installed desktop entry, so the desktop shows its name and icon for the window.
    QApplication::setDesktopFileName(QStringLiteral("velvorn"));

    // One running copy per settings file, so that no two copies write the stored files in
    // turn: a later start brings the running copy's window to the front and ends.
    velvorn::SingleInstance instance(velvorn::SingleInstance::forSettingsFile(velvorn::userPreferencesFile()));
    const auto refuse = [](const QString& german, const QStringList& values = {}) {
        const QString text = velvorn::formatted(velvorn::Localization::shared().text(german), values);
        std::fprintf(stderr, "%s\n", text.toUtf8().constData());
        return 1;
    };
    switch (instance.start()) {
    case velvorn::SingleInstance::Start::first:
        // Held until the process has ended, not only until this object goes: a write of the
        // settings given up at the end may still land, and no later start may read them before.
        instance.keepLockUntilExit();
        break;
    case velvorn::SingleInstance::Start::forwarded:
        return 0;
    case velvorn::SingleInstance::Start::notAnswering:
        return refuse(QStringLiteral("Velvorn läuft schon, antwortet aber nicht."));
    case velvorn::SingleInstance::Start::unreachable:
        return refuse(QStringLiteral("Velvorn läuft schon."));
    case velvorn::SingleInstance::Start::unguardable:
        return refuse(QStringLiteral("Velvorn startet nicht: Der Ordner der Einstellungen lässt sich nicht sperren (%@)."),
                      {instance.lockFailure()});
    }

    // A killed copy may have left scratch files beside the settings, and earlier versions
    // wrote theirs into the temporary folder. Only the copy that holds the lock clears them.
    velvorn::userPreferences()->removeScratchFilesOfAKilledCopy();
    velvorn::SettingsPreferencesStore::removeOldScratchCopies(QDir::tempPath());

    // Qt's own dialogs speak the window's language too.
    velvorn::QtOwnTranslations qtTexts(velvorn::Localization::shared());

    int result = 0;
    {
        // The application state outlives the window, whose pages hold its sessions.
        std::unique_ptr<velvorn::AppState> appState;
        velvorn::Aktualisierung& pruefung = velvorn::Aktualisierung::shared();
        new velvorn::AktualisierungsAnzeige(pruefung, velvorn::Localization::shared()); // a child of the check
        velvorn::AktualisierungsDienst aktualisierung(pruefung);
        velvorn::AppServices services;
        services.aktualisierung = [&aktualisierung] { return &aktualisierung; };
        services.einstellungenUebernehmen = [] { velvorn::Einstellungsuebernahme::einmaligUebernehmen(); };
        services.appState = [&appState]() -> const velvorn::DeviceGroupStatus* {
            const auto& einstellungen = velvorn::userPreferences();
            appState = std::make_unique<velvorn::AppState>(
                velvorn::DeviceStore{QStringLiteral("Velvorn.devices"), einstellungen},
                velvorn::AppStateWiring::anwendung(einstellungen), velvorn::Localization::shared());
            return &appState->groupStatus();
        };
        services.seitenEintragen = [&appState](velvorn::PageFactory& seiten) {
            velvorn::registerPages(seiten, *appState, velvorn::Localization::shared());
        };
        velvorn::VelvornApp velvorn{std::move(services)};
        velvorn.show();
        // The settings' waiting changes are written as the window closes, which ends the program.
        new velvorn::SettingsOnClose(velvorn.window(), *velvorn::userPreferences(), velvorn::Localization::shared());
        const QMetaObject::Connection forward =
            QObject::connect(&instance, &velvorn::SingleInstance::comeForward, [&velvorn] { velvorn.show(); });
        result = application.exec();
        QObject::disconnect(forward);
    } // what the window owns, switcher bridges included, is released here

    // The released sessions' listening tasks end once the loop has passed on the end of
    // their clients' event streams.
    velvorn::runPostedWork();

    // A released switcher bridge winds its queue down by itself, a running upload included.
    // Let those threads end before the process does, so none still runs while it winds
    // down; one held up inside the switcher library is not waited for: then the process
    // ends without running exit handlers under it.
    const bool queuesEnded = velvorn::SerialQueue::waitUntilAllEnded(std::chrono::seconds(5));

    // The settings' last write, while this copy still answers for them, and bounded: a disk
    // that does not answer is given up, and the write can no longer replace the file.
    const velvorn::SettingsPreferencesStore::End written = velvorn::userPreferences()->finishWriting();
    if (written != velvorn::SettingsPreferencesStore::End::written) {
        const QString file = velvorn::userPreferences()->filePath();
        const velvorn::Message said = written == velvorn::SettingsPreferencesStore::End::mayStillLand
            ? velvorn::Ablagehinweise::beimBeendenUngewiss(file)
            : velvorn::Ablagehinweise::beimBeendenNichtGespeichert(file);
        std::fprintf(stderr, "%s\n", velvorn::Localization::shared().render(said).toUtf8().constData());
    }
    // A write given up may still wait in the disk and wake while the program's own data are
    // torn down, which it uses (QSettings' among them): then the program ends without that.
    if (!queuesEnded || !velvorn::userPreferences()->writingEnded()) {
        std::fflush(nullptr);
        std::quick_exit(result);
    }
    return result;
}
