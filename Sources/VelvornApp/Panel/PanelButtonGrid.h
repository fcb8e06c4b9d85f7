#pragma once

#include "Panel/PanelModels.h"
#include "Panel/PanelPortNames.h"

#include <QWidget>

#include <memory>

namespace velvorn {

class LazyRowList;
class Localization;
class PanelButtonCard;
class PanelSession;

// The panel's buttons as cards in rows of equal-width cells, in the snapshot's order; the
// last row is filled up with empty cells. Rows are made as they come into view.
class PanelButtonGrid final : public QWidget {
    Q_OBJECT

public:
    PanelButtonGrid(PanelSession& session, const Localization& localization, QWidget* parent = nullptr);

    // Shows the session's buttons at `level` with `portNames`.
    void present(PanelLevel level, std::shared_ptr<const PanelPortNames> portNames);

    int columns() const { return m_columns; }
    LazyRowList* rows() const { return m_rows; }
    // The card of the button at `position` in the snapshot's list, its row made now when needed.
    PanelButtonCard* card(std::size_t position);

private:
    void presentRow(QWidget* row, int position);

    PanelSession& m_session;
    const Localization& m_localization;
    LazyRowList* m_rows;
    int m_columns = 0;
    PanelLevel m_level = PanelLevel::a;
    std::shared_ptr<const PanelPortNames> m_names;
};

} // namespace velvorn
