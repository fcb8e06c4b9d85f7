/*
 * Builds the SuperSource page of one switcher and keeps it current. The frame of heading, tabs and
 * error line is made once, while the status, the content and the action panel are separate pieces
 * that are thrown away and built anew when what they show changes. The user's choices live in
 * m_auswahl and not in the widgets, so they outlast these rebuilds. Signals from the session, the
 * catalogue and the source store lead to the matching rebuild, and the panel's buttons start
 * coroutines that write their outcome back as a note.
 */
#include "SuperSource/PresetsContent.h"

#include "ATEM/ATEMSession.h"
#include "Sprache/Localization.h"
#include "SuperSource/PresetActionPanel.h"
#include "SuperSource/PresetActions.h"
#include "SuperSource/PresetCard.h"
#include "SuperSource/PresetCatalogStore.h"
#include "SuperSource/PresetGrid.h"
#include "SuperSource/PresetRecordingNote.h"
#include "SuperSource/PresetSourceStore.h"
#include "SuperSource/SuperSourceBuilderView.h"
#include "UI/FocusHandOver.h"
#include "UI/MessageLine.h"
#include "UI/PanelBackground.h"
#include "UI/PlainLabel.h"
#include "UI/SectionHeading.h"
#include "UI/SystemFont.h"
#include "UI/TabButton.h"
#include "UI/TabStrip.h"
#include "UI/SlimScrollBar.h"
#include "UI/Theme.h"
#include "UI/SeeThroughScroll.h"
#include "UI/LanguageFollow.h"
#include "UI/SessionLifetime.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QResizeEvent>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>

#include <algorithm>
#include <utility>

namespace velvorn {

namespace {

// Scrolls in one direction: the bar across it is switched off, so content that is too large that
// way is fitted by the resizable widget setting instead of scrolled. The scroll area takes
// ownership of the content.
QScrollArea* transparentScroll(QWidget* content, Qt::Orientation orientation, QWidget* parent)
{
    auto* scroll = new QScrollArea(parent);
    scroll->setWidget(content);
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    seeThrough(*scroll);
    if (orientation == Qt::Horizontal) {
        scroll->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
        makeSlimHorizontal(*scroll->horizontalScrollBar());
    } else {
        scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        scroll->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    }
    return scroll;
}

// The grid's own scroll area keeps room for a whole row of cards: where the window is lower,
// the page scrolls instead, and no picture is cut.
class GridScroll final : public QScrollArea {
public:
    GridScroll(PresetGrid* grid, QWidget* parent)
        : QScrollArea(parent)
        , m_grid(grid)
    {
        setWidget(grid);
        setWidgetResizable(true);
        setFrameShape(QFrame::NoFrame);
        seeThrough(*this);
        setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    }

