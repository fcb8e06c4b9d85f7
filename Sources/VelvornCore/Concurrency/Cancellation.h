#pragma once

#include <QCoroTask>

#include <chrono>
#include <stop_token>

namespace velvorn {

// Cooperative cancellation uses the standard pair: the owner keeps a std::stop_source,
// the work gets its std::stop_token and checks it after every co_await.
using StopSource = std::stop_source;
using StopToken = std::stop_token;

// Sleeps on the event loop for `duration`, looking at `token` at least every `step`.
// Returns false as soon as a stop was requested, true when the whole time has passed.
QCoro::Task<bool> sleepFor(std::chrono::milliseconds duration, StopToken token,
                           std::chrono::milliseconds step = std::chrono::milliseconds(50));

} // namespace velvorn
