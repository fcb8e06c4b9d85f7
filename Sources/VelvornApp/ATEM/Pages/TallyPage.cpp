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

void TallyPage::refresh()
{
    Shown wanted{m_session.state().isConnected(), m_session.tally(), m_session.inputs()};
    if (m_shown == wanted)
        return;
    const bool listed = wanted.connected && !wanted.tally.empty();
    if (listed && m_list) {
        // Keeps the list and its scroll position; only the rows are new.
        std::vector<QWidget*> rows;
        for (const TallyState& state : wanted.tally)
            rows.push_back(makeRow(state, wanted.inputs));
        m_list->setRows(std::move(rows));
        m_shown = std::move(wanted);
        return;
    }
    PageParts::clear(m_body);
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
        std::vector<QWidget*> rows;
        for (const TallyState& state : wanted.tally)
            rows.push_back(makeRow(state, wanted.inputs));
        m_list->setRows(std::move(rows));
        m_body->addWidget(m_list, 1);
    }
    if (!m_list)
        m_body->addStretch(1);
    m_shown = std::move(wanted);
}

QWidget* TallyPage::makeRow(const TallyState& state, const std::vector<SwitcherInput>& inputs) const
{
    auto* row = new PanelBackground(state.isProgram);
    row->setProperty("inputId", QVariant::fromValue<qlonglong>(state.inputId));
    auto* line = new QHBoxLayout(row);
    line->setContentsMargins(12, 10, 12, 10);
    line->setSpacing(6);
    QLabel* name = plainLabel(SwitcherPageTexts::tallyInputName(inputs, state.inputId, m_localization), systemFont(13),
                              Theme::textPrimary());
    // Rows are made anew with each change of the inputs, so the shown inputs are this row's.
    connect(&m_localization, &Localization::changed, name, [this, name, id = state.inputId] {
        if (m_shown)
            name->setText(SwitcherPageTexts::tallyInputName(m_shown->inputs, id, m_localization));
    });
    line->addWidget(name, 1);
    if (state.isProgram)
        line->addWidget(new TallyBadge(QStringLiteral("PGM"), Theme::program(), std::nullopt));
    if (state.isPreview)
        line->addWidget(new TallyBadge(QStringLiteral("PVW"), Theme::preview(), std::nullopt));
    return row;
}

} // namespace velvorn
