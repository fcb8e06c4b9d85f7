/*
 * Lists the router's input or output labels as editable rows, depending on m_isInput. Each change
 * of the session runs refresh(), which compares the port numbers with m_ports: other ports restart
 * the list, the same ports only hand the new label texts to the rows already made. Rows made later
 * read their label from the snapshot at that moment. m_numberWidth is shared by all rows so that
 * their fields line up.
 */
#include "Videohub/VideohubLabelPanel.h"

#include "Sprache/Localization.h"
#include "UI/DisplayNumber.h"
#include "UI/LazyRowList.h"
#include "UI/PlainLabel.h"
#include "UI/SystemFont.h"
#include "UI/Theme.h"
#include "Videohub/VideohubLabelRow.h"
#include "Videohub/VideohubSession.h"

#include <QFontMetrics>
#include <QVBoxLayout>

#include <algorithm>

#include <climits>

namespace velvorn {

VideohubLabelPanel::VideohubLabelPanel(VideohubSession& session, bool isInput, const Localization& localization,
                                       QWidget* parent)
    : PanelBackground(false, parent)
    , m_session(session)
    , m_isInput(isInput)
    , m_localization(localization)
    , m_title(plainLabel(QString(), systemFont(13, QFont::DemiBold), Theme::textPrimary(), this))
    , m_rows(new LazyRowList(6,
                             [this](int position) -> QWidget* {
                                 // Runs when a row is needed, which may be long after refresh().
                                 // Should the position lie beyond the current labels, the row gets
                                 // its port number from m_ports and an empty label.
                                 const auto& labels = m_isInput ? m_session.snapshot().inputLabels
                                                                : m_session.snapshot().outputLabels;
                                 // The list follows every change of the snapshot, so the
                                 // position is always in it.
                                 VideohubPortLabel label = std::size_t(position) < labels.size()
                                     ? labels[std::size_t(position)]
                                     : VideohubPortLabel {m_ports.at(std::size_t(position)), QString()};
                                 auto* row = new VideohubLabelRow(m_session, std::move(label), m_isInput,
                                                                  m_localization);
                                 // Replaces the row's own starting width with the one measured for
                                 // the whole list.
                                 row->setNumberWidth(m_numberWidth);
                                 return row;
                             },
                             this))
{
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(14, 14, 14, 14);
    column->setSpacing(8);
    column->addWidget(m_title);
    column->addWidget(m_rows);
    column->addStretch(1);

    connect(&m_session, &DeviceSession::changed, this, &VideohubLabelPanel::refresh);
    connect(&m_localization, &Localization::changed, this, &VideohubLabelPanel::retranslate);
    // No rows exist yet, so this first call only sets the title.
    retranslate();
    refresh();
}

VideohubLabelRow* VideohubLabelPanel::row(int position)
{
    return static_cast<VideohubLabelRow*>(m_rows->row(position));
}

void VideohubLabelPanel::refresh()
{
    const auto& labels = m_isInput ? m_session.snapshot().inputLabels : m_session.snapshot().outputLabels;
    std::vector<std::int64_t> ports;
    ports.reserve(labels.size());
    for (const VideohubPortLabel& label : labels)
        ports.push_back(label.index);
    if (ports != m_ports) {
        // Other ports: the rows start afresh.
        m_ports = std::move(ports);
        // Has to be the font the rows use for their number, or the measured width would not fit.
        const QFontMetrics metrics(systemFont(12));
        m_numberWidth = 28;
        // The router lists its ports in ascending order: the ends have the longest numbers.
        if (!m_ports.empty()) {
            // 28 is the least width. A number 31 pixels wide gives 33 with the margin of 2, one of
            // 20 pixels leaves it at 28.
            for (const std::int64_t port : {m_ports.front(), m_ports.back()})
                m_numberWidth = std::max(m_numberWidth, metrics.horizontalAdvance(displayNumber(port)) + 2);
        }
        // Ports and number width are already up to date here, as the row maker reads both.
        m_rows->clear();
        m_rows->setRowCount(int(std::min<std::size_t>(m_ports.size(), std::size_t(INT_MAX))));
        return;
    }
    // Equal port lists have equal lengths, so each made row's position is valid in the labels. The
    // row itself decides whether a text being edited may be replaced.
    for (const auto& [position, row] : m_rows->madeRows())
        static_cast<VideohubLabelRow*>(row)->setPortLabel(labels.at(std::size_t(position)).label);
}

void VideohubLabelPanel::retranslate()
{
    m_title->setText(m_localization.text(m_isInput ? QStringLiteral("Eingänge") : QStringLiteral("Ausgänge")));
    for (const auto& [position, row] : m_rows->madeRows())
        static_cast<VideohubLabelRow*>(row)->retranslate();
}

} // namespace velvorn
