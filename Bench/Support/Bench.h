#pragma once

#include <chrono>
#include <cstddef>
#include <functional>
#include <string>
#include <vector>

// What the benchmarks share. Each benchmark file defines velvorn::bench::run(); the shared
// main creates the Qt application (so coroutines, timers and sockets run) and calls it.
// A benchmark measures its subject and a floor in the same run and prints the ratio:
// absolute times depend on the machine, the ratio much less.
namespace velvorn::bench {

using Seconds = std::chrono::duration<double>;

int run();

// Whether the case at `index` (from 0) of a benchmark's list runs: every one does, unless
// the command line names one by its number (from 1), for a profile of that case alone.
bool caseRuns(std::size_t index);

// The median of several measurements of the same thing.
Seconds median(std::vector<Seconds> times);

// Times one call.
Seconds timed(const std::function<void()>& work);

// The first line of every benchmark's output: it runs on the allocator settings the
// application runs with, so that what fresh memory costs is measured as in the program.
void printAllocatorSettings();

// One result line: the subject's time per unit beside the floor's, their ratio, and the goal.
void printRatio(const std::string& what, Seconds subject, Seconds floor, int units, double goal);

} // namespace velvorn::bench
