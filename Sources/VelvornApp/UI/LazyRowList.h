#pragma once

#include <QWidget>

#include <functional>
#include <map>
#include <vector>

namespace velvorn {

// A column of rows of one height that makes each row only when it first comes into view,
// so a list of thousands of entries costs what is on screen. Rows once made are kept (with
// whatever the user typed into them) until the list is cleared or shortened past them. The
// list does not scroll; its host puts it into a scroll area.
class LazyRowList final : public QWidget {
    Q_OBJECT

public:
    // Makes the row at a position; the list owns and places it.
    using Maker = std::function<QWidget*(int position)>;

    LazyRowList(int spacing, Maker maker, QWidget* parent = nullptr);

    int rowCount() const { return m_count; }
    // Rows at and after `count` go.
    void setRowCount(int count);
    // Every made row goes; rows are made afresh as they come into view.
    void clear();

    // The row at `position`, made now when it was not yet.
    QWidget* row(int position);
    // The row at `position` when it has been made, else none.
    QWidget* madeRow(int position) const;
    const std::map<int, QWidget*>& madeRows() const { return m_rows; }

    // The height of every row: that of the first row's size hint, measured once.
    int rowHeight();

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void makeRowsIn(const QRect& area);
    void place(int position, QWidget* row);
    static void drop(const std::vector<QWidget*>& rows);
    int totalHeight() const;

    int m_spacing;
    Maker m_maker;
    int m_count = 0;
    int m_rowHeight = 0;
    std::map<int, QWidget*> m_rows;
    QRect m_pendingArea;
};

} // namespace velvorn
