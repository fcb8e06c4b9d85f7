#include "Support/Bench.h"

#include <QApplication>

// The main of the benchmarks in Window/: a widget application on the offscreen platform,
// which lays out and paints into a backing store in memory as on a screen, and shows nothing.
int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    velvorn::bench::printAllocatorSettings();
    return velvorn::bench::run();
}
