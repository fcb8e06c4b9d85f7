#pragma once

#include "BlockProtocol/VideohubProtocolParser.h"
#include "Net/AppendOnlyList.h"
#include "Net/UnfinishedText.h"

#include <QString>
#include <QStringView>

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
// block that a new text completes, and tells replies from state. Each received text is
// looked at once, and holding it costs the same however long the unfinished block already
// is: a peer that never ends its block costs the same for every text it sends.
class BlockReader {
public:
    BlockRead read(const QString& text);
    UnfinishedText unfinished() const { return {m_unfinishedLine, qsizetype(m_held.size())}; }
    void clear();

private:
    // How the held text ends, which decides whether a block end spans it and the next text.
    enum class HeldEnd { other, lineFeed, carriageReturn };

    // One complete block, `piece` of the text `owner`.
    void take(const QString& owner, QStringView piece, BlockRead& result);
    // The held text and `head` of the new text, as one text; empties what is held.
    QString takeHeld(QStringView head);

    AppendOnlyList<char16_t> m_held; // the unfinished block's text as received
    HeldEnd m_heldEnd = HeldEnd::other;
    qsizetype m_unfinishedLine = 0; // units after the last line feed received
    QString m_lastHeader;           // of the last state block, shared by the next one like it
};

} // namespace velvorn
