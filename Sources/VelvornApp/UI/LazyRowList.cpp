/*
 * Keeps a sparse map from position to row widget and fills it from painting. A paint event adds
 * its exposed area to a pending rectangle, and a zero timer then turns that area into positions
 * and makes the missing rows. Positions and the total height follow by arithmetic from one shared
 * row height, which the first row made supplies. Rows leave the map before they are hidden and
 * deleted, so code that runs on hiding never finds them there.
 */
#include "UI/LazyRowList.h"

#include <QPaintEvent>
#include <QTimer>

#include <algorithm>
#include <cstdint>
#include <vector>

namespace velvorn {

LazyRowList::LazyRowList(int spacing, Maker maker, QWidget* parent)
    : QWidget(parent)
    , m_spacing(spacing)
    , m_maker(std::move(maker))
{
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
}

void LazyRowList::setRowCount(int count)
{
    count = std::max(0, count);
    if (count == m_count)
        return;
    m_count = count;
    std::vector<QWidget*> gone;
    // The map is ordered, so everything from the first key not below the count goes: with rows 0,
    // 2, 5 and 7 made, a count of 3 drops 5 and 7.
    for (auto it = m_rows.lower_bound(count); it != m_rows.end(); it = m_rows.erase(it))
        gone.push_back(it->second);
    drop(gone);
    updateGeometry();
    update();
}

void LazyRowList::clear()
{
    std::vector<QWidget*> gone;
    for (const auto& [position, row] : m_rows)
        gone.push_back(row);
    m_rows.clear();
    drop(gone);
    // The repaint is what brings the rows in view back. The measured row height stays as it was.
    update();
}

void LazyRowList::drop(const std::vector<QWidget*>& rows)
{
    // Out of the list first: hiding a row that holds the focus lets its field commit,
    // which may lead back here.
    for (QWidget* row : rows) {
        row->hide();
        // A row may hold the control whose signal led here.
        row->deleteLater();
    }
}

QWidget* LazyRowList::row(int position)
{
    if (position < 0 || position >= m_count)
        return nullptr;
    if (QWidget* made = madeRow(position))
        return made;
    QWidget* made = m_maker(position);
    // Setting a parent hides a widget, hence the show() once the row is placed.
    made->setParent(this);
    m_rows[position] = made;
    // Whichever row is made first sets the height for all. Until then the size hint counted one
    // pixel per row, so the layout has to ask again.
    if (m_rowHeight == 0) {
        m_rowHeight = std::max(1, made->sizeHint().height());
        updateGeometry();
    }
    place(position, made);
    made->show();
    return made;
}

QWidget* LazyRowList::madeRow(int position) const
{
    const auto found = m_rows.find(position);
    return found == m_rows.end() ? nullptr : found->second;
}

int LazyRowList::rowHeight()
{
    if (m_rowHeight == 0 && m_count > 0)
        row(0);
    return m_rowHeight;
}

int LazyRowList::totalHeight() const
{
    if (m_count == 0)
        return 0;
    // Ten rows of 20 with a spacing of 4 give 10 * 24 - 4 = 236. The 64-bit product cannot
    // overflow before it is capped at the largest widget size.
    const std::int64_t height = std::int64_t(m_count) * (std::max(1, m_rowHeight) + m_spacing) - m_spacing;
    return int(std::min<std::int64_t>(height, QWIDGETSIZE_MAX));
}

QSize LazyRowList::sizeHint() const
{
    int width = 0;
    if (QWidget* first = madeRow(0))
        width = first->sizeHint().width();
    return {width, totalHeight()};
}

QSize LazyRowList::minimumSizeHint() const
{
    int width = 0;
    if (QWidget* first = madeRow(0))
        width = first->minimumSizeHint().width();
    return {width, totalHeight()};
}

void LazyRowList::paintEvent(QPaintEvent* event)
{
    // Only the part in view is painted: that is the part whose rows are wanted. Making
    // widgets while painting is not allowed, so it happens right after.
    const bool scheduled = !m_pendingArea.isNull();
    m_pendingArea |= event->rect();
    if (!scheduled) {
        QTimer::singleShot(0, this, [this] {
            // Taken and emptied before any row is made, so that a paint arriving meanwhile
            // schedules a pass of its own.
            const QRect area = m_pendingArea;
            m_pendingArea = {};
            makeRowsIn(area);
        });
    }
}

void LazyRowList::makeRowsIn(const QRect& area)
{
    if (m_count == 0 || area.isEmpty())
        return;
    // rowHeight() may make row 0 to measure it. With a step of 24, an area from 50 to 130 covers
    // positions 2 to 5.
    const int step = std::max(1, rowHeight()) + m_spacing;
    const int first = std::clamp(area.top() / step, 0, m_count - 1);
    const int last = std::clamp(area.bottom() / step, 0, m_count - 1);
    for (int position = first; position <= last; ++position)
        row(position);
}

void LazyRowList::place(int position, QWidget* row)
{
    const std::int64_t top = std::int64_t(position) * (std::max(1, m_rowHeight) + m_spacing);
    row->setGeometry(0, int(std::min<std::int64_t>(top, QWIDGETSIZE_MAX)), width(), std::max(1, m_rowHeight));
}

void LazyRowList::resizeEvent(QResizeEvent*)
{
    for (auto& [position, row] : m_rows)
        place(position, row);
}

} // namespace velvorn
