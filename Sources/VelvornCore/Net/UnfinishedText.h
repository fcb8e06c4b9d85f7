#pragma once

#include <QtGlobal>

namespace velvorn {

// How much received text a connection's reader holds because it is not complete yet, in
// UTF-16 units: the line after the last line break, and the whole message (block, reply)
// that has begun. What counts as a line or a message is the reader's protocol's business;
// the link bounds both (DeviceLinkBase::kUnfinishedLineLimit, kUnfinishedMessageLimit).
struct UnfinishedText {
    qsizetype line = 0;
    qsizetype message = 0;
};

} // namespace velvorn
