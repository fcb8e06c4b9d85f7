/*
 * Builds a recorder's text replies, with CRLF lines and an empty line closing each.
 */
#include "Support/RecorderReplies.h"

namespace velvorn::bench {

QByteArray recorderBanner()
{
    return "500 connection info:\r\nprotocol version: 1.11\r\nmodel: Bench Deck\r\n\r\n";
}

// Clips count from 1: variant 'A' names the first "Interview Kamera 2 TakeA1".
QByteArray clipListReply(int clips, char variant)
{
    QByteArray text = "205 clips info:\r\nclip count: " + QByteArray::number(clips) + "\r\n";
    for (int i = 1; i <= clips; ++i)
        text += QByteArray::number(i) + ": Interview Kamera 2 Take" + variant + QByteArray::number(i)
            + " 00:00:00:00 00:00:10:00\r\n";
    return text + "\r\n";
}

} // namespace velvorn::bench
