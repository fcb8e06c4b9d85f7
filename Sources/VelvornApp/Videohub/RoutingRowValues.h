#pragma once

#include "Videohub/VideohubModels.h"

#include <QColor>
#include <QString>

#include <cstdint>
#include <vector>

namespace velvorn {

// What one row of the routing panel shows for an output, read from the router's snapshot.
namespace RoutingRowValues {

struct SourceEntry {
    std::int64_t input = 0;
    QString text; // shown literally
};

// The output's label (also when empty), else "Ausgang " and its number.
QString outputLabel(const VideohubSnapshot& snapshot, std::int64_t output);
// The reported input, else the input of the same number (routed straight through).
std::int64_t currentInput(const VideohubSnapshot& snapshot, std::int64_t output);
// The reported lock, else unlocked.
VideohubLockState lockState(const VideohubSnapshot& snapshot, std::int64_t output);
// What pressing the lock asks for: release our own lock, take every other one.
VideohubLockState requestedLock(VideohubLockState shown);
// Locked by another client: neither rerouted nor unlocked from here.
bool isEditable(VideohubLockState state);

// One entry per input label in list order: its label, or "Eingang " and its number when
// the label is empty.
std::vector<SourceEntry> sources(const VideohubSnapshot& snapshot);
// The entry for `input`, or an empty text when the input has no label entry.
QString sourceText(const VideohubSnapshot& snapshot, std::int64_t input);

QString lockSymbol(VideohubLockState state);
const QColor& lockColor(VideohubLockState state);

} // namespace RoutingRowValues

} // namespace velvorn
