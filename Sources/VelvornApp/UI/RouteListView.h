#pragma once

#include <QAbstractScrollArea>
#include <QPoint>
#include <QPointer>
#include <QStyleOptionMenuItem>

#include <optional>
#include <vector>

class QAction;

namespace velvorn {

// The rows of a route list: the entries of `list` (its actions) drawn as a menu draws its
// items, one under the other, with a scroll bar when there is less room than rows. It holds
// the mark, the entry the keyboard acts on, and tells when the pointer moves onto an entry
// or an entry is clicked; choosing is its list's business. It never takes the focus, so the
// keys go to the list.
class RouteListView final : public QAbstractScrollArea {
    Q_OBJECT

public:
    explicit RouteListView(QWidget& list);

    // The rows are laid out anew before they are next drawn or measured.
    void entriesChanged();
    // The size all rows take, without a scroll bar.
    QSize contentSize() const;
    // Where an entry's row stands in the viewport, scrolled; empty for an entry not in the list.
    QRect rowRect(const QAction* entry) const;
    QAction* entryAt(QPoint viewportPosition) const;
    // How many of the tallest rows fit in view at once, at least one.
    int rowsInView() const;

    // How marking an entry scrolls: not at all (the pointer is on it: nothing moves under the
    // pointer), as little as brings it whole into view, or to the middle of the view.
    enum class Scroll { none, intoView, centred };

    QAction* mark() const { return m_mark; }
    // Marks `entry`, or nothing for nullptr.
    void setMark(QAction* entry, Scroll scroll);

    // Whether the list's entry can be marked and chosen: not a separator, enabled.
    static bool isChoosable(const QAction* entry);

signals:
    void pointedAt(QAction* entry);
    void clicked(QAction* entry);

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    struct Row {
        QAction* entry;
        int top;
        int height;
    };

    void layOut() const;
    void updateScrollRange();
    QStyleOptionMenuItem itemOption(const QAction& entry) const;
    const Row* rowOf(const QAction* entry) const;

    QWidget& m_list;
    QPointer<QAction> m_mark;
    QPointer<QAction> m_pressed;
    // Where the pointer stood when the list opened: a pointer that has not moved since has
    // not pointed at anything.
    std::optional<QPoint> m_pointerAtShow;
    mutable std::vector<Row> m_rows;
    mutable QSize m_contentSize;
    mutable bool m_laidOut = false;
    mutable bool m_hasCheckable = false;
};

} // namespace velvorn
