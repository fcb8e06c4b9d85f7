/*
 * Turns the text stream of a block-based device into two things: replies to waiting commands and
 * batches of state blocks for the owner. The inner link does the connecting and sending and hands
 * received text back through the consume hook. Commands and received text meet in the shared list
 * of waiters, which is served oldest first, so replies must arrive in sending order.
 */
#include "Videohub/BlockProtocolLink.h"

#include <algorithm>

namespace velvorn {

// The inner link's hooks are copied from m_hooks, so m_hooks has to be initialized before m_link.
// Two of the lambdas hold `this`, which ties them to the address of this object.
BlockProtocolLink::BlockProtocolLink(Profile profile, Hooks hooks)
    : m_commandRejected(std::move(profile.commandRejected))
    , m_hooks(std::move(hooks))
    , m_link(
          DeviceLink::Profile{
              .closeText = std::move(profile.closeText),
              .deviceWait = profile.deviceWait,
              .commandsWhileConnecting = false,
              .connectionFailed = std::move(profile.connectionFailed),
              .notConnected = std::move(profile.notConnected),
          },
          DeviceLink::Hooks{
              .announceState = m_hooks.announceState,
              .consumeText = [this](QString& buffer, qsizetype unchanged) { consume(buffer, unchanged); },
              .deviceKnown = m_hooks.deviceKnown,
              .resetKnownState = m_hooks.resetKnownState,
              .failAllPending = [this](std::exception_ptr error) { m_pending.failAll(std::move(error)); },
          })
{
}

QCoro::Task<void> BlockProtocolLink::connect(QString host, quint16 port, StopToken stop)
{
    return m_link.connect(std::move(host), port, std::move(stop));
}

QCoro::Task<void> BlockProtocolLink::disconnect()
{
    return m_link.disconnect();
}

QCoro::Task<void> BlockProtocolLink::sendAndAwaitAck(QString command)
{
    Waiter<void> reply = m_link.send(m_pending, command);
    co_await reply;
}

void BlockProtocolLink::consume(QString& buffer, qsizetype unchangedPrefix)
{
    // A block end may begin with the last character that was already there.
    if (VideohubProtocolParser::findBlockEnd(buffer, std::max<qsizetype>(unchangedPrefix - 1, 0)) < 0)
        return;
    VideohubExtraction extraction = VideohubProtocolParser::extractBlocks(buffer);
    // An unfinished block stays in the buffer until more text completes it. The buffer is up to
    // date before any hook or waiter runs.
    buffer = std::move(extraction.remainder);

    std::vector<bool> replies; // true for "ACK", false for "NAK", in received order
    std::vector<VideohubBlock> stateBlocks;
    for (VideohubBlock& block : extraction.blocks) {
        if (block.header == u"ACK")
            replies.push_back(true);
        else if (block.header == u"NAK")
            replies.push_back(false);
        else
            stateBlocks.push_back(std::move(block));
    }
    if (!stateBlocks.empty())
        m_hooks.mergeStateBlocks(stateBlocks);
    // Merging comes first, so a resumed command already finds the state that arrived with its
    // reply. Each "NAK" gets an error object of its own.
    for (const bool acknowledged : replies) {
        if (acknowledged)
            m_pending.resumeOldest();
        else
            m_pending.failOldest(m_commandRejected());
    }
}

} // namespace velvorn
