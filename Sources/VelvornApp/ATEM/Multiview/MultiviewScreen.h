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
// Where that room is too small for cards that show a name and their switches, the cards
// stand in fewer, wider columns in the picture's reading order instead, and the screen
// asks for the height they need (its parent scrolls). A new state of the multiview is shown
// by the same cards; one is made or let go only when the number of windows changes.
class MultiviewScreen final : public QWidget {
    Q_OBJECT

public:
    MultiviewScreen(ATEMSession& session, const MultiviewLayout& layout, int gap, const Localization& texts,
                    QWidget* parent = nullptr);

    // Shows the multiview as it is now.
    void showLayout(const MultiviewLayout& layout);

    const MultiviewPlacement& placement() const { return m_placement; }
    // The cards in the order of the placement's cells that hold a window.
    const std::vector<MultiviewWindowCard*>& cards() const { return m_cards; }
    static constexpr int minimumCardWidth = 120;

    // The 16:9 area of the picture within the widget.
    QRect pictureRect() const;
    // Where a cell goes within the picture.
    QRect cellRect(const MultiviewCell& cell) const;
    // Whether the cards stand in columns of their own rather than in the picture.
    bool isCompact() const { return m_compactColumns > 0; }
    int compactColumnCount() const { return m_compactColumns; }

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void placeCards();
    // The room the screen is shown in: its parent's (a scroll area's viewport) when it has one.
    QSize room() const;
    // The narrowest card of the picture at `pictureWidth`.
    int narrowestPictureCard(int pictureWidth) const;
    int compactCardHeight() const;

    ATEMSession& m_session;
    const Localization& m_texts;
    MultiviewPlacement m_placement;
    int m_gap;
    std::vector<MultiviewWindowCard*> m_cards;
    std::vector<MultiviewCell> m_cardCells; // the cell of each card
    std::vector<std::size_t> m_readingOrder; // card indices in the picture's reading order
    int m_compactColumns = 0; // 0: the picture
};

} // namespace velvorn
