#include "Concurrency/SerialQueue.h"
#include "UI/DarkLook.h"

#include <QApplication>
#include <QWidget>

#include <chrono>
#include <cstdlib>

int main(int argc, char* argv[])
{
    QApplication application(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Velvorn"));
    QApplication::setOrganizationName(QStringLiteral("Quorvel"));
    velvorn::applyDarkLook(application);

    int result = 0;
    {
        QWidget window;
        window.setWindowTitle(QStringLiteral("Velvorn"));
        window.setMinimumSize(980, 640);
        window.resize(980, 640);
        window.show();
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
