/*
 * Shows one multiview as a set of window cards and chooses between the picture layout and compact
 * columns. showLayout turns the layout into cells, matches the cards to them by position and works
 * out the reading order; placeCards then only sets geometry, so a resize can repeat it without
 * touching the cards' content. m_cards and m_cardCells run in parallel, and m_readingOrder holds
 * indices into both, so the three must be rebuilt together before cards are placed.
 */
#include "ATEM/Multiview/MultiviewScreen.h"

#include "ATEM/Multiview/MultiviewWindowCard.h"

#include <algorithm>

namespace velvorn {

namespace {

// The picture is cut into at least four rows, so that a short grid keeps the cell height
// of the quarter arrangement and a long one still fits.
constexpr int minimumRows = 4;

} // namespace

MultiviewScreen::MultiviewScreen(ATEMSession& session, const MultiviewLayout& layout, int gap,
                                 const Localization& texts, QWidget* parent)
    : QWidget(parent)
    , m_session(session)
    , m_texts(texts)
    , m_gap(gap)
{
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    showLayout(layout);
}

void MultiviewScreen::showLayout(const MultiviewLayout& layout)
{
    m_placement = placeMultiviewWindows(layout);
    m_cardCells.clear();
    m_readingOrder.clear();
    std::size_t next = 0;
    for (const MultiviewCell& cell : m_placement.cells) {
        // An empty cell gets no card, so card indices can differ from indices into the placement's
        // cells.
        if (!cell.window)
            continue;
        if (next < m_cards.size()) {
            m_cards[next]->showWindow(*cell.window, cell.isLarge);
        } else {
            m_cards.push_back(new MultiviewWindowCard(m_session, *cell.window, cell.isLarge, m_texts, this));
            // A child added to a parent that is already visible stays hidden until it is shown.
            m_cards.back()->show();
        }
        m_cardCells.push_back(cell);
        ++next;
    }
    // A card that goes may have its menu open: it leaves once the event loop is back.
    while (m_cards.size() > next) {
        MultiviewWindowCard* card = m_cards.back();
        // Taken out of the list first, so that placeCards below no longer counts it while it waits
        // for deletion.
        m_cards.pop_back();
        card->hide();
        card->deleteLater();
    }
    for (const MultiviewCell& cell : windowsInReadingOrder(m_placement)) {
        // The search finds the one right card, since each sorted cell is a copy from the same
        // placement and no two cells share a position.
        const auto at = std::find(m_cardCells.begin(), m_cardCells.end(), cell);
        m_readingOrder.push_back(std::size_t(at - m_cardCells.begin()));
    }
    // Comes last because it reads the cards, their cells and the reading order filled above.
    placeCards();
}

QSize MultiviewScreen::sizeHint() const
{
    return {640, 360};
}

QSize MultiviewScreen::minimumSizeHint() const
{
    return {320, 180};
}

QRect MultiviewScreen::pictureRect() const
{
    // The tighter side decides: 1000 x 450 gives a picture of 800 x 450.
    const int pictureWidth = std::min(width(), height() * 16 / 9);
    return {0, 0, pictureWidth, pictureWidth * 9 / 16};
}

QRect MultiviewScreen::cellRect(const MultiviewCell& cell) const
{
    const QRect picture = pictureRect();
    const int rows = std::max(m_placement.rows, minimumRows);
    const int columns = m_placement.columns;
    const double cellWidth = double(picture.width() - (columns - 1) * m_gap) / columns;
    const double cellHeight = double(picture.height() - (rows - 1) * m_gap) / rows;
    // Cells next to each other are computed from the same rounded edge, so the gap between them is
    // exactly m_gap whatever the rounding. At 640 wide with gap 8 a cell is 154 wide, column 1
    // starts at 162, and a span of 2 from column 0 ends at 316.
    const auto edge = [&](int position, double size) { return qRound(position * (size + m_gap)); };
    const int left = edge(cell.column, cellWidth);
    const int top = edge(cell.row, cellHeight);
    const int right = edge(cell.column + cell.span, cellWidth) - m_gap;
    const int bottom = edge(cell.row + cell.span, cellHeight) - m_gap;
    // QRect includes both corner points, hence the - 1.
    return QRect(QPoint(left, top), QPoint(right - 1, bottom - 1)).translated(picture.topLeft());
}

void MultiviewScreen::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    placeCards();
}

QSize MultiviewScreen::room() const
{
    // The compact layout raises this widget's own minimum height, so judging by its own size would
    // let one result influence the next.
    return parentWidget() ? parentWidget()->size() : size();
}

int MultiviewScreen::narrowestPictureCard(int pictureWidth) const
{
    const int columns = m_placement.columns;
    const double cellWidth = double(pictureWidth - (columns - 1) * m_gap) / columns;
    int narrowest = pictureWidth;
    // A large cell also covers the gap inside it. At 480 wide with gap 8 a small card gets 114 and
    // a large one 236, so a single small card decides.
    for (const MultiviewCell& cell : m_cardCells)
        narrowest = std::min(narrowest, int(cell.span * cellWidth + (cell.span - 1) * m_gap));
    return narrowest;
}

int MultiviewScreen::compactCardHeight() const
{
    int height = 0;
    for (const MultiviewWindowCard* card : m_cards)
        height = std::max(height, card->minimumSizeHint().height());
    // All compact cards share the height of the neediest one, plus a gap's worth of space above
    // and below.
    return height + 2 * m_gap;
}

void MultiviewScreen::placeCards()
{
    // The picture while its narrowest card still shows a name and its switches.
    const QSize shownIn = room();
    const int pictureWidth = std::min(shownIn.width(), shownIn.height() * 16 / 9);
    const bool compact = !m_cards.empty() && narrowestPictureCard(pictureWidth) < minimumCardWidth;
    // Columns are counted from the widget's own width, where the cards will stand. compactColumns
    // returns at least 1, so 0 stays free to mean the picture.
    m_compactColumns = compact ? compactColumns(width(), m_gap, minimumCardWidth) : 0;
    if (!compact) {
        // Lets go of the height that an earlier compact layout asked for.
        setMinimumHeight(0);
        for (std::size_t i = 0; i < m_cards.size(); ++i)
            m_cards[i]->setGeometry(cellRect(m_cardCells[i]));
        return;
    }
    const int columns = m_compactColumns;
    // Rounds up: 16 cards in 3 columns take 6 rows.
    const int rows = (int(m_cards.size()) + columns - 1) / columns;
    const int cardHeight = compactCardHeight();
    const double cardWidth = double(width() - (columns - 1) * m_gap) / columns;
    const auto edge = [&](int position, double size) { return qRound(position * (size + m_gap)); };
    for (std::size_t place = 0; place < m_readingOrder.size(); ++place) {
        const int row = int(place) / columns;
        const int column = int(place) % columns;
        const int left = edge(column, cardWidth);
        const int right = edge(column + 1, cardWidth) - m_gap;
        m_cards[m_readingOrder[place]]->setGeometry(left, row * (cardHeight + m_gap), right - left, cardHeight);
    }
    setMinimumHeight(rows * cardHeight + (rows - 1) * m_gap);
}

} // namespace velvorn
