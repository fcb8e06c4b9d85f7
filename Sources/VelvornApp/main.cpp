#include "Aktualisierung/Aktualisierung.h"
#include "Aktualisierung/AktualisierungsDienst.h"
#include "Concurrency/SerialQueue.h"
#include "VelvornApp.h"

#include <QApplication>

#include <chrono>
#include <cstdlib>
#include <utility>

int main(int argc, char* argv[])
{
    QApplication application(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Velvorn"));
    QApplication::setOrganizationName(QStringLiteral("Quorvel"));
    QApplication::setApplicationVersion(QStringLiteral(VELVORN_VERSION));

    int result = 0;
    {
        // The settings takeover, the application state and the pages plug in through the
        // services; a section without its page shows its title only.
        velvorn::AktualisierungsDienst aktualisierung(velvorn::Aktualisierung::shared());
        velvorn::AppServices services;
        services.aktualisierung = [&aktualisierung] { return &aktualisierung; };
        velvorn::VelvornApp velvorn{std::move(services)};
        velvorn.show();
        result = application.exec();
    } // what the window owns, switcher bridges included, is released here

    // A released switcher bridge winds its queue down by itself, a running upload included.
    // Let those threads end before the process does, so none still runs while it winds
    // down; one held up inside the switcher library is not waited for: then the process
    // ends without running exit handlers under it.
    if (!velvorn::SerialQueue::waitUntilAllEnded(std::chrono::seconds(5)))
        std::quick_exit(result);
    return result;
}
