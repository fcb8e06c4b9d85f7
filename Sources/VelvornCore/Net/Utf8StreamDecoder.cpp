#include "Net/Utf8StreamDecoder.h"

#include <utility>

namespace velvorn {

namespace {

// Length of the whole sequence that `lead` starts; 0 when it starts none.
int sequenceLength(unsigned char lead)
{
    if (lead >= 0xC2 && lead <= 0xDF)
        return 2;
    if (lead >= 0xE0 && lead <= 0xEF)
        return 3;
    if (lead >= 0xF0 && lead <= 0xF4)
        return 4;
    return 0;
}

// Whether `second` may follow `lead` (excludes overlong forms, surrogates and values
// above U+10FFFF, which can never become valid however the stream goes on).
bool mayFollow(unsigned char lead, unsigned char second)
{
    switch (lead) {
    case 0xE0: return second >= 0xA0 && second <= 0xBF;
    case 0xED: return second >= 0x80 && second <= 0x9F;
    case 0xF0: return second >= 0x90 && second <= 0xBF;
    case 0xF4: return second >= 0x80 && second <= 0x8F;
    default: return (second & 0xC0) == 0x80;
    }
}

// Number of bytes at the end of `data` that begin a sequence the next read may complete.
qsizetype unfinishedTail(QByteArrayView data)
{
    const qsizetype size = data.size();
    for (qsizetype back = 1; back <= 3 && back <= size; ++back) {
        const auto byte = static_cast<unsigned char>(data[size - back]);
        if ((byte & 0xC0) == 0x80)
            continue; // a continuation byte: its lead lies further back
        const int length = sequenceLength(byte);
        if (length == 0 || back >= length)
            return 0;
        if (back >= 2 && !mayFollow(byte, static_cast<unsigned char>(data[size - back + 1])))
            return 0;
        return back;
    }
    return 0;
}

} // namespace

QString Utf8StreamDecoder::decode(QByteArrayView bytes)
{
    const QByteArray joined = m_pending.isEmpty() ? QByteArray() : QByteArray(m_pending).append(bytes);
    const QByteArrayView data = m_pending.isEmpty() ? bytes : QByteArrayView(joined);
    const qsizetype tail = unfinishedTail(data);
    m_pending = data.last(tail).toByteArray();
    return toText(data.chopped(tail));
}

QString Utf8StreamDecoder::finish()
{
    const QByteArray rest = std::exchange(m_pending, {});
    return toText(rest);
}

QString Utf8StreamDecoder::toText(QByteArrayView complete)
{
    // fromUtf8() decodes alike at a fraction of the cost, except that it drops a leading
    // EF BB BF, which must stay a character.
    if (complete.startsWith("\xEF\xBB\xBF"))
        return m_utf8.decode(complete);
    return QString::fromUtf8(complete);
}

} // namespace velvorn
