#pragma once

#include <QString>
#include <QStringView>

#include <cstddef>
#include <initializer_list>
#include <iterator>
#include <vector>

namespace velvorn {

// The content lines of one block, held in one text: a received block costs one text
// however many lines it has, and lines that are read and dropped (routes, locks) are
// never copied. Read like a vector of views; a view lives as long as the list.
class BlockLines {
public:
    // Where one line lies in the text.
    struct Span {
        qsizetype start = 0;
        qsizetype size = 0;
    };

    class const_iterator {
    public:
        using iterator_category = std::random_access_iterator_tag;
        using value_type = QStringView;
        using difference_type = std::ptrdiff_t;
        using pointer = void;
        using reference = QStringView;

        const_iterator() = default;
        const_iterator(const BlockLines* lines, std::size_t at) : m_lines(lines), m_at(at) {}

        QStringView operator*() const { return (*m_lines)[m_at]; }
        QStringView operator[](difference_type n) const { return (*m_lines)[std::size_t(difference_type(m_at) + n)]; }
        const_iterator& operator++() { ++m_at; return *this; }
        const_iterator operator++(int) { const_iterator was = *this; ++m_at; return was; }
        const_iterator& operator--() { --m_at; return *this; }
        const_iterator operator--(int) { const_iterator was = *this; --m_at; return was; }
        const_iterator& operator+=(difference_type n) { m_at = std::size_t(difference_type(m_at) + n); return *this; }
        const_iterator& operator-=(difference_type n) { return *this += -n; }
        friend const_iterator operator+(const_iterator it, difference_type n) { return it += n; }
        friend const_iterator operator+(difference_type n, const_iterator it) { return it += n; }
        friend const_iterator operator-(const_iterator it, difference_type n) { return it -= n; }
        friend difference_type operator-(const const_iterator& a, const const_iterator& b)
        {
            return difference_type(a.m_at) - difference_type(b.m_at);
        }
        friend bool operator==(const const_iterator& a, const const_iterator& b) { return a.m_at == b.m_at; }
        friend auto operator<=>(const const_iterator& a, const const_iterator& b) { return a.m_at <=> b.m_at; }

    private:
        const BlockLines* m_lines = nullptr;
        std::size_t m_at = 0;
    };
    using iterator = const_iterator;
    using value_type = QStringView;
    using size_type = std::size_t;

    BlockLines() = default;
    // Lines written out one by one, as a block sent by hand.
    BlockLines(std::initializer_list<QString> lines);
    BlockLines(const std::vector<QString>& lines); // NOLINT: implicit on purpose
    // Lines that lie in `text` where `spans` say; a span outside the text is cut to it.
    BlockLines(QString text, std::vector<Span> spans);

    void push_back(QStringView line);

    std::size_t size() const { return m_spans.size(); }
    bool empty() const { return m_spans.empty(); }
    QStringView operator[](std::size_t at) const
    {
        const Span& span = m_spans[at];
        return QStringView(m_text).sliced(span.start, span.size);
    }
    QStringView front() const { return (*this)[0]; }
    QStringView back() const { return (*this)[size() - 1]; }
    const_iterator begin() const { return {this, 0}; }
    const_iterator end() const { return {this, size()}; }

    // The one line of a one-line list as a text of its own, `skip` units cut from its
    // front, without copying when the list holds nothing but that line. Leaves the list
    // empty.
    QString takeOnlyLine(qsizetype skip);

    std::vector<QString> toVector() const;

    // Line by line, canonically equal.
    friend bool operator==(const BlockLines& a, const BlockLines& b);

private:
    QString m_text;
    std::vector<Span> m_spans;
};

} // namespace velvorn
