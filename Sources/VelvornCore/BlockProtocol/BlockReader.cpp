#include "BlockProtocol/BlockReader.h"

#include <algorithm>

namespace velvorn {

BlockRead BlockReader::read(const QString& text)
{
    const qsizetype lastLineFeed = text.lastIndexOf(u'\n');
    m_unfinishedLine = lastLineFeed < 0 ? m_unfinishedLine + text.size() : text.size() - lastLineFeed - 1;

    const qsizetype unchanged = m_unread.size();
    m_unread += text;
    BlockRead result;
    const auto takeReply = [&result](QStringView header) {
        if (header != u"ACK" && header != u"NAK")
            return false;
        result.acknowledgements.push_back(header == u"ACK");
        return true;
    };
    // A block end may begin with the last character that was already there.
    const qsizetype consumed =
        VideohubProtocolParser::cutBlocks(m_unread, std::max<qsizetype>(unchanged - 1, 0), [&](QStringView piece) {
            // A plain reply, by far the most frequent block, needs no parsing.
            if (takeReply(piece))
                return;
            auto block = VideohubProtocolParser::parseBlock(
                piece, result.stateBlocks.empty() ? m_lastHeader : result.stateBlocks.back().header);
            if (block && !takeReply(block->header))
                result.stateBlocks.push_back(std::move(*block));
        });
    if (!result.stateBlocks.empty())
        m_lastHeader = result.stateBlocks.back().header;
    if (consumed == m_unread.size())
        m_unread.clear(); // also gives back the room a long block took
    else
        m_unread.remove(0, consumed);
    return result;
}

void BlockReader::clear()
{
    m_unread.clear();
    m_unfinishedLine = 0;
    m_lastHeader.clear();
}

} // namespace velvorn
