/*
 * Keeps a snapshot of the session's state in m_shown and brings the widgets into line with it.
 * Each change signal leads to a fresh snapshot; if it differs, refresh() decides between a notice
 * and the multiview body, and between updating the parts and building them anew. replaceBody() is
 * the one place that swaps the whole body, and m_noticeKey and m_bodyColumn, which are not set
 * together, tell which kind of body stands. Picks in the tabs go to the session and come back
 * through the same path.
 */
#include "ATEM/Multiview/MultiviewContent.h"

#include "ATEM/ATEMSession.h"
#include "ATEM/Multiview/MultiviewGlobalControls.h"
#include "ATEM/Multiview/MultiviewScreen.h"
#include "ATEM/Pages/PageParts.h"
#include "UI/LanguageFollow.h"
#include "Sprache/Localization.h"
#include "UI/PanelBackground.h"
#include "UI/PlainLabel.h"
#include "UI/SectionHeading.h"
#include "UI/SessionLifetime.h"
#include "UI/SystemFont.h"
#include "UI/FocusHandOver.h"
#include "UI/TabStrip.h"
#include "UI/Theme.h"

#include <QScrollArea>
#include <QVBoxLayout>

namespace velvorn {

namespace {

constexpr int pageMargin = 16;
constexpr int partSpacing = 12;
constexpr int controlsMargin = 10;
constexpr int screenGap = 6;

// Puts a widget out of sight at once and deletes it once the event loop is back, so that a
// menu or picker it opened can finish first.
void retire(QWidget* widget)
{
    // There is no body before the first refresh(), and no tab strip with fewer than two
    // multiviews.
    if (!widget)
        return;
    widget->hide();
    widget->setParent(nullptr);
    widget->deleteLater();
}

} // namespace

MultiviewContent::MultiviewContent(ATEMSession& session, const Localization& texts, QWidget* parent)
    : QWidget(parent)
    , m_session(&session)
    , m_texts(texts)
    , m_column(new QVBoxLayout(this))
{
    m_column->setContentsMargins(pageMargin, pageMargin, pageMargin, pageMargin);
    m_column->setSpacing(partSpacing);
    auto* heading = new SectionHeading(QString(), QString(), this);
    m_column->addWidget(heading);
    followLanguage(texts, heading, [heading, &texts] {
        heading->titleLabel()->setText(texts.text(QStringLiteral("Multiview")));
        heading->subtitleLabel()->setText(texts.text(QStringLiteral(
            "Ansicht, Quellen und Einblendungen pro Fenster — wie im ATEM selbst, ohne die Software zu öffnen.")));
    });
    // Has to precede refresh(), which works from m_shown. sessionChanged() later compares against
    // this first snapshot.
    m_shown = readSession();
    refresh();
    connect(&session, &ATEMSession::changed, this, &MultiviewContent::sessionChanged);
    hearWhileSessionLives(*this, session, {&texts});
}

MultiviewContent::Shown MultiviewContent::readSession() const
{
    if (!m_session)
        return {};
    // The selected index and the inputs are read nowhere else in this class. They belong to the
    // snapshot so that a change in them alone still reaches refresh().
    return {m_session->state().isConnected(), m_session->multiviews(), m_session->selectedMultiviewIndex(),
            m_session->inputs()};
}

void MultiviewContent::sessionChanged()
{
    Shown now = readSession();
    if (now == m_shown)
        return;
    m_shown = std::move(now);
    refresh();
}

std::optional<QString> MultiviewContent::wantedNotice() const
{
    // The connection comes first, so that a lost switcher's stale multiviews are not shown.
    if (!m_shown.connected)
        return QStringLiteral("Nicht verbunden — auf der Seite „Verbindungen“ zunächst mit dem ATEM verbinden.");
    // The test of m_session also protects refresh(), which dereferences the session once no notice
    // is wanted.
    if (m_shown.multiviews.empty() || !m_session)
        return QStringLiteral("Dieser Switcher meldet kein Multiview.");
    return std::nullopt;
}

void MultiviewContent::refresh()
{
    if (const std::optional<QString> notice = wantedNotice()) {
        // The key is empty while the multiview body stands, so going from the body to a notice
        // passes this test, while a repeated notice keeps its widgets.
        if (*notice != m_noticeKey)
            replaceBody([this, german = *notice] { return makeNotice(german); });
        return;
    }
    const MultiviewLayout layout = *m_session->multiview();
    if (!m_bodyColumn) {
        replaceBody([this, &layout] { return makeMultiviewBody(layout); });
        return;
    }
    showTabs();
    showControls(layout);
    m_screen->showLayout(layout);
}

void MultiviewContent::replaceBody(const std::function<QWidget*()>& make)
{
    // Taken before the old body is hidden, because a hidden widget loses the focus. It is restored
    // once the new body is in the layout.
    const FocusPlace focus = FocusPlace::in(*this);
    retire(m_body);
    // These point into the body just retired. They are cleared before make() runs, because make()
    // sets those that belong to the new body; clearing them afterwards would wipe its work.
    m_bodyColumn = nullptr;
    m_controlsColumn = nullptr;
    m_tabs = nullptr;
    m_tabItems.clear();
    m_controls = nullptr;
    m_screen = nullptr;
    m_noticeKey.clear();

    m_body = make();
    m_column->addWidget(m_body, 1);
    focus.restoreIn(*this);
}

QWidget* MultiviewContent::makeMultiviewBody(const MultiviewLayout& layout)
{
    auto* body = new QWidget(this);
    m_bodyColumn = new QVBoxLayout(body);
    m_bodyColumn->setContentsMargins(0, 0, 0, 0);
    m_bodyColumn->setSpacing(partSpacing);
    // Needs m_bodyColumn, into which it inserts the strip. m_tabItems is empty here, so the strip
    // is built whenever there are two or more multiviews.
    showTabs();

    // Made without a parent, as is the screen below; the layout and the scroll area they are put
    // into take them over.
    m_controls = new MultiviewGlobalControls(*m_session, layout, m_texts);
    auto* controlsArea = new QWidget;
    m_controlsColumn = new QVBoxLayout(controlsArea);
    m_controlsColumn->setContentsMargins(controlsMargin, controlsMargin, controlsMargin, controlsMargin);
    m_controlsColumn->addWidget(m_controls);
    m_bodyColumn->addWidget(panel(controlsArea, false));

    m_screen = new MultiviewScreen(*m_session, layout, screenGap, m_texts);
    // Cards too narrow for the picture stand in fewer columns and may need more height
    // than the window has: the screen scrolls then.
    auto* screenScroll = new QScrollArea(body);
    screenScroll->setFrameShape(QFrame::NoFrame);
    screenScroll->setWidgetResizable(true);
    screenScroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    screenScroll->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    screenScroll->viewport()->setAutoFillBackground(false);
    screenScroll->setWidget(m_screen);
    // Has to follow setWidget(), which switches the automatic background of its widget on.
    m_screen->setAutoFillBackground(false);
    m_bodyColumn->addWidget(screenScroll, 1);
    return body;
}

void MultiviewContent::showTabs()
{
    std::vector<std::pair<std::int64_t, QString>> items;
    for (const MultiviewLayout& layout : m_shown.multiviews)
        items.emplace_back(layout.multiviewIndex, layout.displayName());
    // Names are part of the comparison, so a renamed multiview gets a new strip. With a single
    // multiview no strip is the right state, and the second condition keeps that from counting as
    // a missing one.
    if (items == m_tabItems && (m_tabs || items.size() < 2)) {
        if (m_tabs)
            m_tabs->refresh();
        return;
    }
    m_tabItems = std::move(items);
    retire(m_tabs);
    m_tabs = nullptr;
    // Position 0 puts the strip above the controls and the screen, also when those are already in
    // the column.
    if (m_tabItems.size() >= 2)
        m_bodyColumn->insertWidget(0, makeTabs(), 0, Qt::AlignLeft);
}

void MultiviewContent::showControls(const MultiviewLayout& layout)
{
    if (m_controls->fits(layout)) {
        m_controls->showLayout(layout);
        return;
    }
    // Another switcher's sections: the controls are made for them.
    auto* fresh = new MultiviewGlobalControls(*m_session, layout, m_texts);
    // replaceWidget() returns the old widget's layout item, which the caller has to delete. The
    // old widget itself lives on and is retired separately.
    delete m_controlsColumn->replaceWidget(m_controls, fresh);
    retire(m_controls);
    m_controls = fresh;
}

QString MultiviewContent::notice() const
{
    return m_noticeKey.isEmpty() ? QString() : m_texts.text(m_noticeKey);
}

QWidget* MultiviewContent::makeNotice(const QString& german)
{
    // Set while replaceBody() runs, after it cleared the key, so that refresh() can recognise the
    // standing notice.
    m_noticeKey = german;
    auto* body = new QWidget(this);
    auto* column = new QVBoxLayout(body);
    column->setContentsMargins(0, 0, 0, 0);
    column->addWidget(PageParts::wordsLabel(m_texts, german, systemFont(13), Theme::textSecondary(), body));
    column->addStretch(1);
    return body;
}

QWidget* MultiviewContent::makeTabs()
{
    std::vector<TabStrip<std::int64_t>::Item> items;
    for (const MultiviewLayout& layout : m_shown.multiviews)
        items.push_back({layout.multiviewIndex, layout.displayName(), std::nullopt});
    // The strip compares against the stored index, so a stale index highlights no tab.
    Binding<std::int64_t> selection{
        [session = m_session] { return session ? session->selectedMultiviewIndex() : std::int64_t(-1); },
        [session = m_session](const std::int64_t& index) {
            // The captured pointer turns null with the session; a strip still standing then reads
            // -1 and ignores a pick.
            if (session)
                session->setSelectedMultiviewIndex(index);
        },
    };
    auto* strip = new TabStrip<std::int64_t>(std::move(items), std::move(selection), false);
    m_tabs = strip;
    return strip;
}

} // namespace velvorn
