#include "Support/TestMain.h"

#include <QGuiApplication>

// The tests of the layers below the window need no widgets.
int main(int argc, char** argv)
{
    return velvorn::test::runAllTests<QGuiApplication>(argc, argv);
}
