#include "Text/Graphemes.h"

#include <unicode/ubrk.h>
#include <unicode/utypes.h>

#include <cstdint>
#include <limits>
#include <memory>
#include <stdexcept>

namespace velvorn {

namespace {

// Opening an iterator loads ICU's break rules; each thread keeps one and points it at
// the text at hand.
UBreakIterator* characterBreakIterator()
{
    struct Closer {
        void operator()(UBreakIterator* iterator) const { ubrk_close(iterator); }
    };
    thread_local const std::unique_ptr<UBreakIterator, Closer> iterator = [] {
        UErrorCode status = U_ZERO_ERROR;
        UBreakIterator* opened = ubrk_open(UBRK_CHARACTER, "", nullptr, 0, &status);
        if (U_FAILURE(status))
            qFatal("ICU has no character break iterator: %s", u_errorName(status));
        return std::unique_ptr<UBreakIterator, Closer>(opened);
    }();
    return iterator.get();
}

bool isAscii(QStringView text)
{
    for (const QChar c : text) {
        if (c.unicode() >= 0x80)
            return false;
    }
    return true;
}

// Calls `visit(end)` with the end of each cluster in order until it returns false.
template <typename Visit>
void forEachClusterEnd(QStringView text, Visit visit)
{
    // In ASCII text every character but the CR of CR LF ends a cluster: no ASCII character
    // extends, prepends or joins. Most texts of the system are ASCII.
    if (isAscii(text)) {
        for (qsizetype i = 0; i < text.size(); ++i) {
            if (text[i] == u'\r' && i + 1 < text.size() && text[i + 1] == u'\n')
                ++i;
            if (!visit(i + 1))
                return;
        }
        return;
    }
    if (text.size() > std::numeric_limits<int32_t>::max())
        throw std::length_error("text too long to find its grapheme clusters");
    UBreakIterator* iterator = characterBreakIterator();
    UErrorCode status = U_ZERO_ERROR;
    ubrk_setText(iterator, text.utf16(), int32_t(text.size()), &status);
    if (U_FAILURE(status))
        qFatal("ICU refused a text for its character breaks: %s", u_errorName(status));
    for (int32_t end = ubrk_next(iterator); end != UBRK_DONE; end = ubrk_next(iterator)) {
        if (!visit(qsizetype(end)))
            return;
    }
}

} // namespace

int graphemeCount(const QString& text)
{
    int count = 0;
    forEachClusterEnd(text, [&](qsizetype) {
        ++count;
        return true;
    });
    return count;
}

QString truncatedToGraphemes(const QString& text, int maxCount)
{
    qsizetype length = 0;
    int count = 0;
    if (maxCount > 0) {
        forEachClusterEnd(text, [&](qsizetype end) {
            length = end;
            return ++count < maxCount;
        });
    }
    return length == text.size() ? text : text.left(length);
}

std::vector<QStringView> graphemeClusters(QStringView text)
{
    std::vector<QStringView> clusters;
    qsizetype start = 0;
    forEachClusterEnd(text, [&](qsizetype end) {
        clusters.push_back(text.sliced(start, end - start));
        start = end;
        return true;
    });
    return clusters;
}

} // namespace velvorn
