#pragma once

#include "Text/Message.h"

#include <QWidget>

#include <cstdint>
#include <optional>
#include <vector>

class QVBoxLayout;

namespace velvorn {

class ATEMSession;
class LabelRow;
class Localization;
class RowList;

// The tabs "Eingänge beschriften" and "Ausgänge beschriften": one label row per input or
// aux output of the session, in its order.
class LabelsTab final : public QWidget {
    Q_OBJECT

public:
    enum class Kind { inputs, auxOutputs };

    LabelsTab(ATEMSession& session, const Localization& localization, Kind kind, QWidget* parent = nullptr);

    // Follows the session: rows are rebuilt when the numbers change, else updated in place,
    // so an edit in one row survives a change of another.
    void refresh();

    std::vector<LabelRow*> rows() const;

private:
    std::vector<std::int64_t> currentIds() const;
    void rebuild(const std::vector<std::int64_t>& ids);
    // The page's one error line serves every field of the tab: a refusal's message stays
    // while any field still holds a refused text, and goes with the last of them.
    void keepStandingRefusal(const std::optional<Message>& over);

    ATEMSession& m_session;
    const Localization& m_localization;
    Kind m_kind;
    QVBoxLayout* m_column;
    RowList* m_list = nullptr;
    std::vector<std::int64_t> m_ids;
    bool m_built = false;
};

} // namespace velvorn
