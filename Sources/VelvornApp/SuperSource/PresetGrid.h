#pragma once

#include <QWidget>

#include <vector>

namespace velvorn {

// The adaptive columns of the preset grid: as many as fit, each 150 to 220 points wide,
// 10 points apart, leading-aligned.
struct GridColumns {
    int count = 1;
    int width = 150;
    friend bool operator==(const GridColumns&, const GridColumns&) = default;
};
GridColumns gridColumns(int availableWidth);

// Lays its tiles out in those columns, row by row, with a small margin below the last row.
class PresetGrid final : public QWidget {
    Q_OBJECT

public:
    explicit PresetGrid(QWidget* parent = nullptr);

    // The grid takes ownership.
    void addTile(QWidget* tile);
    const std::vector<QWidget*>& tiles() const { return m_tiles; }

    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;
    // The height of the first row at `width`: the least room that shows whole cards.
    int firstRowHeight(int width) const;
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    int place(int width, bool move) const;

    std::vector<QWidget*> m_tiles;
};

} // namespace velvorn
