#pragma once

#include "BlockProtocol/VideohubProtocolParser.h"
#include "Net/UnfinishedText.h"

#include <QString>

#include <vector>

namespace velvorn {

// What one received text completed.
struct BlockRead {
    // Every complete block but the replies, in received order.
    std::vector<VideohubBlock> stateBlocks;
    // One entry per reply block in received order: true for "ACK", false for "NAK".
    std::vector<bool> acknowledgements;
};

// Reads the block format as it arrives: keeps the text of the unfinished block, cuts every
// block that a new text completes, and tells replies from state. The cost of reading is
// proportional to the text received: text that cannot end a block is not looked at again.
class BlockReader {
public:
    BlockRead read(const QString& text);
    UnfinishedText unfinished() const { return {m_unfinishedLine, m_unread.size()}; }
    void clear();

private:
    QString m_unread;
    qsizetype m_unfinishedLine = 0; // units after the last line feed received
    QString m_lastHeader;           // of the last state block, shared by the next one like it
};

} // namespace velvorn
