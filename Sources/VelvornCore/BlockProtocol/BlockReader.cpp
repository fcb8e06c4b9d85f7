#include "BlockProtocol/BlockReader.h"

namespace velvorn {

BlockRead BlockReader::read(const QString& text)
{
    BlockRead result;
    const qsizetype size = text.size();
    if (size == 0)
        return result;
    const qsizetype lastLineFeed = text.lastIndexOf(u'\n');
    m_unfinishedLine = lastLineFeed < 0 ? m_unfinishedLine + size : size - lastLineFeed - 1;

    // `start` is where the unfinished block begins in `text` (its earlier text is held).
    qsizetype start = 0;
    qsizetype searchFrom = 0;
    if (m_heldEnd == HeldEnd::lineFeed && text.front() == u'\n') {
        // The held text ends in the first line feed of a block end, and this text begins
        // with the second.
        const QString block = takeHeld({});
        take(block, QStringView(block).chopped(1), result);
        start = searchFrom = 1;
    } else if (m_heldEnd == HeldEnd::carriageReturn) {
        searchFrom = 1; // a LF right after the held CR is no line feed
    }
    for (qsizetype end = VideohubProtocolParser::findBlockEnd(text, searchFrom); end >= 0;
         end = VideohubProtocolParser::findBlockEnd(text, start)) {
        const QStringView head = QStringView(text).sliced(start, end - start);
        if (m_held.empty()) {
            take(text, head, result);
        } else {
            const QString block = takeHeld(head);
            take(block, block, result);
        }
        start = end + 2;
    }
    if (!result.stateBlocks.empty())
        m_lastHeader = result.stateBlocks.back().header;

    if (start == size) {
        m_heldEnd = HeldEnd::other;
        return result;
    }
    m_held.append(reinterpret_cast<const char16_t*>(text.constData() + start), std::size_t(size - start));
    // Whether the last character held follows a CR, which makes a LF there no line feed.
    // Before a block's first character lies the LF that ended the block before, or nothing.
    const bool afterCarriageReturn =
        size - start >= 2 ? text[size - 2] == u'\r' : start == 0 && m_heldEnd == HeldEnd::carriageReturn;
    if (text.back() == u'\r')
        m_heldEnd = HeldEnd::carriageReturn;
    else if (text.back() == u'\n' && !afterCarriageReturn)
        m_heldEnd = HeldEnd::lineFeed;
    else
        m_heldEnd = HeldEnd::other;
    return result;
}

void BlockReader::take(const QString& owner, QStringView piece, BlockRead& result)
{
    const auto takeReply = [&result](QStringView header) {
        if (header != u"ACK" && header != u"NAK")
            return false;
        result.acknowledgements.push_back(header == u"ACK");
        return true;
    };
    // A plain reply, by far the most frequent block, needs no parsing.
    if (takeReply(piece))
        return;
    // The lines stay in the received text: a block is merged and dropped right away.
    auto block = VideohubProtocolParser::parseBlockIn(
        owner, piece, result.stateBlocks.empty() ? m_lastHeader : result.stateBlocks.back().header);
    if (block && !takeReply(block->header))
        result.stateBlocks.push_back(std::move(*block));
}

QString BlockReader::takeHeld(QStringView head)
{
    QString joined = joinedText(m_held, head);
    m_held.clear();
    m_heldEnd = HeldEnd::other;
    return joined;
}

void BlockReader::clear()
{
    m_held.clear();
    m_heldEnd = HeldEnd::other;
    m_unfinishedLine = 0;
    m_lastHeader.clear();
}

} // namespace velvorn
