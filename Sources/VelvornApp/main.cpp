#include "UI/DarkLook.h"

#include <QApplication>
#include <QWidget>

int main(int argc, char* argv[])
{
    QApplication application(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Velvorn"));
    QApplication::setOrganizationName(QStringLiteral("Quorvel"));
    velvorn::applyDarkLook(application);

    QWidget window;
    window.setWindowTitle(QStringLiteral("Velvorn"));
    window.setMinimumSize(980, 640);
    window.resize(980, 640);
    window.show();

    return application.exec();
}
