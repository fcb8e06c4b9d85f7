#pragma once

class QObject;

namespace velvorn {

// Marks a session while a restore or reset is being played into it, so that a second one
// is not started while the first still runs, also from a project page made anew after the
// first page went away. The mark lives on the session and goes with it.
namespace ProjectRunMark {
bool isRunning(const QObject& session);
// False when a run is already marked.
bool begin(QObject& session);
void end(QObject& session);
} // namespace ProjectRunMark

} // namespace velvorn
