/*
 * Breaks a list of item sizes into rows and uses that one breaking both to measure the layout and
 * to place its items, so the height reported for a width matches the rows drawn at it. Each pass
 * asks the visible items for their size hints afresh, breaks them into rows, then either sums the
 * rows or walks them with a running x and y. Row positions index the filtered list of visible
 * items, not m_items, so sizes and items must come from the same filter. Dividers are ordinary
 * items that are also remembered by pointer.
 */
#include "UI/FlowRow.h"

#include <QPainter>
#include <QWidget>

#include <algorithm>
#include <limits>

namespace velvorn {

FlowRow::FlowRow(int spacing, int lineSpacing, QWidget* parent)
    : QLayout(parent)
    , m_spacing(spacing)
    , m_lineSpacing(lineSpacing)
{
    setContentsMargins(0, 0, 0, 0);
}

FlowRow::~FlowRow()
{
    // The layout owns its items, so they are taken from the front until takeAt() returns null.
    // Deleting a widget's item leaves the widget itself to its parent.
    while (QLayoutItem* item = takeAt(0))
        delete item;
}

std::vector<FlowRow::Zeile> FlowRow::aufteilen(const std::vector<QSize>& groessen, std::optional<int> breite,
                                               int spacing)
{
    std::vector<Zeile> zeilen;
    Zeile aktuell;
    for (int index = 0; index < int(groessen.size()); ++index) {
        const QSize size = groessen[std::size_t(index)];
        if (aktuell.indizes.empty()) {
            aktuell = {{index}, size.width(), size.height()};
            continue;
        }
        // 64-bit sums: a row of very wide items must not wrap around.
        const qint64 mitNeuem = qint64(aktuell.breite) + spacing + size.width();
        // With spacing 8 and width 100, items 40, 40 and 30 wide give 40 + 8 + 40 = 88, which
        // fits, then 88 + 8 + 30 = 126, which starts a second row.
        if (breite && mitNeuem > *breite) {
            zeilen.push_back(std::move(aktuell));
            aktuell = {{index}, size.width(), size.height()};
            continue;
        }
        aktuell.indizes.push_back(index);
        aktuell.breite = int(std::min<qint64>(mitNeuem, std::numeric_limits<int>::max()));
        aktuell.hoehe = std::max(aktuell.hoehe, size.height());
    }
    // The last row is still open when the loop ends. With no items there is no row at all.
    if (!aktuell.indizes.empty())
        zeilen.push_back(std::move(aktuell));
    return zeilen;
}

QSize FlowRow::sizeThatFits(const std::vector<QSize>& groessen, std::optional<int> breite, int spacing,
                            int lineSpacing)
{
    const std::vector<Zeile> zeilen = aufteilen(groessen, breite, spacing);
    int height = 0;
    int widest = 0;
    for (const Zeile& zeile : zeilen) {
        height += zeile.hoehe;
        widest = std::max(widest, zeile.breite);
    }
    // Gaps stand only between rows: three rows have two. Without the check an empty list would get
    // a negative height of one gap.
    if (!zeilen.empty())
        height += lineSpacing * (int(zeilen.size()) - 1);
    return {breite ? std::min(*breite, widest) : widest, height};
}

QSize FlowRow::sizeThatFits(std::optional<int> width) const
{
    const QMargins margins = contentsMargins();
    const int horizontal = margins.left() + margins.right();
    // Rows are broken in the width inside the margins, which are added back at the end; a width
    // smaller than the margins counts as 0.
    if (width)
        width = std::max(0, *width - horizontal);
    const QSize inner = sizeThatFits(idealSizes(), width, m_spacing, m_lineSpacing);
    return inner + QSize(horizontal, margins.top() + margins.bottom());
}

namespace {

// A thin line at its ideal size; it has no minimum, so a row's end can fold it away.
class FlowRowDivider final : public QWidget {
public:
    FlowRowDivider(int height, const QColor& color, QWidget* parent)
        : QWidget(parent)
        , m_size(1, height)
        , m_color(color)
    {
        setAttribute(Qt::WA_TransparentForMouseEvents);
    }
    QSize sizeHint() const override { return m_size; }

protected:
    void paintEvent(QPaintEvent*) override { QPainter(this).fillRect(rect(), m_color); }

private:
    QSize m_size;
    QColor m_color;
};

} // namespace

QWidget* FlowRow::addDivider(int height, const QColor& color)
{
    auto* divider = new FlowRowDivider(height, color, parentWidget());
    // addWidget() ends in addItem(), so the divider stands behind the items added so far;
    // m_dividers only marks it as one.
    addWidget(divider);
    m_dividers.push_back(divider);
    return divider;
}

bool FlowRow::isDivider(const QLayoutItem* item) const
{
    return item->widget() && std::find(m_dividers.begin(), m_dividers.end(), item->widget()) != m_dividers.end();
}

void FlowRow::addItem(QLayoutItem* item)
{
    m_items.append(item);
}

QLayoutItem* FlowRow::itemAt(int index) const
{
    // An index out of range yields null, which is how callers of a QLayout find its end.
    return m_items.value(index);
}

QLayoutItem* FlowRow::takeAt(int index)
{
    if (index < 0 || index >= m_items.size())
        return nullptr;
    QLayoutItem* item = m_items.takeAt(index);
    // A stale pointer must not stay behind: a later widget at the same address would be folded
    // away as a divider.
    std::erase(m_dividers, item->widget());
    return item;
}

int FlowRow::count() const
{
    return int(m_items.size());
}

Qt::Orientations FlowRow::expandingDirections() const
{
    return {};
}

bool FlowRow::hasHeightForWidth() const
{
    return true;
}

int FlowRow::heightForWidth(int width) const
{
    return sizeThatFits(width).height();
}

QSize FlowRow::sizeHint() const
{
    return sizeThatFits(std::nullopt);
}

QSize FlowRow::minimumSize() const
{
    // Items never shrink: a narrower width only adds rows, and an item wider than the
    // width overflows. The height at a width comes from heightForWidth().
    const QMargins margins = contentsMargins();
    return {margins.left() + margins.right(), margins.top() + margins.bottom()};
}

void FlowRow::setGeometry(const QRect& rect)
{
    QLayout::setGeometry(rect);
    const QRect area = rect.marginsRemoved(contentsMargins());
    // The same filter feeds idealSizes(), so an index from a row picks the item whose size was
    // measured.
    const std::vector<QLayoutItem*> items = visibleItems();
    int y = area.top();
    for (const Zeile& zeile : aufteilen(idealSizes(), area.width(), m_spacing)) {
        int x = area.left();
        for (const int index : zeile.indizes) {
            QLayoutItem* item = items[std::size_t(index)];
            const QSize size = item->sizeHint();
            // Only the divider's own rectangle collapses. x still moves on by its size hint, so
            // the positions agree with the row width that aufteilen() summed up.
            const bool atAnEnd = index == zeile.indizes.front() || index == zeile.indizes.back();
            item->setGeometry(QRect(QPoint(x, y), atAnEnd && isDivider(item) ? QSize(0, 0) : size));
            x += size.width() + m_spacing;
        }
        y += zeile.hoehe + m_lineSpacing;
    }
}

std::vector<QLayoutItem*> FlowRow::visibleItems() const
{
    std::vector<QLayoutItem*> items;
    for (QLayoutItem* item : m_items) {
        // A hidden widget's item counts as empty, so it takes neither width nor a gap.
        if (!item->isEmpty())
            items.push_back(item);
    }
    return items;
}

std::vector<QSize> FlowRow::idealSizes() const
{
    std::vector<QSize> sizes;
    for (const QLayoutItem* item : visibleItems())
        sizes.push_back(item->sizeHint());
    return sizes;
}

} // namespace velvorn
