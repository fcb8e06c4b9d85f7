// What a change of a stored setting costs the thread that makes it, with the settings file's
// store against a store in memory (the floor), both holding a user's settings of some size:
// the file's store only hands the value to its writer. Then how many times the file is
// written for a burst of 200 quick changes (a router's lock pressed 200 times).
//
//   PreferencesStoreBench

#include "Files/ScratchReplace.h"
#include "Preferences/MemoryPreferencesStore.h"
#include "Preferences/SettingsPreferencesStore.h"
#include "Support/Bench.h"

#include <QTemporaryDir>

#include <atomic>
#include <cstdio>
#include <memory>
#include <vector>

using namespace velvorn;

namespace {

constexpr int kRounds = 15;
constexpr int kChanges = 200;

// A device list and a few simulator states, as a user with some devices has them.
void fill(PreferencesStore& store)
{
    store.setString(QStringLiteral("app.sprache"), QStringLiteral("de"));
    store.setBytes(QStringLiteral("Velvorn.devices"), QByteArray(3000, 'd'));
    for (int i = 0; i < 8; ++i)
        store.setBytes(QStringLiteral("Velvorn.simulator.videohub.%1").arg(i), QByteArray(20000, char('a' + i)));
}

} // namespace

int bench::run()
{
    QTemporaryDir directory;
    if (!directory.isValid())
        return 1;
    auto replaced = std::make_shared<std::atomic<int>>(0);
    SettingsPreferencesStore file(directory.filePath(QStringLiteral("Velvorn.conf")),
                                  {.retryInterval = std::chrono::seconds(5),
                                   .replaceFile = [replaced](const QString& path, const QByteArray& data, CommitGate& gate) {
                                       ++*replaced;
                                       return replaceThroughScratch(path, data, &gate);
                                   }});
    MemoryPreferencesStore memory;
    fill(file);
    fill(memory);
    if (!file.writeWaiting())
        return 1;

    // The values are made beforehand: only the change itself is timed.
    std::vector<QByteArray> states;
    for (int i = 0; i < kChanges; ++i)
        states.push_back(QByteArray(20000, 'x') + QByteArray::number(i));
    const QString key = QStringLiteral("Velvorn.simulator.videohub.0");
    const auto changes = [&](PreferencesStore& store) {
        for (const QByteArray& state : states)
            store.setBytes(key, state);
    };

    std::printf("A change of a stored setting on the thread that makes it (median of %d rounds of %d)\n", kRounds,
                kChanges);
    if (caseRuns(0)) {
        std::vector<Seconds> subjects;
        std::vector<Seconds> floors;
        for (int round = 0; round < kRounds; ++round) {
            // The thread comes back from waiting for the writer cold: each store goes first
            // in every other round.
            if (round % 2 == 0) {
                subjects.push_back(timed([&] { changes(file); }));
                floors.push_back(timed([&] { changes(memory); }));
            } else {
                floors.push_back(timed([&] { changes(memory); }));
                subjects.push_back(timed([&] { changes(file); }));
            }
            // What the writer does runs between the rounds, not in them.
            if (!file.writeWaiting())
                return 1;
        }
        printRatio("change, settings file against memory", median(subjects), median(floors), kChanges, 1.5);
    }
    if (caseRuns(1)) {
        *replaced = 0;
        for (int i = 0; i < kChanges; ++i)
            file.setString(QStringLiteral("Videohub.Regie.lock"), QString::number(i));
        if (!file.writeWaiting())
            return 1;
        std::printf("%-44s %9d file writes\n", "200 quick changes", replaced->load());
    }
    return 0;
}
