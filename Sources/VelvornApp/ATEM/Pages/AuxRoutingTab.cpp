/*
 * Shows the aux outputs as rows with a source picker and, below them, the panel of a linked
 * router. The session's state comes down through AuxRoutingTab::refresh into each row's show, and
 * a choice goes up through the row's callback to setAuxSource. A row does not adopt a choice
 * itself, but waits for the next refresh. RouterSection keeps its own connections to the router it
 * follows and makes or deletes the panel as that router's state changes.
 */
#include "ATEM/Pages/AuxRoutingTab.h"

#include "ATEM/ATEMSession.h"
#include "ATEM/Pages/PageParts.h"
#include "Sprache/Localization.h"
#include "UI/PlainLabel.h"
#include "UI/SystemFont.h"
#include "UI/Theme.h"
#include "Videohub/RoutingPanel.h"
#include "Videohub/VideohubSession.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QSignalBlocker>
#include <QVBoxLayout>

#include <algorithm>

namespace velvorn {

namespace {

constexpr int idWidth = 60;
constexpr int nameWidth = 220;
constexpr int pickerWidth = 320;

QLabel* column(const QString& text, int width, const QFont& font, const QColor& color)
{
    QLabel* label = plainLabel(text, font, color);
    label->setFixedWidth(width);
    return label;
}

// Compares ids and their order but not titles; lists of different length are unequal, since both
// ends are given.
bool sameSources(const std::vector<SwitcherPageTexts::AuxSourceChoice>& a,
                 const std::vector<SwitcherPageTexts::AuxSourceChoice>& b)
{
    return std::equal(a.begin(), a.end(), b.begin(), b.end(),
                      [](const auto& one, const auto& other) { return one.inputId == other.inputId; });
}

} // namespace

AuxRoutingRow::AuxRoutingRow(std::int64_t auxId, std::function<void(std::int64_t, std::int64_t)> choose,
                             QWidget* parent)
    : PanelBackground(false, parent)
    , m_choose(std::move(choose))
    , m_name(nullptr)
    , m_picker(new DarkPicker(this))
{
    // Set here so that auxId() is right before the first show().
    m_aux.id = auxId;
    const QFont font = systemFont(13);
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(10, 10, 10, 10);
    row->setSpacing(12);
    row->addWidget(column(QString::number(auxId), idWidth, font, Theme::textSecondary()));
    m_name = column(QString(), nameWidth, font, Theme::textPrimary());
    row->addWidget(m_name);
    m_picker->setFont(font);
    m_picker->setFixedWidth(pickerWidth);
    m_picker->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    row->addWidget(m_picker);
    row->addStretch(1);
    // activated comes only from the user's choice, not from setCurrentIndex, so showing a source
    // cannot send one.
    connect(m_picker, &QComboBox::activated, this, &AuxRoutingRow::chosen);
}

void AuxRoutingRow::show(const SwitcherAuxOutput& aux, const std::vector<SwitcherInput>& inputs,
                         const Localization& localization)
{
    m_aux = aux;
    const QString name = SwitcherPageTexts::auxOutputName(aux, localization);
    // Cut by hand to the fixed column width, because a QLabel would clip the text without an
    // ellipsis.
    m_name->setText(m_name->fontMetrics().elidedText(name, Qt::ElideRight, nameWidth));
    auto choices = SwitcherPageTexts::auxSourceChoices(inputs, aux, localization);
    // Touches the entries only when something differs, so a refresh with equal choices leaves an
    // open list alone.
    if (choices != m_choices) {
        const QSignalBlocker blocker(m_picker);
        // The same sources in other words keep their entries, an open list with them.
        if (sameSources(choices, m_choices)) {
            for (std::size_t i = 0; i < choices.size(); ++i)
                m_picker->setItemText(int(i), choices[i].title);
        } else {
            m_picker->clear();
            for (const auto& choice : choices)
                m_picker->addItem(choice.title);
        }
        // Stored together with the entries, because chosen() and showSource() use the picker's
        // index as an index into m_choices.
        m_choices = std::move(choices);
    }
    showSource();
}

void AuxRoutingRow::showSource()
{
    const QSignalBlocker blocker(m_picker);
    for (std::size_t i = 0; i < m_choices.size(); ++i) {
        if (m_choices[i].inputId == m_aux.sourceId) {
            m_picker->setCurrentIndex(int(i));
            return;
        }
    }
}

void AuxRoutingRow::chosen(int index)
{
    // Guards the lookup below against the index -1, which a combo box uses for no entry, and
    // against one past the choices.
    if (index < 0 || std::size_t(index) >= m_choices.size())
        return;
    const std::int64_t inputId = m_choices[std::size_t(index)].inputId;
    // The picker shows what the switcher reports; the new source comes with the re-read.
    showSource();
    // With source 3 routed, picking 5 puts the picker back on 3 and asks for 5; the picker moves
    // to 5 once show() brings that source.
    if (inputId != m_aux.sourceId)
        m_choose(m_aux.id, inputId);
}

RouterSection::RouterSection(ATEMSession& session, const LinkedRouterLookup* lookup, RoutingPanelMaker makePanel,
                             const Localization& localization, QWidget* parent)
    : QWidget(parent)
    , m_session(session)
    , m_lookup(lookup)
    , m_makePanel(std::move(makePanel))
    , m_localization(localization)
{
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    if (lookup)
        connect(lookup, &LinkedRouterLookup::changed, this, &RouterSection::refresh);
    refresh();
    connect(&localization, &Localization::changed, this, [this] {
        // The maker returns a plain widget, so the new title is set only if it is a RoutingPanel;
        // the cast also gives null while there is no panel.
        if (auto* panel = qobject_cast<RoutingPanel*>(m_panel))
            panel->setTitle(m_localization.text(QStringLiteral("Kreuzschiene")));
    });
}

void RouterSection::refresh()
{
    VideohubSession* router = nullptr;
    // A simulator keeps the null router, which also drops a panel left from before.
    if (m_lookup && !m_session.istSimulator())
        router = m_lookup->kreuzschiene(m_session);
    // The QPointer turns null when the router is destroyed, so null can equal null while a panel
    // is still there; the second test catches that.
    if (router != m_router.data() || (!router && m_panel))
        follow(router);
    showOrHide();
}

void RouterSection::follow(VideohubSession* router)
{
    // The old connections go first, or the former router would still steer this section. On the
    // first call they are empty and disconnect does nothing.
    disconnect(m_routerChanged);
    disconnect(m_routerGone);
    // The panel works on the former router, so it goes before m_router changes; showOrHide makes a
    // new one for the new router.
    dropPanel();
    m_router = router;
    if (!router)
        return;
    m_routerChanged = connect(router, &VideohubSession::changed, this, &RouterSection::showOrHide);
    // The panel must not outlive the session it works on.
    m_routerGone = connect(router, &QObject::destroyed, this, [this] {
        dropPanel();
        setVisible(false);
    });
}

void RouterSection::showOrHide()
{
    // m_router is tested first because it may be null; the rest of the line reads through it.
    const bool shown = m_router && m_router->state().isConnected() && !m_router->snapshot().outputLabels.empty()
        && m_makePanel;
    // An existing panel is kept on later changes of the router, so whatever the user is doing in
    // it goes on.
    if (shown && !m_panel) {
        m_panel = m_makePanel(*m_router, m_localization.text(QStringLiteral("Kreuzschiene")));
        // The layout makes the panel a child of this section. A maker that returns null leaves the
        // section hidden.
        if (m_panel)
            layout()->addWidget(m_panel);
    } else if (!shown) {
        dropPanel();
    }
    setVisible(m_panel != nullptr);
}

void RouterSection::dropPanel()
{
    delete m_panel;
    // The pointer is cleared because showOrHide takes it as the sign that a panel exists; deleting
    // null does nothing, so repeated calls are fine.
    m_panel = nullptr;
}

AuxRoutingTab::AuxRoutingTab(ATEMSession& session, const Localization& localization,
                             const LinkedRouterLookup* lookup, RoutingPanelMaker makePanel, QWidget* parent)
    : QWidget(parent)
    , m_session(session)
    , m_localization(localization)
    , m_header(new QWidget(this))
    , m_empty(PageParts::secondaryWords(localization, QStringLiteral("Dieser Mischer meldet keine Aux-Ausgänge."), 13,
                                        this))
    , m_list(new RowList(8, this))
    , m_router(new RouterSection(session, lookup, std::move(makePanel), localization, this))
{
    const QFont font = systemFont(11, QFont::DemiBold);
    const QColor& color = Theme::textSecondary();
    auto* headerRow = new QHBoxLayout(m_header);
    // Margins, spacing and the widths of the first two columns equal those in AuxRoutingRow, which
    // keeps the headings above their columns; change them together.
    headerRow->setContentsMargins(10, 0, 10, 0);
    headerRow->setSpacing(12);
    headerRow->addWidget(column(QStringLiteral("ID"), idWidth, font, color));
    QLabel* outputHeading = PageParts::wordsLabel(localization, QStringLiteral("Ausgang"), font, color);
    outputHeading->setFixedWidth(nameWidth);
    headerRow->addWidget(outputHeading);
    headerRow->addWidget(PageParts::wordsLabel(localization, QStringLiteral("Quelle"), font, color), 1);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(8);
    layout->addWidget(m_header);
    layout->addWidget(m_empty);
    layout->addWidget(m_list, 1);
    m_list->addTrailing(m_router, 16);
    refresh();
    // Unnamed outputs and sources are called by words too; the rows and their entries stay.
    connect(&localization, &Localization::changed, this, &AuxRoutingTab::refresh);
}

std::vector<AuxRoutingRow*> AuxRoutingTab::rows() const
{
    std::vector<AuxRoutingRow*> rows;
    // The cast below relies on refresh() putting only AuxRoutingRow objects into the list.
    for (QWidget* row : m_list->rows())
        rows.push_back(static_cast<AuxRoutingRow*>(row));
    return rows;
}

void AuxRoutingTab::refresh()
{
    std::vector<std::int64_t> ids;
    for (const auto& aux : m_session.auxOutputs())
        ids.push_back(aux.id);
    // Without m_built, a switcher with no aux outputs would match the empty m_ids on the first
    // pass, and the header would stay visible beside the empty text. Later, only a change in the
    // ids or their order rebuilds the rows.
    if (!m_built || ids != m_ids) {
        m_built = true;
        m_ids = ids;
        std::vector<QWidget*> rows;
        // The callback holds the session and not the tab, so it needs nothing of the tab when it
        // runs.
        ATEMSession& session = m_session;
        for (const std::int64_t id : ids)
            rows.push_back(new AuxRoutingRow(id, [&session](std::int64_t auxId, std::int64_t inputId) {
                PageParts::start(session.setAuxSource(auxId, inputId));
            }));
        m_list->setRows(std::move(rows));
        m_header->setVisible(!ids.empty());
        m_empty->setVisible(ids.empty());
    }
    const auto rowList = rows();
    // Row i and output i belong together because the rows were built from the same ids in the same
    // order.
    for (std::size_t i = 0; i < rowList.size(); ++i)
        rowList[i]->show(m_session.auxOutputs()[i], m_session.inputs(), m_localization);
    // Looks the router up after each session change too, not only on the lookup's own signal.
    m_router->refresh();
}

} // namespace velvorn
