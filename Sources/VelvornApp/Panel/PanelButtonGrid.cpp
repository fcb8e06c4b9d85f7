/*
 * Arranges the session's buttons as rows of cards that a LazyRowList requests through a callback.
 * present stores level and names, settles the column count, sets the row count and refreshes the
 * rows already made; rows made later go through the same presentRow with the stored values. A
 * row's cell count is fixed when it is made, so a new column count discards the rows.
 */
#include "Panel/PanelButtonGrid.h"

#include "Panel/PanelButtonCard.h"
#include "Panel/PanelCardValues.h"
#include "Panel/PanelSession.h"
#include "UI/LazyRowList.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

#include <algorithm>

namespace velvorn {

namespace {

// One row of the grid: `columns` cells of one width, cards first, then empty fillers.
class CardRow final : public QWidget {
public:
    // Creates the cells once for the life of the row; cards are added and removed inside them by
    // present.
    CardRow(PanelSession& session, const Localization& localization, int columns)
        : m_session(session)
        , m_localization(localization)
        , m_layout(new QHBoxLayout(this))
    {
        m_layout->setContentsMargins(0, 0, 0, 0);
        m_layout->setSpacing(6);
        for (int column = 0; column < columns; ++column) {
            auto* cell = new QWidget(this);
            // Ignoring the width hint, together with the equal stretch below, gives the cells
            // equal width whatever their cards contain.
            cell->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
            // Equals the card's fixed height, so a cell without a card takes the same space as one
            // with a card.
            cell->setFixedHeight(74);
            auto* cellLayout = new QVBoxLayout(cell);
            cellLayout->setContentsMargins(0, 0, 0, 0);
            m_layout->addWidget(cell, 1, Qt::AlignTop);
            m_cells.push_back(cell);
        }
    }

    PanelButtonCard* card(std::size_t column) const { return column < m_cards.size() ? m_cards[column] : nullptr; }

    void present(const ChunkedList<PanelButton>& buttons, std::size_t first, PanelLevel level,
                 const std::shared_ptr<const PanelPortNames>& names)
    {
        // `first` can lie past the end once the list has shrunk, and the test keeps the unsigned
        // subtraction from wrapping. With 10 buttons and 4 columns, the row starting at 8 shows 2
        // cards and one starting at 12 shows none.
        const std::size_t shown = std::min(m_cells.size(), buttons.size() > first ? buttons.size() - first : 0);
        while (m_cards.size() > shown) {
            // Cards leave from the back, so card i stays in cell i. deleteLater destroys the card
            // only once control returns to the event loop, hence the hide to take it off the
            // screen at once.
            PanelButtonCard* card = m_cards.back();
            m_cards.pop_back();
            card->hide();
            card->deleteLater();
        }
        while (m_cards.size() < shown) {
            // The number of cards so far is also the index of the next empty cell.
            auto* card = new PanelButtonCard(m_session, m_localization, m_cells[m_cards.size()]);
            m_cells[m_cards.size()]->layout()->addWidget(card);
            m_cards.push_back(card);
        }
        for (std::size_t column = 0; column < shown; ++column)
            m_cards[column]->present(buttons[first + column], level, names);
    }

    QSize sizeHint() const override { return {QWidget::sizeHint().width(), 74}; }

private:
    PanelSession& m_session;
    const Localization& m_localization;
    QHBoxLayout* m_layout;
    std::vector<QWidget*> m_cells;
    std::vector<PanelButtonCard*> m_cards;
};

} // namespace

// The callback reads m_columns, m_level and m_names when a row is made, so present has to store
// them before it sets the row count.
PanelButtonGrid::PanelButtonGrid(PanelSession& session, const Localization& localization, QWidget* parent)
    : QWidget(parent)
    , m_session(session)
    , m_localization(localization)
    , m_rows(new LazyRowList(6,
                             [this](int position) -> QWidget* {
                                 auto* row = new CardRow(m_session, m_localization, m_columns);
                                 presentRow(row, position);
                                 return row;
                             },
                             this))
{
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 8);
    column->setSpacing(0);
    column->addWidget(m_rows);
    column->addStretch(1);
}

void PanelButtonGrid::present(PanelLevel level, std::shared_ptr<const PanelPortNames> portNames)
{
    m_level = level;
    m_names = std::move(portNames);
    const PanelSnapshot& snapshot = m_session.snapshot();
    const int columns = PanelCardValues::columns(snapshot);
    // Existing rows hold the old number of cells and cannot be reused. The new count is stored
    // before any row is made again.
    if (columns != m_columns) {
        m_columns = columns;
        m_rows->clear();
    }
    m_rows->setRowCount(PanelCardValues::rowCount(snapshot.buttons.size(), m_columns));
    // Visits only rows that exist; the others get their values from the constructor's callback.
    for (const auto& [position, row] : m_rows->madeRows())
        presentRow(row, position);
}

PanelButtonCard* PanelButtonGrid::card(std::size_t position)
{
    // Before the first present the column count is 0, and the division below needs it positive.
    if (m_columns <= 0)
        return nullptr;
    // With 4 columns, position 9 is row 2, column 1. A column without a card gives null.
    auto* row = static_cast<CardRow*>(m_rows->row(int(position / std::size_t(m_columns))));
    return row ? row->card(position % std::size_t(m_columns)) : nullptr;
}

void PanelButtonGrid::presentRow(QWidget* row, int position)
{
    // The product is formed in std::size_t, so it is not limited to the range of int. Row 2 of 4
    // columns starts at button 8.
    static_cast<CardRow*>(row)->present(m_session.snapshot().buttons, std::size_t(position) * std::size_t(m_columns),
                                        m_level, m_names);
}

} // namespace velvorn
