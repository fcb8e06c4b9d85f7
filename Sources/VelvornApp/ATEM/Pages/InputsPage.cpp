/*
 * Shows a heading, three tabs and an error line above a body that depends on the connection and
 * the chosen tab. build makes the fixed frame, and refresh then either updates the present body or
 * replaces it with one of another kind. m_refreshBody always belongs to the present body, so the
 * two have to change together.
 */
#include "ATEM/Pages/InputsPage.h"

#include "ATEM/ATEMSession.h"
#include "ATEM/Pages/AuxRoutingTab.h"
#include "ATEM/Pages/LabelsTab.h"
#include "ATEM/Pages/PageParts.h"
#include "UI/LanguageFollow.h"
#include "ATEM/Pages/SwitcherPageWiring.h"
#include "Sprache/Localization.h"
#include "UI/MessageLine.h"
#include "UI/PlainLabel.h"
#include "UI/SectionHeading.h"
#include "UI/SystemFont.h"
#include "UI/TabButton.h"
#include "UI/Theme.h"

#include <QLabel>
#include <QVBoxLayout>

namespace velvorn {

InputsPage::InputsPage(ATEMSession& session, const Localization& localization, const LinkedRouterLookup* lookup,
                       RoutingPanelMaker makePanel, QWidget* parent)
    : QWidget(parent)
    , m_session(session)
    , m_localization(localization)
    , m_lookup(lookup)
    , m_makePanel(std::move(makePanel))
{
    PageParts::wireSwitcherPage(this, session, localization, &InputsPage::build, &InputsPage::refresh);
}

void InputsPage::setTab(AnschlussTab tab)
{
    m_tab = tab;
    // m_tab is set first, because the strip reads the current tab back through the function given
    // to it in build().
    m_tabs->refresh();
    refresh();
}

void InputsPage::build()
{
    m_frameColumn = PageParts::freshFrame(this, m_frame);
    auto* heading = new SectionHeading(QString(), QString());
    m_frameColumn->addWidget(heading);
    // The titles are empty here and set by index in the language function below, so the order of
    // the entries must match the numbers 0 to 2 there.
    m_tabs = new TabStrip<AnschlussTab>(
        {{AnschlussTab::eingaenge, QString(), std::nullopt},
         {AnschlussTab::ausgaenge, QString(), std::nullopt},
         {AnschlussTab::routing, QString(), std::nullopt}},
        {[this] { return m_tab; }, [this](const AnschlussTab& tab) { setTab(tab); }}, false);
    m_frameColumn->addWidget(m_tabs, 0, Qt::AlignLeft);
    m_error = new MessageLine(2, systemFont(12), Theme::danger());
    m_frameColumn->addWidget(m_error);
    followLanguage(m_localization, this, [this, heading] {
        heading->titleLabel()->setText(m_localization.text(QStringLiteral("Eingänge & Ausgänge")));
        heading->subtitleLabel()->setText(m_localization.text(
            QStringLiteral("Benennen und routen — wie im ATEM selbst, ohne die Software zu öffnen.")));
        m_tabs->tab(0)->setTitle(m_localization.text(QStringLiteral("Eingänge beschriften")));
        m_tabs->tab(1)->setTitle(m_localization.text(QStringLiteral("Ausgänge beschriften")));
        m_tabs->tab(2)->setTitle(m_localization.text(QStringLiteral("Routing")));
        // The error is rendered in the current language, so it needs new words too.
        showError();
    });
    refresh();
}

void InputsPage::showError()
{
    const auto& error = m_session.errorMessage();
    // Without an error the empty text clears an earlier message.
    m_error->setText(error ? m_localization.render(*error) : QString());
}

InputsPage::BodyKind InputsPage::wantedBody() const
{
    // The connection outranks the tab. m_tab is left alone, so the chosen tab comes back with the
    // connection.
    if (!m_session.state().isConnected())
        return BodyKind::notConnected;
    switch (m_tab) {
    case AnschlussTab::ausgaenge:
        return BodyKind::ausgaenge;
    case AnschlussTab::routing:
        return BodyKind::routing;
    case AnschlussTab::eingaenge:
        break;
    }
    return BodyKind::eingaenge;
}

void InputsPage::refresh()
{
    // Comes before the early return below, so the error is updated even when the body stays.
    showError();

    const BodyKind wanted = wantedBody();
    // Keeping a body of the same kind preserves its widgets, and with them the focus and any
    // unfinished input.
    if (m_bodyKind == wanted) {
        // The notice for a missing connection sets no function, and calling an empty std::function
        // would throw.
        if (m_refreshBody)
            m_refreshBody();
        return;
    }
    delete m_body;
    // The old function holds a pointer to the tab just deleted, so it must not survive it.
    m_refreshBody = {};
    m_bodyKind = wanted;
    switch (wanted) {
    case BodyKind::notConnected: {
        m_body = new QWidget;
        auto* column = new QVBoxLayout(m_body);
        column->setContentsMargins(0, 0, 0, 0);
        column->addWidget(PageParts::notConnectedNotice(m_localization));
        column->addStretch(1);
        break;
    }
    case BodyKind::eingaenge:
    // Inputs and aux outputs share one class but are two body kinds, so changing between them
    // builds a new tab.
    case BodyKind::ausgaenge: {
        auto* tab = new LabelsTab(m_session, m_localization,
                                  wanted == BodyKind::eingaenge ? LabelsTab::Kind::inputs
                                                                : LabelsTab::Kind::auxOutputs);
        m_refreshBody = [tab] { tab->refresh(); };
        m_body = tab;
        break;
    }
    case BodyKind::routing: {
        // m_makePanel is copied and not moved, because the page needs it again each time this tab
        // is rebuilt.
        auto* tab = new AuxRoutingTab(m_session, m_localization, m_lookup, m_makePanel);
        m_refreshBody = [tab] { tab->refresh(); };
        m_body = tab;
        break;
    }
    }
    // The body goes in last, below the error line, and its stretch gives it the spare height.
    m_frameColumn->addWidget(m_body, 1);
}

} // namespace velvorn
