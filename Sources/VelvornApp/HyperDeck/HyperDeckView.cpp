/*
 * Builds the recorder page and switches its tabs. Two tabs share a screen with the device list,
 * and the all-devices tab has a scrolling page of its own. setTab is the entry point: it stores
 * the tab, then either rebuilds the body or passes the tab to the content already shown. Each
 * header contains a tab strip bound to m_tab, and m_strips remembers the strips so that they can
 * be refreshed after a switch.
 */
#include "HyperDeck/HyperDeckView.h"

#include "HyperDeck/HyperDeckAlleGeraete.h"
#include "HyperDeck/HyperDeckContent.h"
#include "HyperDeck/HyperDeckRecorders.h"
#include "HyperDeck/HyperDeckSession.h"
#include "Sprache/Localization.h"
#include "UI/FocusHandOver.h"
#include "UI/HyperDeckScreen.h"
#include "UI/SectionHeading.h"
#include "UI/TabButton.h"
#include "UI/TabStrip.h"

#include <QLabel>
#include <QScrollArea>
#include <QVBoxLayout>

namespace velvorn {

// The layout must exist before rebuild, which adds the body to it. Recorders and localization are
// kept by reference and must outlive the page.
HyperDeckView::HyperDeckView(HyperDeckRecorders& recorders, const Localization& localization, QWidget* parent)
    : QWidget(parent)
    , m_recorders(recorders)
    , m_localization(localization)
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    rebuild();
}

// Null on the all-devices tab, and also when the screen shows the blank widget that makeContent
// returns for an unknown id.
HyperDeckContent* HyperDeckView::content() const
{
    return m_screen ? qobject_cast<HyperDeckContent*>(m_screen->content()) : nullptr;
}

void HyperDeckView::setTab(HyperDeckTab tab)
{
    const HyperDeckTab before = m_tab;
    // Stored before anything else runs, because rebuild, new contents and the strips all read the
    // tab from m_tab.
    m_tab = tab;
    const bool alleBefore = before == HyperDeckTab::alleGeraete;
    // Only a step into or out of the all-devices tab needs another body. From steuerung to
    // einschuebe the screen stays and its content switches; from einschuebe to alleGeraete
    // everything is rebuilt. Choosing the same tab again rebuilds nothing.
    if (tab != before && (alleBefore || tab == HyperDeckTab::alleGeraete)) {
        rebuild();
        return;
    }
    if (HyperDeckContent* shown = content())
        shown->setTab(tab);
    for (const QPointer<TabStripBase>& strip : m_strips) {
        if (strip)
            strip->refresh();
    }
}

void HyperDeckView::rebuild()
{
    // The focus is noted before the old body is hidden, since hiding a widget takes the focus away
    // from its children.
    const FocusPlace focus = m_body ? FocusPlace::in(*m_body) : FocusPlace();
    // A press in the old header may be what got here: the old widgets go later.
    if (m_body) {
        layout()->removeWidget(m_body);
        m_body->hide();
        m_body->deleteLater();
    }
    // The old widgets live until the event loop deletes them, so these pointers and strips are
    // cleared by hand. Otherwise content() and setTab would still reach into the discarded body.
    m_screen = nullptr;
    m_alleGeraete = nullptr;
    m_strips.clear();

    if (m_tab == HyperDeckTab::alleGeraete) {
        auto* scroll = new QScrollArea(this);
        scroll->setWidgetResizable(true);
        scroll->setFrameShape(QFrame::NoFrame);
        scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        scroll->setAutoFillBackground(false);
        scroll->viewport()->setAutoFillBackground(false);
        // Created without a parent: setWidget below gives the page to the scroll area, which then
        // owns it.
        auto* page = new QWidget;
        auto* column = new QVBoxLayout(page);
        column->setContentsMargins(20, 20, 20, 20);
        column->setSpacing(16);
        column->addWidget(makeKopf(page));
        m_alleGeraete = new HyperDeckAlleGeraete(m_recorders, m_localization, page);
        column->addWidget(m_alleGeraete, 1);
        scroll->setWidget(page);
        m_body = scroll;
    } else {
        m_screen = new HyperDeckScreen(
            m_recorders.deviceList(), [this] { m_recorders.addHyperDeck(); },
            [this](const QUuid& id) { return makeContent(id); }, this);
        m_body = m_screen;
    }
    layout()->addWidget(m_body);
    focus.restoreIn(*m_body);
}

QWidget* HyperDeckView::makeContent(const QUuid& id)
{
    HyperDeckSession* session = m_recorders.hyperDeck(id);
    // An id with no session still yields a widget, so the screen receives a valid pointer.
    if (!session)
        return new QWidget;
    // The header is passed as a factory, so the content can have one made with its own parent. The
    // current tab goes along so that new content opens on it.
    return new HyperDeckContent(*session, m_recorders, m_localization,
                                [this](QWidget* parent) { return makeKopf(parent); }, m_tab);
}

QWidget* HyperDeckView::makeKopf(QWidget* parent)
{
    auto* kopf = new QWidget(parent);
    auto* column = new QVBoxLayout(kopf);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(16);
    auto* heading = new SectionHeading(QString(), QString(), kopf);
    column->addWidget(heading);
    std::vector<TabStrip<HyperDeckTab>::Item> items;
    // The strip follows the order of allHyperDeckTabs. The titles below are matched by index, so a
    // new tab needs its title at the same position in that array.
    for (const HyperDeckTab tab : allHyperDeckTabs)
        items.push_back({tab, QString(), std::nullopt});
    // The strip keeps no tab of its own here: it reads m_tab through the first function and
    // reports a choice through setTab.
    auto* strip = new TabStrip<HyperDeckTab>(
        std::move(items), Binding<HyperDeckTab> {[this] { return m_tab; }, [this](const HyperDeckTab& tab) { setTab(tab); }},
        false, kopf);
    const auto showWords = [this, heading, strip] {
        heading->titleLabel()->setText(m_localization.text(QStringLiteral("HyperDeck")));
        heading->subtitleLabel()->setText(m_localization.text(
            QStringLiteral("Abspielen, aufnehmen, Einschübe verwalten — direkt am Gerät, ohne dessen Weboberfläche.")));
        static const char16_t* const titles[] {u"Steuerung", u"Einschübe & Formatieren", u"Alle Geräte"};
        for (int index = 0; index < strip->count(); ++index)
            strip->tab(index)->setTitle(m_localization.text(QString::fromUtf16(titles[index])));
    };
    showWords();
    // With the header as context object, the connection ends when the header is destroyed. The
    // captured heading and strip are its children and would be gone as well.
    connect(&m_localization, &Localization::changed, kopf, showWords);
    column->addWidget(strip, 0, Qt::AlignLeft);
    // Headers can be made again and again without a rebuild in between. Strips destroyed since
    // then have left null pointers, which are removed here so that the list does not grow.
    std::erase_if(m_strips, [](const QPointer<TabStripBase>& gone) { return gone.isNull(); });
    m_strips.emplace_back(strip);
    return kopf;
}

// Lets callers create the page without knowing its class. It is owned by the given parent, or by
// the caller when that is null.
QWidget* makeHyperDeckPage(HyperDeckRecorders& recorders, const Localization& localization, QWidget* parent)
{
    return new HyperDeckView(recorders, localization, parent);
}

} // namespace velvorn
