#include "Support/TestMain.h"

#include <QApplication>
#include <QTemporaryDir>

// The window's tests build widgets. Offscreen, they run on a desktop's screen (the
// platform's own is smaller than the window) beside a small one, 960 by 540: a full HD
// screen at 200 %.
int main(int argc, char** argv)
{
    const QByteArray platform = qgetenv("QT_QPA_PLATFORM");
    if (platform.isEmpty() || platform == "offscreen")
        qputenv("QT_QPA_PLATFORM", "offscreen:configfile=" VELVORN_TEST_SCREENS);
    // The window reads and writes the user's settings (the chosen language, the file
    // dialog's last folders): each test program gets a settings folder of its own, set
    // before the application starts, so no test touches the user's real settings.
    const QTemporaryDir settingsFolder;
    if (settingsFolder.isValid())
        qputenv("XDG_CONFIG_HOME", settingsFolder.path().toUtf8());
    return velvorn::test::runAllTests<QApplication>(argc, argv);
}
