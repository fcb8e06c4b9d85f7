/*
 * Helpers for choosing cases, measuring and reporting. timed() reads the monotonic clock around a
 * call, median() reduces repeated measurements to one, and printRatio() turns two durations into
 * microseconds per unit and their quotient.
 */
#include "Support/Bench.h"

#include <QCoreApplication>
#include <QStringList>

#include <algorithm>
#include <cstdio>
#include <vector>

namespace velvorn::bench {

bool caseRuns(std::size_t index)
{
    const QStringList arguments = QCoreApplication::arguments();
    // No argument, or text that toInt cannot read, gives 0 and so runs every case; 2 runs only
    // index 1.
    const int only = arguments.size() > 1 ? arguments.at(1).toInt() : 0;
    return only == 0 || std::size_t(only) == index + 1;
}

Seconds median(std::vector<Seconds> times)
{
    std::sort(times.begin(), times.end());
    // Needs at least one entry; with an even count this is the upper middle, the third of four.
    return times[times.size() / 2];
}

Seconds timed(const std::function<void()>& work)
{
    const auto began = std::chrono::steady_clock::now();
    work();
    return std::chrono::steady_clock::now() - began;
}

void printAllocatorSettings()
{
    std::printf("Allocator: glibc defaults, as the application runs (no mallopt)\n");
}

void printRatio(const std::string& what, Seconds subject, Seconds floor, int units, double goal)
{
    const double perUnitSubject = subject.count() * 1e6 / units;
    const double perUnitFloor = floor.count() * 1e6 / units;
    const double ratio = subject / floor;
    std::printf("%-44s %9.2f µs vs floor %9.2f µs  = %5.2f×  (goal ≤ %.1f×)%s\n", what.c_str(), perUnitSubject,
                perUnitFloor, ratio, goal, ratio <= goal ? "" : "  over goal");
    std::fflush(stdout);
}

} // namespace velvorn::bench
