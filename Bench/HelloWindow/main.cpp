// The floor of the start measurement: the smallest Qt widget window, built like the
// application (same Qt, same build type), shown at once.

#include <QApplication>
#include <QLabel>

int main(int argc, char* argv[])
{
    QApplication application(argc, argv);
    QLabel window(QStringLiteral("Hello"));
    window.resize(980, 640);
    window.show();
    return application.exec();
}
