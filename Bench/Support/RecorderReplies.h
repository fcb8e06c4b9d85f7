#pragma once

#include <QByteArray>

namespace velvorn::bench {

// What a recorder greets a client with.
QByteArray recorderBanner();

// A recorder's answer to "clips get" with `clips` clips; lists of other `variant`s differ in
// every clip's name.
QByteArray clipListReply(int clips, char variant);

} // namespace velvorn::bench
