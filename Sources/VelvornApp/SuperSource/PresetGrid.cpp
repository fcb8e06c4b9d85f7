/*
 * Works out how many columns fit a width and places the tiles in them. One routine, place, serves
 * both measuring and moving, so the height promised by heightForWidth matches what resizeEvent
 * lays out. Adding a tile only announces new geometry; the tile gets its position at the next
 * resize.
 */
#include "SuperSource/PresetGrid.h"

#include <algorithm>

namespace velvorn {

namespace {
constexpr int cardMinimumWidth = 150;
constexpr int cardMaximumWidth = 220;
constexpr int spacing = 10;
constexpr int bottomMargin = 8;
} // namespace

GridColumns gridColumns(int availableWidth)
{
    // Adding one spacing to the width makes up for the last column having none after it: 310 gives
    // 320 / 160 = 2 columns of 150. A width of 100 gives 0, raised to 1, and the card then keeps
    // 150 and overhangs.
    const int count = std::max(1, (availableWidth + spacing) / (cardMinimumWidth + spacing));
    const int width = std::clamp((availableWidth - spacing * (count - 1)) / count, cardMinimumWidth, cardMaximumWidth);
    return {count, width};
}

PresetGrid::PresetGrid(QWidget* parent)
    : QWidget(parent)
{
    QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
}

void PresetGrid::addTile(QWidget* tile)
{
    tile->setParent(this);
    m_tiles.push_back(tile);
    updateGeometry();
}

int PresetGrid::place(int width, bool move) const
{
    const GridColumns columns = gridColumns(width);
    int y = 0;
    for (std::size_t start = 0; start < m_tiles.size(); start += std::size_t(columns.count)) {
        int rowHeight = 0;
        for (std::size_t i = start; i < std::min(m_tiles.size(), start + std::size_t(columns.count)); ++i) {
            QWidget* tile = m_tiles[i];
            const int height = tile->hasHeightForWidth() ? tile->heightForWidth(columns.width)
                                                         : tile->sizeHint().height();
            if (move)
                tile->setGeometry(int(i - start) * (columns.width + spacing), y, columns.width, height);
            // The tallest tile sets the row's height; shorter ones keep their own and sit at the
            // top.
            rowHeight = std::max(rowHeight, height);
        }
        y += rowHeight + spacing;
    }
    // The loop leaves a spacing after the last row, which is swapped for the bottom margin: two
    // rows of 100 give 220 - 10 + 8 = 218.
    return m_tiles.empty() ? 0 : y - spacing + bottomMargin;
}

int PresetGrid::heightForWidth(int width) const
{
    return place(width, false);
}

int PresetGrid::firstRowHeight(int width) const
{
    const GridColumns columns = gridColumns(width);
    int height = 0;
    for (std::size_t i = 0; i < std::min(m_tiles.size(), std::size_t(columns.count)); ++i) {
        const QWidget* tile = m_tiles[i];
        height = std::max(height, tile->hasHeightForWidth() ? tile->heightForWidth(columns.width)
                                                            : tile->sizeHint().height());
    }
    return height;
}

QSize PresetGrid::sizeHint() const
{
    // Room for three cards at their narrowest: 450 + 20 = 470.
    const int width = 3 * cardMinimumWidth + 2 * spacing;
    return {width, heightForWidth(width)};
}

QSize PresetGrid::minimumSizeHint() const
{
    return {cardMinimumWidth, 0};
}

void PresetGrid::resizeEvent(QResizeEvent*)
{
    place(width(), true);
}

} // namespace velvorn