    QSize minimumSizeHint() const override
    {
        // The row height is asked for at the width the cards really have, but never for less than
        // the grid's minimum. With a minimum of 300 and a viewport of 800 the height is that of a
        // row laid out at 800, while the width asked for stays 300.
        const int width = std::max(m_grid->minimumSizeHint().width(), viewport()->width());
        return {m_grid->minimumSizeHint().width(), m_grid->firstRowHeight(width)};
    }
    // The grid grows into the room the page has; it asks for no more than its first row, so
    // the page scrolls only where that row and the panel do not fit.
    QSize sizeHint() const override { return minimumSizeHint(); }

protected:
    void resizeEvent(QResizeEvent* event) override
    {
        QScrollArea::resizeEvent(event);
        // The row's height follows the cards' width.
        if (event->size().width() != event->oldSize().width())
            updateGeometry();
    }

private:
    PresetGrid* m_grid;
};

// Puts the replacement where the old widget stood and points the slot at it. The slot is passed by
// reference, so afterwards the caller's pointer names the new widget. With an empty slot the
// replacement goes to the end of the layout.
void replaceWidget(QVBoxLayout* layout, QWidget*& slot, QWidget* replacement, int stretch = 0)
{
    // The place must be read before the old widget is removed, since indexOf() gives -1 for a
    // widget the layout no longer holds.
    int position = slot ? layout->indexOf(slot) : -1;
    if (slot) {
        layout->removeWidget(slot);
        slot->hide();
        slot->deleteLater(); // may be the sender of the signal being handled
    }
    if (position < 0)
        position = layout->count();
    layout->insertWidget(position, replacement, stretch);
    slot = replacement;
}

} // namespace

PresetsContent::PresetsContent(ATEMSession& session, PresetCatalogStore& store, PresetSourceStore& quellen,
                               const Localization& texts, QWidget* parent)
    : QWidget(parent)
    , m_session(session)
    , m_store(store)
    , m_quellen(quellen)
    , m_texts(texts)
{
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    m_pageScroll = transparentScroll(new QWidget, Qt::Vertical, this);
    outer->addWidget(m_pageScroll);
    m_column = new QVBoxLayout(m_pageScroll->widget());
    m_column->setContentsMargins(20, 18, 20, 18);
    m_column->setSpacing(10);
    // The order counts: rebuildStatus() writes to the error line and places itself right after it,
    // and rebuildContent() appends to the end. The column therefore holds heading, tabs, error
    // line, status and content at positions 0 to 4.
    buildFrame();
    rebuildStatus();
    rebuildContent();

    connect(&m_session, &ATEMSession::changed, this, &PresetsContent::sessionChanged);
    connect(&m_store, &PresetCatalogStore::changed, this, [this] {
        // The status comes along because the catalogue's load error is part of the error line.
        // With an unchanged connection this only rewrites that line and leaves the status widget
        // standing.
        rebuildStatus();
        rebuildContent();
    });
    connect(&m_quellen, &PresetSourceStore::changed, this, &PresetsContent::rebuildPanel);
    // Everything else words itself in place.
    connect(&m_texts, &Localization::changed, this, &PresetsContent::showErrors);
    hearWhileSessionLives(*this, session, {&m_texts, &m_store, &m_quellen});
}

PresetsContent::~PresetsContent() = default;

std::optional<QString> PresetsContent::hinweis() const
{
    if (!m_auswahl.hinweis)
        return std::nullopt;
    // The note is kept as a Message and worded at each call, so it follows a change of language
    // made after it was set.
    return m_texts.render(*m_auswahl.hinweis);
}

void PresetsContent::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // The catalogue is asked for when the page is shown, not when it is made, so the first content
    // may be built without packs. The store's changed signal then builds it again. This runs at
    // each showing, not just the first.
    m_store.loadIfNeeded();
}

void PresetsContent::setTab(PresetTab tab)
{
    // The same tab is skipped only while there is content. A repeated click thus keeps the cards,
    // the scroll place and the builder's draft.
    if (tab == m_tab && m_content)
        return;
    m_tab = tab;
    // The strip reads the tab through its binding, so m_tab has to be set before this. The refresh
    // also covers calls that did not come from the strip.
    if (m_tabStrip)
        m_tabStrip->refresh();
    rebuildContent();
}

void PresetsContent::buildFrame()
{
    auto* heading = new SectionHeading(QString(), QString(), this);
    worded(m_texts, heading->titleLabel(), QStringLiteral("SuperSource"));
    worded(m_texts, heading->subtitleLabel(), QStringLiteral("Fertige Layouts laden oder ein eigenes bauen."));
    m_column->addWidget(heading);
    const QString titles[] = {QStringLiteral("Statisch"), QStringLiteral("Animiert"), QStringLiteral("SuperSource bauen")};
    using Tabs = TabStrip<PresetTab>;
    auto* tabs = new Tabs({{PresetTab::statisch, titles[0], std::nullopt},
                           {PresetTab::animiert, titles[1], std::nullopt},
                           {PresetTab::bauen, titles[2], std::nullopt}},
                          Binding<PresetTab>{[this] { return m_tab; }, [this](const PresetTab& t) { setTab(t); }},
                          false, this);
    // The German titles are the keys of the translation, so they are captured by value and looked
    // up anew at each change of language. Their order must match that of the tabs, because both
    // are reached by the same index.
    followLanguage(m_texts, tabs, [this, tabs, titles] {
        for (int i = 0; i < tabs->count(); ++i)
            tabs->tab(i)->setTitle(m_texts.text(titles[i]));
    });
    m_tabStrip = tabs;
    auto* tabRow = new QHBoxLayout;
    tabRow->addWidget(tabs);
    tabRow->addStretch(1);
    auto* tabRowWidget = new QWidget(this);
    tabRowWidget->setLayout(tabRow);
    tabRow->setContentsMargins(0, 0, 0, 0);
    m_column->addWidget(tabRowWidget);
    // Errors come and go without moving the cards and buttons below.
    m_errorLine = new MessageLine(2, systemFont(12), Theme::danger(), this);
    m_column->addWidget(m_errorLine);
}

