/*
 * Keeps one routing row per output label in the session's snapshot. Every change of the session or
 * the language runs refresh(), which either starts the list afresh or passes the refresh on to the
 * rows already made. m_outputs ties the two together: it gives the output number for a list
 * position when a row is made.
 */
#include "Videohub/RoutingPanel.h"

#include "Sprache/Localization.h"
#include "UI/LazyRowList.h"
#include "UI/PlainLabel.h"
#include "UI/SystemFont.h"
#include "UI/Theme.h"
#include "Videohub/RoutingRow.h"
#include "Videohub/VideohubSession.h"

#include <QVBoxLayout>

namespace velvorn {

RoutingPanel::RoutingPanel(VideohubSession& session, const QString& title, const Localization& localization,
                           QWidget* parent)
    : PanelBackground(false, parent)
    , m_session(session)
    , m_localization(localization)
    , m_title(plainLabel(title, systemFont(13, QFont::DemiBold), Theme::textPrimary(), this))
    , m_rows(new LazyRowList(6,
                             [this](int position) -> QWidget* {
                                 return new RoutingRow(m_session, m_outputs.at(std::size_t(position)),
                                                       m_localization);
                             },
                             this))
{
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(14, 14, 14, 14);
    column->setSpacing(8);
    column->addWidget(m_title);
    column->addWidget(m_rows);

    connect(&m_session, &DeviceSession::changed, this, &RoutingPanel::refresh);
    connect(&m_localization, &Localization::changed, this, &RoutingPanel::refresh);
    refresh();
}

void RoutingPanel::setTitle(const QString& title)
{
    m_title->setText(title);
}

RoutingRow* RoutingPanel::row(int position)
{
    return static_cast<RoutingRow*>(m_rows->row(position));
}

void RoutingPanel::refresh()
{
    std::vector<std::int64_t> outputs;
    outputs.reserve(m_session.snapshot().outputLabels.size());
    for (const VideohubPortLabel& label : m_session.snapshot().outputLabels)
        outputs.push_back(label.index);
    // Compares port numbers, not names: a renamed output or a new route keeps the rows, while
    // going from outputs 0, 1, 2 to 0, 1, 2, 3 rebuilds them.
    if (outputs != m_outputs) {
        // Replaced before the row count is set, because the row maker looks its output up here.
        m_outputs = std::move(outputs);
        m_rows->clear();
        m_rows->setRowCount(int(std::min<std::size_t>(m_outputs.size(), std::size_t(INT_MAX))));
        return;
    }
    for (const auto& [position, row] : m_rows->madeRows())
        static_cast<RoutingRow*>(row)->refresh();
}

} // namespace velvorn
