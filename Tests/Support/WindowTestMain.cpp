#include "Support/TestMain.h"

#include <QApplication>

// The window's tests build widgets. Offscreen, they run on a desktop's screen (the
// platform's own is smaller than the window) beside a small one, 960 by 540: a full HD
// screen at 200 %.
int main(int argc, char** argv)
{
    const QByteArray platform = qgetenv("QT_QPA_PLATFORM");
    if (platform.isEmpty() || platform == "offscreen")
        qputenv("QT_QPA_PLATFORM", "offscreen:configfile=" VELVORN_TEST_SCREENS);
    return velvorn::test::runAllTests<QApplication>(argc, argv);
}
