#pragma once

#include <QByteArray>
#include <QString>

namespace velvorn {

// Decodes the bytes of all reads of one channel as one continuous UTF-8 stream: a
// character whose bytes are split between reads comes out whole with the later read,
// and every byte that belongs to no valid sequence becomes U+FFFD. Keeps at most three
// bytes between reads.
class Utf8StreamDecoder {
public:
    // Everything up to the last complete sequence; an unfinished sequence at the end waits.
    QString decode(const QByteArray& bytes);

    // Ends the stream: the bytes of an unfinished sequence still held come out as U+FFFD.
    QString finish();

private:
    QByteArray m_pending;
};

} // namespace velvorn
