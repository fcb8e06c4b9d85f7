#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <QStringDecoder>

namespace velvorn {

// Decodes the bytes of all reads of one channel as one continuous UTF-8 stream: a
// character whose bytes are split between reads comes out whole with the later read,
// and every byte that belongs to no valid sequence becomes U+FFFD. Keeps at most three
// bytes between reads. An EF BB BF is the character U+FEFF wherever it stands: a peer's
// text is never a file with a byte-order mark, and how the stream was cut into reads
// must not change what it says.
class Utf8StreamDecoder {
public:
    // Everything up to the last complete sequence; an unfinished sequence at the end waits.
    QString decode(QByteArrayView bytes);

    // Ends the stream: the bytes of an unfinished sequence still held come out as U+FFFD.
    QString finish();

private:
    QString toText(QByteArrayView complete);

    QByteArray m_pending;
    // Stateless: the held bytes above are the only state between reads.
    QStringDecoder m_utf8{QStringConverter::Utf8,
                          QStringConverter::Flag::Stateless | QStringConverter::Flag::ConvertInitialBom};
};

} // namespace velvorn
