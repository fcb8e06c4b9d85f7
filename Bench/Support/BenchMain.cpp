/*
 * Runs one benchmark under a QCoreApplication and exits with its result.
 */
#include "Support/Bench.h"

#include <QCoreApplication>

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    velvorn::bench::printAllocatorSettings();
    return velvorn::bench::run();
}
