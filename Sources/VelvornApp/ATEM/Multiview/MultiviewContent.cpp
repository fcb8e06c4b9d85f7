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
    m_shown = readSession();
    rebuild();
    connect(&session, &ATEMSession::changed, this, &MultiviewContent::sessionChanged);
    hearWhileSessionLives(*this, session, {&texts});
}

MultiviewContent::Shown MultiviewContent::readSession() const
{
    if (!m_session)
        return {};
    return {m_session->state().isConnected(), m_session->multiviews(), m_session->selectedMultiviewIndex(),
            m_session->inputs()};
}

void MultiviewContent::sessionChanged()
{
    Shown now = readSession();
    if (now == m_shown)
        return;
    m_shown = std::move(now);
    rebuild();
}

void MultiviewContent::rebuild()
{
    const FocusPlace focus = FocusPlace::in(*this);
    retire(m_body);
    m_tabs = nullptr;
    m_controls = nullptr;
    m_screen = nullptr;
    m_noticeKey.clear();

    m_body = makeBody();
    m_column->addWidget(m_body, 1);
    focus.restoreIn(*this);
}

QWidget* MultiviewContent::makeBody()
{
    // The connection comes first, so that a lost switcher's stale multiviews are not shown.
    if (!m_shown.connected)
        return makeNotice(QStringLiteral("Nicht verbunden — auf der Seite „Verbindungen“ zunächst mit dem ATEM verbinden."));
    if (m_shown.multiviews.empty() || !m_session)
        return makeNotice(QStringLiteral("Dieser Switcher meldet kein Multiview."));

    const MultiviewLayout layout = *m_session->multiview();
    auto* body = new QWidget(this);
    auto* column = new QVBoxLayout(body);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(partSpacing);
    if (m_shown.multiviews.size() >= 2) {
        column->addWidget(makeTabs(), 0, Qt::AlignLeft);
    }

    m_controls = new MultiviewGlobalControls(*m_session, layout, m_texts);
    auto* controlsArea = new QWidget;
    auto* controlsLayout = new QVBoxLayout(controlsArea);
    controlsLayout->setContentsMargins(controlsMargin, controlsMargin, controlsMargin, controlsMargin);
    controlsLayout->addWidget(m_controls);
    column->addWidget(panel(controlsArea, false));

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
    m_screen->setAutoFillBackground(false);
    column->addWidget(screenScroll, 1);
    return body;
}

QString MultiviewContent::notice() const
{
    return m_noticeKey.isEmpty() ? QString() : m_texts.text(m_noticeKey);
}

QWidget* MultiviewContent::makeNotice(const QString& german)
{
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
            if (session)
                session->setSelectedMultiviewIndex(index);
        },
    };
    auto* strip = new TabStrip<std::int64_t>(std::move(items), std::move(selection), false);
    m_tabs = strip;
    return strip;
}

} // namespace velvorn
