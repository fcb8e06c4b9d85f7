/*
 * Paints a widget's actions as a scrollable column of menu items, using that widget's own style,
 * font and palette. Layout is lazy: a change in the entries only clears a flag, and the next
 * measuring, hit test or paint rebuilds the cached rows. Their tops ascend in content coordinates,
 * so lookups by height can search by halves; the scroll bar's value is subtracted on the way to
 * the viewport and added on the way back. The cache holds plain action pointers, so entriesChanged
 * must follow a change of the actions before the rows are used again.
 */
#include "UI/RouteListView.h"

#include <QAction>
#include <QActionGroup>
#include <QCursor>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>
#include <QStyle>

#include <algorithm>

namespace velvorn {

RouteListView::RouteListView(QWidget& list)
    : QAbstractScrollArea(&list)
    , m_list(list)
{
    setFrameShape(QFrame::NoFrame);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // The keys belong to the list; no part of the rows takes the focus from it.
    setFocusPolicy(Qt::NoFocus);
    viewport()->setFocusPolicy(Qt::NoFocus);
    verticalScrollBar()->setFocusPolicy(Qt::NoFocus);
    // The list draws the menu's panel behind the rows.
    setAutoFillBackground(false);
    viewport()->setAutoFillBackground(false);
    // Without tracking, moves would arrive only while a button is held, and pointing could not set
    // the mark.
    viewport()->setMouseTracking(true);
}

bool RouteListView::isChoosable(const QAction* entry)
{
    return entry && !entry->isSeparator() && entry->isEnabled() && entry->isVisible();
}

void RouteListView::entriesChanged()
{
    m_laidOut = false;
    // An action taken out of the list may live on, so the QPointer alone would not clear the mark.
    if (m_mark && !m_list.actions().contains(m_mark.data()))
        m_mark = nullptr;
    if (isVisible())
        updateScrollRange();
    viewport()->update();
}

QSize RouteListView::contentSize() const
{
    layOut();
    return m_contentSize;
}

QStyleOptionMenuItem RouteListView::itemOption(const QAction& entry) const
{
    QStyleOptionMenuItem option;
    option.initFrom(&m_list);
    option.palette = m_list.palette();
    // initFrom copies the list's own focus and hover state; it is dropped here so that a row shows
    // only what applies to its entry.
    option.state = QStyle::State_None;
    if (m_list.isActiveWindow())
        option.state |= QStyle::State_Active;
    if (m_list.isEnabled() && entry.isEnabled())
        option.state |= QStyle::State_Enabled;
    else
        option.palette.setCurrentColorGroup(QPalette::Disabled);
    // What the action's font sets explicitly wins; the list's font fills in the rest.
    option.font = entry.font().resolve(m_list.font());
    option.fontMetrics = QFontMetrics(option.font);
    if (&entry == m_mark && !entry.isSeparator())
        option.state |= QStyle::State_Selected;
    option.menuHasCheckableItems = m_hasCheckable;
    if (!entry.isCheckable()) {
        option.checkType = QStyleOptionMenuItem::NotCheckable;
    } else {
        const QActionGroup* group = entry.actionGroup();
        option.checkType = group && group->isExclusive() ? QStyleOptionMenuItem::Exclusive : QStyleOptionMenuItem::NonExclusive;
        option.checked = entry.isChecked();
    }
    option.menuItemType = entry.isSeparator() ? QStyleOptionMenuItem::Separator : QStyleOptionMenuItem::Normal;
    option.text = entry.text();
    option.maxIconWidth = 0;
    option.reservedShortcutWidth = 0;
    option.menuRect = m_list.rect();
    return option;
}

void RouteListView::layOut() const
{
    if (m_laidOut)
        return;
    m_laidOut = true;
    m_rows.clear();
    const QList<QAction*> entries = m_list.actions();
    // Found before the first row is measured, because itemOption hands it to the style for each
    // row.
    m_hasCheckable = std::any_of(entries.begin(), entries.end(), [](const QAction* entry) { return entry->isCheckable(); });
    int top = 0;
    int width = 0;
    for (QAction* entry : entries) {
        if (!entry->isVisible())
            continue;
        const QStyleOptionMenuItem option = itemOption(*entry);
        QSize size(2, 2);
        if (!entry->isSeparator()) {
            // TextShowMnemonic keeps the ampersand that marks a shortcut letter out of the
            // measured width.
            size = QSize(option.fontMetrics.boundingRect(QRect(), Qt::TextSingleLine | Qt::TextShowMnemonic, option.text).width(),
                         option.fontMetrics.height());
        }
        size = m_list.style()->sizeFromContents(QStyle::CT_MenuItem, &option, size, &m_list);
        // Invisible entries get no row and leave no gap. Heights of 24, 9 and 24 give tops of 0,
        // 24 and 33 and a content height of 57.
        m_rows.push_back({entry, top, size.height()});
        top += size.height();
        width = std::max(width, size.width());
    }
    m_contentSize = QSize(width, top);
}

const RouteListView::Row* RouteListView::rowOf(const QAction* entry) const
{
    layOut();
    const auto row = std::find_if(m_rows.begin(), m_rows.end(), [entry](const Row& r) { return r.entry == entry; });
    // The pointer leads into m_rows and holds only until the rows are next laid out.
    return row == m_rows.end() ? nullptr : &*row;
}

QRect RouteListView::rowRect(const QAction* entry) const
{
    const Row* row = entry ? rowOf(entry) : nullptr;
    if (!row)
        return {};
    // The row may lie outside the viewport: a top of 240 scrolled by 300 gives y = -60.
    return {0, row->top - verticalScrollBar()->value(), viewport()->width(), row->height};
}

QAction* RouteListView::entryAt(QPoint viewportPosition) const
{
    layOut();
    // Without this check a point above or below the viewport could hit a row that is scrolled out
    // of view.
    if (!viewport()->rect().contains(viewportPosition))
        return nullptr;
    const int y = viewportPosition.y() + verticalScrollBar()->value();
    // Finds the first row starting below y; the one before it is the candidate. With tops 0, 24
    // and 33 and heights 24, 9 and 24, y = 30 gives the second row, while y = 60 lies past the
    // last row's end at 57 and gives none.
    const auto after = std::upper_bound(m_rows.begin(), m_rows.end(), y, [](int at, const Row& row) { return at < row.top; });
    if (after == m_rows.begin())
        return nullptr;
    const Row& row = *std::prev(after);
    return y < row.top + row.height ? row.entry : nullptr;
}

int RouteListView::rowsInView() const
{
    layOut();
    int tallest = 1;
    for (const Row& row : m_rows)
        tallest = std::max(tallest, row.height);
    // Counts whole rows: a view of 100 with a tallest row of 24 holds 4. Starting the tallest at 1
    // keeps an empty list from dividing by zero.
    return std::max(1, viewport()->height() / tallest);
}

void RouteListView::setMark(QAction* entry, Scroll scroll)
{
    m_mark = entry;
    viewport()->update();
    // An entry without a row, such as an invisible one, still becomes the mark but scrolls
    // nothing.
    const Row* row = entry ? rowOf(entry) : nullptr;
    if (!row || scroll == Scroll::none)
        return;
    // The scroll bar clamps its value to its range, so the range must fit the present rows before
    // a value is set.
    updateScrollRange();
    QScrollBar& bar = *verticalScrollBar();
    const int shown = viewport()->height();
    // For a row at 240 of height 24 in a view of 100, centring scrolls to 240 + 12 - 50 = 202,
    // while bringing it in from below scrolls to 240 + 24 - 100 = 164.
    if (scroll == Scroll::centred)
        bar.setValue(row->top + row->height / 2 - shown / 2);
    else if (row->top < bar.value())
        bar.setValue(row->top);
    else if (row->top + row->height > bar.value() + shown)
        bar.setValue(row->top + row->height - shown);
}

void RouteListView::updateScrollRange()
{
    layOut();
    const int shown = viewport()->height();
    QScrollBar& bar = *verticalScrollBar();
    bar.setRange(0, std::max(0, m_contentSize.height() - shown));
    // Shown at once, not on Qt's later look at the range: the rows keep their width from the
    // first time they are drawn.
    const Qt::ScrollBarPolicy policy = m_contentSize.height() > shown ? Qt::ScrollBarAlwaysOn : Qt::ScrollBarAlwaysOff;
    // A new policy can resize the viewport and lead back here through resizeEvent; that pass finds
    // the policy already set and goes no deeper.
    if (verticalScrollBarPolicy() != policy)
        setVerticalScrollBarPolicy(policy);
    bar.setPageStep(shown);
    bar.setSingleStep(m_rows.empty() ? 1 : m_rows.front().height);
}

void RouteListView::paintEvent(QPaintEvent* event)
{
    layOut();
    QPainter painter(viewport());
    const int offset = verticalScrollBar()->value();
    const QRect exposed = event->rect();
    // Only the rows in view are drawn: a list of thousands costs what a screenful does.
    auto row = std::upper_bound(m_rows.begin(), m_rows.end(), exposed.top() + offset,
                                [](int at, const Row& r) { return at < r.top; });
    // The row found starts below the exposed top edge, so the one before it may still reach into
    // the exposed part.
    if (row != m_rows.begin())
        --row;
    for (; row != m_rows.end() && row->top - offset <= exposed.bottom(); ++row) {
        QStyleOptionMenuItem option = itemOption(*row->entry);
        option.rect = QRect(0, row->top - offset, viewport()->width(), row->height);
        painter.save();
        painter.setClipRect(option.rect);
        m_list.style()->drawControl(QStyle::CE_MenuItem, &option, &painter, &m_list);
        painter.restore();
    }
}

void RouteListView::resizeEvent(QResizeEvent* event)
{
    QAbstractScrollArea::resizeEvent(event);
    updateScrollRange();
}

void RouteListView::showEvent(QShowEvent* event)
{
    QAbstractScrollArea::showEvent(event);
    m_pointerAtShow = QCursor::pos();
    // A press left over from an earlier showing must not pair with a release in this one.
    m_pressed = nullptr;
}

void RouteListView::mouseMoveEvent(QMouseEvent* event)
{
    if (m_pointerAtShow) {
        // A list opening under a resting pointer can get a move event with no movement; ignoring
        // it keeps the mark where it was set. The first real movement ends this check until the
        // next show.
        if (event->globalPosition().toPoint() == *m_pointerAtShow)
            return;
        m_pointerAtShow.reset();
    }
    QAction* entry = entryAt(event->position().toPoint());
    // Over a separator or a disabled entry the old mark stays. The mark is set before the signal,
    // so receivers already read the new one.
    if (isChoosable(entry) && entry != m_mark) {
        setMark(entry, Scroll::none);
        emit pointedAt(entry);
    }
}

void RouteListView::mousePressEvent(QMouseEvent* event)
{
    QAction* entry = entryAt(event->position().toPoint());
    m_pressed = event->button() == Qt::LeftButton && isChoosable(entry) ? entry : nullptr;
}

void RouteListView::mouseReleaseEvent(QMouseEvent* event)
{
    // Only a click, pressed and let go on one entry, chooses it.
    QAction* pressed = m_pressed;
    // Cleared on the release of any button, so letting go of another button during a left press
    // cancels the click.
    m_pressed = nullptr;
    if (event->button() == Qt::LeftButton && pressed && entryAt(event->position().toPoint()) == pressed)
        emit clicked(pressed);
}

} // namespace velvorn
