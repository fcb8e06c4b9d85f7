/*
 * Lists the session's tally as rows under a colour legend, or shows one line of text when the
 * switcher is not connected or has no tally. A refresh takes a snapshot of connection, tally and
 * inputs and stops if it equals the one on show. A change between two non-empty lists updates the
 * rows in place; other changes rebuild the body. The snapshot in m_shown is what showRows and the
 * rows' language handlers read, so it must be stored before rows are filled.
 */
#include "ATEM/Pages/TallyPage.h"

#include "ATEM/ATEMSession.h"
#include "ATEM/Pages/PageParts.h"
#include "UI/LanguageFollow.h"
#include "ATEM/Pages/SwitcherPageWiring.h"
#include "ATEM/Pages/SwitcherPageTexts.h"
#include "ATEM/Pages/TallyBadge.h"
#include "Sprache/Localization.h"
#include "UI/PanelBackground.h"
#include "UI/PlainLabel.h"
#include "UI/SectionHeading.h"
#include "UI/StatusDot.h"
#include "UI/SystemFont.h"
#include "UI/Theme.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace velvorn {

TallyPage::TallyPage(ATEMSession& session, const Localization& localization, QWidget* parent)
    : QWidget(parent)
    , m_session(session)
    , m_localization(localization)
{
    PageParts::wireSwitcherPage(this, session, localization, &TallyPage::build, &TallyPage::refresh);
}

void TallyPage::build()
{
    QVBoxLayout* column = PageParts::freshFrame(this, m_frame);
    auto* heading = new SectionHeading(QString(), QString());
    m_body = PageParts::headedBody(column, heading);
    followLanguage(m_localization, heading, [heading, &texts = m_localization] {
        heading->titleLabel()->setText(texts.text(QStringLiteral("Tally")));
        heading->subtitleLabel()->setText(texts.text(
            QStringLiteral("Live-Anzeige, welcher Eingang gerade auf Program bzw. Preview liegt — rein informativ.")));
    });
    refresh();
}

namespace {

// One input's row: its name and the badges of what it is on.
class TallyInputRow final : public PanelBackground {
public:
    // Both badges keep the lit look they are constructed with; showState hides the one that does
    // not apply instead of dimming it.
    TallyInputRow()
        : PanelBackground(false)
        , m_name(plainLabel(QString(), systemFont(13), Theme::textPrimary()))
        , m_program(new TallyBadge(QStringLiteral("PGM"), Theme::program(), std::nullopt))
        , m_preview(new TallyBadge(QStringLiteral("PVW"), Theme::preview(), std::nullopt))
    {
        auto* line = new QHBoxLayout(this);
        line->setContentsMargins(12, 10, 12, 10);
        line->setSpacing(6);
        line->addWidget(m_name, 1);
        line->addWidget(m_program);
        line->addWidget(m_preview);
    }

    // The state is stored first because showName looks up the input by m_state.inputId, which also
    // lets showName run on its own after a language change.
    void showState(const TallyState& state, const std::vector<SwitcherInput>& inputs, const Localization& localization)
    {
        m_state = state;
        setProperty("inputId", QVariant::fromValue<qlonglong>(state.inputId));
        setRaised(state.isProgram);
        m_program->setVisible(state.isProgram);
        m_preview->setVisible(state.isPreview);
        showName(inputs, localization);
    }

    void showName(const std::vector<SwitcherInput>& inputs, const Localization& localization)
    {
        m_name->setText(SwitcherPageTexts::tallyInputName(inputs, m_state.inputId, localization));
    }

private:
    QLabel* m_name;
    TallyBadge* m_program;
    TallyBadge* m_preview;
    TallyState m_state;
};

} // namespace

void TallyPage::refresh()
{
    Shown wanted{m_session.state().isConnected(), m_session.tally(), m_session.inputs()};
    // m_shown is empty before the first pass, so that pass never stops here.
    if (m_shown == wanted)
        return;
    // From 4 entries to 5 the list stays and gains a row; from 4 to none the body is cleared, and
    // the next entry builds a new list.
    const bool listed = wanted.connected && !wanted.tally.empty();
    if (listed && m_list) {
        // Keeps the list, its rows and its scroll position.
        m_shown = std::move(wanted);
        showRows();
        return;
    }
    PageParts::clear(m_body);
    // Reset along with the body, so that list() and legend() report none until new ones are made.
    m_legend = nullptr;
    m_list = nullptr;
    if (!wanted.connected) {
        m_body->addWidget(PageParts::notConnectedNotice(m_localization));
    } else if (wanted.tally.empty()) {
        m_body->addWidget(PageParts::secondaryWords(m_localization, QStringLiteral("Keine Tally-Daten geladen."), 13));
    } else {
        m_legend = new QWidget;
        auto* legendRow = new QHBoxLayout(m_legend);
        legendRow->setContentsMargins(0, 0, 0, 0);
        legendRow->setSpacing(6);
        legendRow->addWidget(new StatusDot(Theme::program()));
        legendRow->addWidget(PageParts::wordsLabel(m_localization, QStringLiteral("Program"), systemFont(11), Theme::textSecondary()));
        legendRow->addSpacing(12);
        legendRow->addWidget(new StatusDot(Theme::preview()));
        legendRow->addWidget(PageParts::wordsLabel(m_localization, QStringLiteral("Preview"), systemFont(11), Theme::textSecondary()));
        legendRow->addStretch(1);
        m_body->addWidget(m_legend);
        m_list = new RowList;
        m_body->addWidget(m_list, 1);
    }
    // The list is added with a stretch factor and takes the spare height; without it this stretch
    // does, and keeps the text at the top.
    if (!m_list)
        m_body->addStretch(1);
    // showRows reads m_shown, so the snapshot must be in place first; wanted is not read after the
    // move.
    m_shown = std::move(wanted);
    if (m_list)
        showRows();
}

void TallyPage::showRows()
{
    // The count is matched to the tally before the loop indexes the rows. The cast relies on
    // makeRow supplying them, as it makes nothing but TallyInputRow.
    m_list->setRowCount(m_shown->tally.size(), [this] { return makeRow(); });
    for (std::size_t i = 0; i < m_shown->tally.size(); ++i)
        static_cast<TallyInputRow*>(m_list->rows()[i])->showState(m_shown->tally[i], m_shown->inputs, m_localization);
}

// The row is the context of its language connection, so the connection ends with the row. The
// handler reads m_shown when it fires, not a copy from when the row was made.
QWidget* TallyPage::makeRow()
{
    auto* row = new TallyInputRow;
    // The row's input as the page shows it now, in the new language.
    connect(&m_localization, &Localization::changed, row, [this, row] {
        if (m_shown)
            row->showName(m_shown->inputs, m_localization);
    });
    return row;
}

} // namespace velvorn