// Joins the session's error and the catalogue's load error into one line, in that order and with a
// space between. With neither present the text is empty, which clears an earlier error.
void PresetsContent::showErrors()
{
    QStringList errors;
    if (m_session.errorMessage())
        errors << m_texts.render(*m_session.errorMessage());
    if (m_store.loadError())
        errors << *m_store.loadError();
    m_errorLine->setText(errors.join(QLatin1Char(' ')));
}

// Runs at every change of the session or the catalogue, but builds new widgets only if the
// connection or the list of SuperSources differs from the last time. The errors are refreshed
// either way.
void PresetsContent::rebuildStatus()
{
    StatusShape shape {m_session.state().isConnected(), {}};
    for (const SuperSourceState& state : m_session.superSources())
        shape.superSources.push_back(state.index);
    // The selected SuperSource is not part of the shape. Choosing another one therefore only
    // refreshes the chooser, and the strip is not replaced during its own click.
    if (m_status && shape == m_statusShape) {
        showErrors();
        if (m_chooser)
            m_chooser->refresh();
        return;
    }
    m_statusShape = std::move(shape);

    auto* status = new QWidget(this);
    auto* column = new QVBoxLayout(status);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(6);
    const auto line = [&](const QString& german, const QColor& colour) {
        QLabel* label = worded(m_texts, plainLabel(QString(), systemFont(12), colour, status), german);
        label->setWordWrap(true);
        // statusTexts() finds the lines by this name. The caption and the note beside the chooser
        // go without it and are not reported there.
        label->setObjectName(QStringLiteral("status"));
        column->addWidget(label);
    };
    showErrors();

    // The old chooser goes away with the old status widget, so the pointer is cleared first. It is
    // set again only for a switcher with more than one SuperSource.
    m_chooser = nullptr;
    if (!m_session.state().isConnected()) {
        line(QStringLiteral("Nicht verbunden — die Vorlagen lassen sich ansehen, zum Laden braucht es eine Verbindung."),
             Theme::textSecondary());
    } else if (m_session.superSources().empty()) {
        line(QStringLiteral("Dieser Switcher meldet keinen SuperSource."), Theme::textSecondary());
    } else if (m_session.superSources().size() > 1) {
        auto* row = new QHBoxLayout;
        row->setSpacing(8);
        row->addWidget(worded(m_texts, plainLabel(QString(), systemFont(12), Theme::textSecondary(), status),
                              QStringLiteral("SuperSource")));
        std::vector<TabStrip<std::int64_t>::Item> items;
        // The index counts from 0 and the label from 1, so index 0 is shown as "1". The item keeps
        // the index itself as its value.
        for (const SuperSourceState& state : m_session.superSources())
            items.push_back({state.index, QString::number(state.index + 1), std::nullopt});
        auto* chooser = new TabStrip<std::int64_t>(
            std::move(items),
            Binding<std::int64_t>{[this] { return m_session.selectedSuperSourceIndex(); },
                                  [this](const std::int64_t& index) { m_session.setSelectedSuperSourceIndex(index); }},
            true, status);
        m_chooser = chooser;
        row->addWidget(chooser);
        QLabel* note = worded(m_texts, plainLabel(QString(), systemFont(11), Theme::textSecondary(), status),
                              QStringLiteral("Die Vorlagen sind für SuperSource 1 geschrieben — beim Laden wird die "
                                             "hier gewählte Nummer benutzt."));
        note->setWordWrap(true);
        row->addWidget(note, 1);
        column->addLayout(row);
    }
    // A connected switcher with exactly one SuperSource adds no line. The empty widget is then
    // hidden, so that the layout gives it neither room nor spacing.
    status->setVisible(column->count() > 0);
    if (!m_status) {
        m_column->insertWidget(m_column->indexOf(m_errorLine) + 1, status);
    } else {
        // The focus has to be noted before the exchange, because replaceWidget() hides the old
        // widget and a hidden widget loses the focus.
        const FocusPlace focus = FocusPlace::in(*m_status);
        replaceWidget(m_column, m_status, status);
        focus.restoreIn(*status);
    }
    m_status = status;
}

