#include "VelvornApp.h"

#include <QApplication>

int main(int argc, char* argv[])
{
    QApplication application(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Velvorn"));
    QApplication::setOrganizationName(QStringLiteral("Quorvel"));
    QApplication::setApplicationVersion(QStringLiteral(VELVORN_VERSION));

    // The update check, the settings takeover, the application state and the pages plug in
    // through the services; a section without its page shows its title only.
    velvorn::VelvornApp velvorn {velvorn::AppServices {}};
    velvorn.show();

    return application.exec();
}
