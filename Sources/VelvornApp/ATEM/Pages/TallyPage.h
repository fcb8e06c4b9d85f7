#pragma once

#include "Models/SwitcherInput.h"
#include "Models/TallyState.h"

#include <QWidget>

#include <optional>
#include <vector>

class QVBoxLayout;

namespace velvorn {

class ATEMSession;
class Localization;
class RowList;

// The page "Tally" of one switcher: which input is on program and on preview, live and
// read only.
class TallyPage final : public QWidget {
    Q_OBJECT

public:
    TallyPage(ATEMSession& session, const Localization& localization, QWidget* parent = nullptr);

    // None while there is nothing to list.
    RowList* list() const { return m_list; }
    QWidget* legend() const { return m_legend; }

private:
    struct Shown {
        bool connected = false;
        std::vector<TallyState> tally;
        std::vector<SwitcherInput> inputs;
        friend bool operator==(const Shown&, const Shown&) = default;
    };

    void build();
    void refresh();
    // The rows show the tally in place; one is made or let go only when the count changes.
    void showRows();
    QWidget* makeRow();

    ATEMSession& m_session;
    const Localization& m_localization;
    QWidget* m_frame = nullptr;
    QVBoxLayout* m_body = nullptr;
    QWidget* m_legend = nullptr;
    RowList* m_list = nullptr;
    std::optional<Shown> m_shown;
};

} // namespace velvorn