// Any tab but the static one yields the animated pack, the builder's too. That does no harm there:
// rebuildContent() does not ask for a pack on that tab, and rebuildPanel() returns earlier for
// want of a host.
std::optional<PresetPack> PresetsContent::shownPack() const
{
    return m_tab == PresetTab::statisch ? m_store.staticPack() : m_store.animatedPack();
}

void PresetsContent::rebuildContent()
{
    // The builder shown keeps its layout (the catalogue of packs has no part in it); one left
    // for a pack starts afresh when it comes back.
    if (m_builder && m_tab == PresetTab::bauen)
        return;
    // These pointers lead into the content about to be replaced. They are cleared before the new
    // view is made, since makePackView() fills them again and rebuildPanel() must not take the old
    // panel for one in the new host.
    m_cards.clear();
    m_chapterStrip = nullptr;
    m_panelHost = nullptr;
    m_panel = nullptr;
    m_builder = nullptr;
    m_missingPack.clear();
    QWidget* content = nullptr;
    if (m_tab == PresetTab::bauen) {
        m_builder = new SuperSourceBuilderView(m_session, m_texts, this);
        content = m_builder;
    } else {
        // The chapter is handed over by reference, so each pack tab remembers its own and comes
        // back to it after a visit to the other.
        content = makePackView(shownPack(),
                               m_tab == PresetTab::statisch ? m_auswahl.kapitelStatisch : m_auswahl.kapitelAnimiert);
    }
    // A key that chose a chapter or a tab leaves the focus where it acted.
    const FocusPlace focus = m_content ? FocusPlace::in(*m_content) : FocusPlace();
    replaceWidget(m_column, m_content, content, 1);
    focus.restoreIn(*content);
}

