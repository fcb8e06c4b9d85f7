#pragma once

#include "ATEM/Multiview/QuadrantGrid.h"
#include "Models/MultiviewLayout.h"

#include <QWidget>

class QToolButton;

namespace velvorn {

class RouteList;

// Shows and changes a multiview's style: the quadrant grid where the switcher splits
// quadrants one by one, else a menu of the five named styles. It shows the style it is
// given; a chosen one appears once the switcher reports it.
class LayoutQuadrantPicker final : public QWidget {
    Q_OBJECT

public:
    LayoutQuadrantPicker(const MultiviewLayout& layout, int side, QuadrantGrid::Choose choose,
                         QWidget* parent = nullptr);

    // The multiview's style now; whether it offers the quadrant grid stays as built.
    void showStyle(const MultiviewLayout& layout);

    // One of the two is there.
    QuadrantGrid* grid() const { return m_grid; }
    QToolButton* menuButton() const { return m_menuButton; }
    // The menu of named styles as it pops up, filled afresh; the picker keeps one.
    RouteList* makeStyleMenu();

private:
    MultiviewLayoutStyle m_style;
    QuadrantGrid::Choose m_choose;
    QuadrantGrid* m_grid = nullptr;
    QToolButton* m_menuButton = nullptr;
    RouteList* m_styleMenu = nullptr;
};

} // namespace velvorn
