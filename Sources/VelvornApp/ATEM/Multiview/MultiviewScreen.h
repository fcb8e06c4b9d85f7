#pragma once

#include "ATEM/Multiview/MultiviewPlacement.h"

#include <QRect>
#include <QWidget>

#include <vector>

namespace velvorn {

class ATEMSession;
class Localization;
class MultiviewWindowCard;

// The picture of one multiview: a 16:9 area at the top left of the room it gets, with one
// card per shown window where the switcher's output shows it. Empty cells stay transparent.
class MultiviewScreen final : public QWidget {
    Q_OBJECT

public:
    MultiviewScreen(ATEMSession& session, const MultiviewLayout& layout, int gap, const Localization& texts,
                    QWidget* parent = nullptr);

    const MultiviewPlacement& placement() const { return m_placement; }
    // The cards in the order of the placement's cells that hold a window.
    const std::vector<MultiviewWindowCard*>& cards() const { return m_cards; }
    // The 16:9 area of the picture within the widget.
    QRect pictureRect() const;
    // Where a cell goes within the picture.
    QRect cellRect(const MultiviewCell& cell) const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void placeCards();

    MultiviewPlacement m_placement;
    int m_gap;
    std::vector<MultiviewWindowCard*> m_cards;
    std::vector<MultiviewCell> m_cardCells; // the cell of each card
};

} // namespace velvorn