QWidget* PresetsContent::makePackView(const std::optional<PresetPack>& pack, QString& kapitel)
{
    auto* view = new QWidget(this);
    auto* column = new QVBoxLayout(view);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(10);
    if (!pack) {
        QLabel* missing = plainLabel(QString(), systemFont(12), Theme::textSecondary(), view);
        followLanguage(m_texts, missing, [this, missing] {
            m_missingPack = m_texts.text(QStringLiteral("Dieses Pack ist in der App nicht enthalten."));
            missing->setText(m_missingPack);
        });
        column->addWidget(missing);
        column->addStretch(1);
        return view;
    }

    // This points into the pack, which rebuildContent() passes as a temporary. It holds for the
    // length of this call, so nothing that lives longer may keep it.
    const PresetChapter* shown = nullptr;
    for (const PresetChapter& chapter : pack->chapters) {
        if (chapter.id == kapitel) {
            shown = &chapter;
            break;
        }
    }
    // Falls back to the first chapter if none was chosen yet or the remembered one is not in the
    // pack. The remembered id itself stays as it is; what is really shown goes to m_shownChapter,
    // which the strip and the panel read. A pack without chapters leaves it empty.
    if (!shown && !pack->chapters.empty())
        shown = &pack->chapters.front();
    m_shownChapter = shown ? shown->id : QString();

    std::vector<TabStrip<QString>::Item> items;
    for (const PresetChapter& chapter : pack->chapters)
        items.push_back({chapter.id, chapter.title, QString::number(chapter.presets.size())});
    // Points at the member of m_auswahl that was passed in, which lives as long as the page and so
    // outlasts the strip.
    QString* kapitelRef = &kapitel;
    auto* strip = new TabStrip<QString>(std::move(items),
                                        Binding<QString>{[this] { return m_shownChapter; },
                                                         [this, kapitelRef](const QString& id) {
                                                             *kapitelRef = id;
                                                             // This replaces the very strip whose click is being
                                                             // handled. It works because the id was stored first
                                                             // and replaceWidget() deletes the old view later
                                                             // instead of at once.
                                                             rebuildContent();
                                                         }},
                                        true);
    m_chapterStrip = strip;
    followLanguage(m_texts, strip, [this, strip] {
        for (int i = 0; i < strip->count(); ++i)
            strip->tab(i)->setTitle(m_texts.text(strip->items().at(std::size_t(i)).title));
    });
    auto* stripHolder = new QWidget;
    auto* stripRow = new QHBoxLayout(stripHolder);
    stripRow->setContentsMargins(0, 0, 0, 0);
    stripRow->addWidget(strip);
    stripRow->addStretch(1);
    auto* stripScroll = transparentScroll(stripHolder, Qt::Horizontal, view);
    // The height follows the strip and not the room that is left: a strip of 30 gives 44. The grid
    // below can so take all the stretch.
    stripScroll->setFixedHeight(strip->sizeHint().height() + 14);
    column->addWidget(stripScroll);

    const bool animiert = pack->isAnimatedKind();
    // Must be set before rebuildPanel() runs below, which passes it to the panel and to the button
    // for applying.
    m_panelAnimiert = animiert;
    if (shown) {
        auto* grid = new PresetGrid;
        for (const PresetLayout& preset : shown->presets) {
            const bool selected = m_auswahl.ausgewaehlt && m_auswahl.ausgewaehlt->id == preset.id;
            // The callback takes a copy of the preset, since the pack it comes from is gone once
            // the view is made.
            auto* card = new PresetCard(preset, selected, [this, preset] { select(preset); });
            grid->addTile(card);
            m_cards.push_back(card);
        }
        column->addWidget(new GridScroll(grid, view), 1);
    } else {
        column->addStretch(1);
    }

    // The host stays while panels change within it, so a new panel does not touch the cards or
    // their scroll place.
    m_panelHost = new PanelBackground(false, view);
    auto* hostLayout = new QVBoxLayout(m_panelHost);
    hostLayout->setContentsMargins(0, 0, 0, 0);
    column->addWidget(m_panelHost);
    rebuildPanel();
    return view;
}

// Builds the action panel anew from the present selection, session and note. Without a host, as on
// the builder tab or for a missing pack, there is nothing to do.
void PresetsContent::rebuildPanel()
{
    if (!m_panelHost)
        return;
    std::optional<PresetLayout> preset;
    if (m_auswahl.ausgewaehlt) {
        const auto pack = shownPack();
        if (pack) {
            for (const PresetChapter& chapter : pack->chapters) {
                // The selection reaches the panel only if it belongs to the chapter shown. A
                // preset chosen in one chapter gives an empty panel in the next, yet it stays in
                // m_auswahl and is back once its chapter is shown again.
                if (chapter.id != m_shownChapter)
                    continue;
                for (const PresetLayout& candidate : chapter.presets) {
                    if (candidate.id == m_auswahl.ausgewaehlt->id)
                        preset = *m_auswahl.ausgewaehlt;
                }
            }
        }
    }
    // Both values are remembered so that sessionChanged() can tell whether the panel is out of
    // date.
    m_panelInputs = m_session.inputs();
    m_panelKannLaden = m_session.state().isConnected() && !m_session.superSources().empty();
    // The panel gets the macro slot as a value and reports a change through the first action.
    // Storing it in m_auswahl is what carries the slot over to the next panel.
    auto* panel = new PresetActionPanel(
        m_session, m_quellen, m_texts, preset, m_panelAnimiert, m_auswahl.macroPlatz, m_auswahl.hinweis,
        PresetActionPanel::Actions{
            [this](int platz) { m_auswahl.macroPlatz = platz; },
            [this](const PresetLayout& p, const PresetSourceAssignment& a) { anwenden(p, a, m_panelAnimiert); },
            [this](const PresetLayout& p, int platz, const PresetSourceAssignment& a) { anlegen(p, platz, a); }});
    auto* layout = static_cast<QVBoxLayout*>(m_panelHost->layout());
    // replaceWidget() needs a reference to a plain QWidget pointer, which the typed m_panel cannot
    // give. The local one stands in for it, and m_panel is set by hand at the end.
    QWidget* old = m_panel;
    const FocusPlace focus = old ? FocusPlace::in(*old) : FocusPlace();
    replaceWidget(layout, old, panel);
    focus.restoreIn(*panel);
    m_panel = panel;
}

