#pragma once

#include "UI/PanelBackground.h"

#include <cstdint>
#include <vector>

class QLabel;

namespace velvorn {

class LazyRowList;
class Localization;
class VideohubLabelRow;
class VideohubSession;

// The label list of the router's inputs or of its outputs: a titled panel with one
// editable row per label the router reported, made as the rows come into view.
class VideohubLabelPanel final : public PanelBackground {
    Q_OBJECT

public:
    VideohubLabelPanel(VideohubSession& session, bool isInput, const Localization& localization,
                       QWidget* parent = nullptr);

    QLabel* titleLabel() const { return m_title; }
    LazyRowList* rows() const { return m_rows; }
    // The row at `position` in the label list, made now when needed.
    VideohubLabelRow* row(int position);

private:
    void refresh();
    void retranslate();

    VideohubSession& m_session;
    bool m_isInput;
    const Localization& m_localization;
    QLabel* m_title;
    LazyRowList* m_rows;
    std::vector<std::int64_t> m_ports; // the port of each row, in list order
    int m_numberWidth = 28;           // wide enough for the largest port number
};

} // namespace velvorn
