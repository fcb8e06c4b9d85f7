#include "Support/TestMain.h"

#include <QApplication>

// The window's tests build widgets.
int main(int argc, char** argv)
{
    return velvorn::test::runAllTests<QApplication>(argc, argv);
}