void PresetsContent::sessionChanged()
{
    rebuildStatus();
    const bool kannLaden = m_session.state().isConnected() && !m_session.superSources().empty();
    // The session reports changes of many kinds. Rebuilding the panel for each would disturb a
    // user at work in it, so only other inputs or a change in whether loading is possible lead to
    // it, such as the loss of the connection.
    if (m_panelHost && (m_session.inputs() != m_panelInputs || kannLaden != m_panelKannLaden))
        rebuildPanel();
}

void PresetsContent::select(const PresetLayout& preset)
{
    m_auswahl.ausgewaehlt = preset;
    // The note spoke of the preset chosen before and must not appear beside the new one.
    m_auswahl.hinweis.reset();
    for (PresetCard* card : m_cards)
        card->setSelected(card->presetId() == preset.id);
    rebuildPanel();
}

// Sends the preset to the switcher and shows the result in the panel. The arguments are taken by
// value because the panel that gave them may be replaced during the wait, and "animiert" keeps the
// kind at the click even if the tab changes meanwhile.
QCoro::Task<void> PresetsContent::anwenden(PresetLayout preset, PresetSourceAssignment assignment, bool animiert)
{
    const auto alive = m_lifetime.token();
    try {
        const bool ok = co_await alive(m_session.applyPreset(std::move(preset), std::move(assignment)));
        // Only a layout the switcher took is reported; a refusal shows as the session's error.
        m_auswahl.hinweis = PresetActions::applyNote(ok, animiert);
        rebuildPanel();
    } catch (const CancellationError&) {
    }
}

QCoro::Task<void> PresetsContent::anlegen(PresetLayout preset, int platz, PresetSourceAssignment assignment)
{
    const auto alive = m_lifetime.token();
    try {
        const std::int64_t count =
            co_await alive(m_session.recordPreset(std::move(preset), platz - 1, std::move(assignment)));
        // Without a note the earlier one stays and the panel is not rebuilt.
        if (auto note = presetRecordingNote(platz, count)) {
            m_auswahl.hinweis = std::move(note);
            rebuildPanel();
        }
    } catch (const CancellationError&) {
    }
}

// Collects the error line first, if it has text, and then the status lines that carry the object
// name "status".
QStringList PresetsContent::statusTexts() const
{
    QStringList texts;
    if (m_errorLine && !m_errorLine->isEmpty())
        texts << m_errorLine->text();
    if (!m_status)
        return texts;
    for (const QLabel* label : m_status->findChildren<QLabel*>(QStringLiteral("status")))
        texts << label->text();
    return texts;
}

QString PresetsContent::missingPackText() const
{
    return m_missingPack;
}

QWidget* makeSuperSourcePage(ATEMSession& session, const Localization& texts, QWidget* parent)
{
    // The parent owns the page; with a null parent the caller does.
    return new PresetsContent(session, PresetCatalogStore::shared(), PresetSourceStore::shared(), texts, parent);
}

} // namespace velvorn
