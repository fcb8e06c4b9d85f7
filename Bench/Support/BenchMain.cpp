#include "Support/Bench.h"

#include <QCoreApplication>

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    return velvorn::bench::run();
}
