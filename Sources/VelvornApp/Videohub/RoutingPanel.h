#pragma once

#include "UI/PanelBackground.h"

#include <QString>

#include <cstdint>
#include <vector>

class QLabel;

namespace velvorn {

class LazyRowList;
class Localization;
class RoutingRow;
class VideohubSession;

// The routing of one router: a row per output label the router reported, each with the
// routed source and the lock. Serves the router page and the switcher pages (for the
// router built into a switcher). It lists whatever the snapshot holds whatever the
// connection state, shows no error text and does not scroll: the host decides when to
// show it, shows the session's error text and puts it into a scroll area.
class RoutingPanel final : public PanelBackground {
    Q_OBJECT

public:
    // `title` is shown as given (the host looks it up); the session must outlive the panel.
    RoutingPanel(VideohubSession& session, const QString& title, const Localization& localization,
                 QWidget* parent = nullptr);

    // For a host that looks its title up again after a change of language.
    void setTitle(const QString& title);
    QLabel* titleLabel() const { return m_title; }
    LazyRowList* rows() const { return m_rows; }
    // The row of the output at `position` in the label list, made now when needed.
    RoutingRow* row(int position);

private:
    void refresh();

    VideohubSession& m_session;
    const Localization& m_localization;
    QLabel* m_title;
    LazyRowList* m_rows;
    std::vector<std::int64_t> m_outputs; // the output of each row, in list order
};

} // namespace velvorn
