/*
 * Fills a tab with one LabelRow per input or aux output and keeps it in step with the session.
 * refresh() compares the session's ids with those the rows were built from, rebuilds on a
 * difference, and then writes names, signal and tally into the rows by position. Edits leave
 * through the senders given to each row, which run a session command and hand back the session's
 * error message. Because that message is shared by all rows, keepStandingRefusal() decides after
 * each report from a row which text it should hold.
 */
#include "ATEM/Pages/LabelsTab.h"

#include "ATEM/ATEMSession.h"
#include "ATEM/Pages/LabelRow.h"
#include "ATEM/Pages/PageParts.h"
#include "Sprache/Localization.h"
#include "UI/StatusPresentation.h"

#include <QLabel>
#include <QVBoxLayout>

namespace velvorn {

namespace {

// Runs a naming command and answers with the error text it left, none when it went through.
QCoro::Task<std::optional<Message>> answerOf(ATEMSession& session, QCoro::Task<void> command)
{
    // The command itself returns nothing, so the message can be read only once it has finished. A
    // Task can't be copied, hence the move.
    co_await std::move(command);
    co_return session.errorMessage();
}

} // namespace

LabelsTab::LabelsTab(ATEMSession& session, const Localization& localization, Kind kind, QWidget* parent)
    : QWidget(parent)
    , m_session(session)
    , m_localization(localization)
    , m_kind(kind)
    , m_column(new QVBoxLayout(this))
{
    m_column->setContentsMargins(0, 0, 0, 0);
    m_column->setSpacing(8);
    refresh();
}

// The order counts as well as the values: refresh() pairs row i with entry i of the same session
// list.
std::vector<std::int64_t> LabelsTab::currentIds() const
{
    std::vector<std::int64_t> ids;
    if (m_kind == Kind::inputs) {
        for (const auto& input : m_session.inputs())
            ids.push_back(input.id);
    } else {
        for (const auto& aux : m_session.auxOutputs())
            ids.push_back(aux.id);
    }
    return ids;
}

std::vector<LabelRow*> LabelsTab::rows() const
{
    std::vector<LabelRow*> rows;
    if (m_list) {
        // The cast holds because rebuild() puts nothing but LabelRow objects into the list.
        // Without a list, as when there are no ids, the result is empty.
        for (QWidget* row : m_list->rows())
            rows.push_back(static_cast<LabelRow*>(row));
    }
    return rows;
}

void LabelsTab::rebuild(const std::vector<std::int64_t>& ids)
{
    PageParts::clear(m_column);
    // Reset along with the column's contents, so that rows() finds nothing until a new list
    // stands.
    m_list = nullptr;
    m_ids = ids;
    // Tells "built with no ids" from "never built": m_ids is empty in both cases, and without the
    // flag the notice for an empty session would never appear.
    m_built = true;
    const bool inputs = m_kind == Kind::inputs;
    if (ids.empty()) {
        m_column->addWidget(PageParts::secondaryWords(
            m_localization,
            inputs ? QStringLiteral("Keine Eingänge geladen.") : QStringLiteral("Dieser Mischer meldet keine Aux-Ausgänge."),
            13));
        m_column->addStretch(1);
        return;
    }
    m_list = new RowList;
    m_list->setHeader(labelColumnsHeader(m_localization, inputs), m_column->spacing());
    std::vector<QWidget*> rows;
    // Lambdas that capture these references are bound to the session and the localization
    // themselves, not to this function's frame or to the tab.
    ATEMSession& session = m_session;
    const Localization& localization = m_localization;
    const auto refusalsChanged = [this](const std::optional<Message>& over) { keepStandingRefusal(over); };
    if (inputs) {
        for (const auto& input : session.inputs()) {
            const std::int64_t id = input.id;
            // The signal value is always set for an input, so even false gives a light, only a dim
            // one; aux rows pass nullopt and get none. Names are left out here, as refresh()
            // writes them right after the rebuild.
            rows.push_back(new LabelRow(
                {.id = id,
                 .typeText = [&localization, type = input.portType] { return displayName(type, localization); },
                 .signal = input.isSignalPresent,
                 .withTally = true,
                 .commitLong = [&session, id](const QString& name) { return answerOf(session, session.setInputLongName(id, name)); },
                 .commitShort = [&session, id](const QString& name) { return answerOf(session, session.setInputShortName(id, name)); },
                 .refusalsChanged = refusalsChanged},
                m_localization));
        }
    } else {
        for (const auto& aux : session.auxOutputs()) {
            const std::int64_t id = aux.id;
            rows.push_back(new LabelRow(
                {.id = id,
                 .typeText = [&localization] { return localization.text(QStringLiteral("Aux-Ausgang")); },
                 .signal = std::nullopt,
                 .withTally = false,
                 .commitLong = [&session, id](const QString& name) { return answerOf(session, session.setAuxLongName(id, name)); },
                 .commitShort = [&session, id](const QString& name) { return answerOf(session, session.setAuxShortName(id, name)); },
                 .refusalsChanged = refusalsChanged},
                m_localization));
        }
    }
    m_list->setRows(std::move(rows));
    m_column->addWidget(m_list, 1);
}

// Example: row 1 stands under refusal A, row 2 under B, and B is shown. When the user types row
// 2's name back, `over` is B, no row holds the shown text any more, and A, the first one left in
// row order, is put up. Had row 1 held none, the message would be cleared. With an unrelated C
// shown, nothing changes.
void LabelsTab::keepStandingRefusal(const std::optional<Message>& over)
{
    const std::optional<Message> shown = m_session.errorMessage();
    std::optional<Message> standing;
    for (const LabelRow* row : rows()) {
        const std::optional<Message> refusal = row->standingRefusal();
        // The shown message still belongs to a field, so it stays, whichever refusal is over.
        if (refusal && refusal == shown)
            return;
        if (!standing)
            standing = refusal;
    }
    // Something else went wrong since the refusal that is over: that stays.
    if (shown && shown != over)
        return;
    if (shown != standing)
        m_session.setErrorMessage(standing);
}

void LabelsTab::refresh()
{
    const auto ids = currentIds();
    // A change from ids 1, 2, 3 to 1, 3 replaces all rows, and edits in progress go with them; a
    // mere change of names or signals does not.
    if (!m_built || ids != m_ids)
        rebuild(ids);
    const auto rowList = rows();
    for (std::size_t i = 0; i < rowList.size(); ++i) {
        LabelRow* row = rowList[i];
        if (m_kind == Kind::inputs) {
            // Position i means the same input in both lists, because the rows follow the ids just
            // compared. Code that skips or reorders rows would break this.
            const auto& input = m_session.inputs()[i];
            row->showNames(input.longName, input.shortName);
            row->setSignal(input.isSignalPresent);
            row->setTally(m_session.tallyState(input.id));
        } else {
            const auto& aux = m_session.auxOutputs()[i];
            row->showNames(aux.longName, aux.shortName);
        }
    }
}

} // namespace velvorn
