// A change of language in the window over simulators of every kind: the words change in
// place, and the user keeps the very same page, tab, scroll position, focus and typed text.
#include "AppState/AppState.h"
#include "ATEM/Pages/ApplicationLauncher.h"
#include "ATEM/Pages/StreamingBridgePage.h"
#include "ATEM/Pages/SwitcherPages.h"
#include "Credentials/MemoryCredentialStore.h"
#include "Preferences/MemoryPreferencesStore.h"
#include "Preferences/PreferenceValues.h"
#include "UI/PanelBackground.h"
#include "Shell/ContentView.h"
#include "Shell/LanguageMenu.h"
#include "Shell/MainWindow.h"
#include "Shell/PageFactory.h"
#include "Shell/Pages.h"
#include "Shell/Sidebar.h"
#include "Shell/SidebarRow.h"
#include "Simulator/AtemModelle.h"
#include "Simulator/HyperDeckModelle.h"
#include "Simulator/PanelModelle.h"
#include "Simulator/SimulatorSpeicher.h"
#include "Simulator/VideohubModelle.h"
#include "Sprache/Localization.h"
#include "SuperSource/BoxEditor.h"
#include "SuperSource/PresetsContent.h"
#include "SuperSource/SuperSourceBuilderView.h"
#include "Support/AsyncTest.h"
#include "Support/DialogAnswers.h"
#include "Support/WidgetSettle.h"
#include "UI/CommitField.h"
#include "WindowOverAppState.h"
#include "UI/DeviceScreen.h"
#include "UI/EditSlider.h"
#include "UI/KitButton.h"
#include "UI/LineLimitedLabel.h"
#include "UI/TabButton.h"
#include "UI/TabStripBase.h"

#include <QLabel>
#include <QSlider>

#include <QAbstractButton>
#include <QAbstractScrollArea>
#include <QAbstractSpinBox>
#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QMenu>
#include <QScrollBar>
#include <QTest>

#include <gtest/gtest.h>

#include <QPointer>

#include <algorithm>

using namespace velvorn;
using namespace velvorn::test;

namespace {

// A store in memory that notes every key written or removed: what reaches a file.
class NotingPreferencesStore final : public PreferencesStore {
public:
    // A key stored twice stands here twice, in the order of the calls. A test clears the list just
    // before the step it watches, so that earlier clicks and typing don't count.
    QStringList written;

protected:
    bool hasKey(const QString& key) const override { return m_values.contains(key); }
    QVariant storedValue(const QString& key) const override { return m_values.value(key); }
    // The key is noted without comparing old and new value, so storing an unchanged value again
    // also counts as a write.
    void storeValue(const QString& key, const QVariant& value) override
    {
        written << key;
        m_values.set(key, value);
    }
    // Noted even when the key holds no value, since an attempt to remove is a write as well.
    void removeKey(const QString& key) override
    {
        written << key;
        m_values.remove(key);
    }
    QString location() const override { return QStringLiteral("memory"); }

private:
    PreferenceValues m_values;
};

// Tells whether nothing between the widget and `root` is hidden. The walk stops before `root`, so
// it doesn't matter whether the root itself is hidden.
bool standsIn(const QWidget& widget, const QWidget& root)
{
    for (const QWidget* w = &widget; w && w != &root; w = w->parentWidget()) {
        // isHidden() tells only of the widget's own flag, not of its parents', so every step up
        // has to be asked. This is how a strip on a tab that isn't showing is left out: one of its
        // parents is hidden.
        if (w->isHidden())
            return false;
    }
    return true;
}

// The shown strip that has a tab titled `title`, and that tab's index.
std::pair<TabStripBase*, int> stripWithTab(const QWidget& page, const QString& title)
{
    // The first match in the order of findChildren wins, and no match gives a null strip with
    // index -1. Titles are compared in the language now shown, so callers that look for German
    // titles must switch back to German first.
    for (TabStripBase* strip : page.findChildren<TabStripBase*>()) {
        if (!standsIn(*strip, page))
            continue;
        for (int index = 0; index < strip->count(); ++index) {
            if (strip->tab(index)->title() == title)
                return {strip, index};
        }
    }
    return {nullptr, -1};
}

// The shown scrolling part of the page that scrolls furthest.
QAbstractScrollArea* tallestScroll(const QWidget& page)
{
    QAbstractScrollArea* tallest = nullptr;
    for (QAbstractScrollArea* area : page.findChildren<QAbstractScrollArea*>()) {
        // An area whose content fits has a maximum of 0 and is passed over. A page where nothing
        // scrolls therefore gives null, which the callers treat as having no scroll position to
        // check.
        if (!standsIn(*area, page) || area->verticalScrollBar()->maximum() <= 0)
            continue;
        if (!tallest || area->verticalScrollBar()->maximum() > tallest->verticalScrollBar()->maximum())
            tallest = area;
    }
    return tallest;
}

bool inView(const QWidget& widget)
{
    // A control scrolled out of its area still reports isVisible(), but its visible region is
    // empty. One that is partly cut off counts as in view.
    return widget.isVisible() && !widget.visibleRegion().isEmpty();
}

// A field in view to type into, or else the last control in view that takes the focus.
QWidget* controlInView(const QWidget& page, bool& isField)
{
    // Fields come before buttons, because only a field can also show that typed text survives. The
    // inner line edit of a spin box is left out by looking at its parent.
    for (QLineEdit* field : page.findChildren<QLineEdit*>()) {
        if (inView(*field) && field->isEnabled() && !field->isReadOnly()
            && !qobject_cast<QAbstractSpinBox*>(field->parentWidget())) {
            isField = true;
            return field;
        }
    }
    isField = false;
    // Each match replaces the one before, so the last button in the order of findChildren is
    // returned, or null when no button in view takes the focus by Tab.
    QWidget* last = nullptr;
    for (QAbstractButton* button : page.findChildren<QAbstractButton*>()) {
        if (inView(*button) && button->isEnabled() && (button->focusPolicy() & Qt::TabFocus))
            last = button;
    }
    return last;
}


// The shown tab strips of `page`, in the order they were made.
std::vector<TabStripBase*> shownStrips(const QWidget& page)
{
    std::vector<TabStripBase*> strips;
    // The search goes through all levels, so strips nested inside a tab's content are listed along
    // with those of the page itself.
    for (TabStripBase* strip : page.findChildren<TabStripBase*>()) {
        if (standsIn(*strip, page))
            strips.push_back(strip);
    }
    return strips;
}

// A field in view inside `area` (or, without one, anywhere in the page) to type into.
QLineEdit* fieldInView(const QWidget& page, const QAbstractScrollArea* area)
{
    // Holds the first suitable field outside `area` while the search goes on. A field inside the
    // area ends the search at once; this one is returned only when there is none, or when no area
    // was given. Editable combo boxes are left out here too, unlike in controlInView.
    QLineEdit* elsewhere = nullptr;
    for (QLineEdit* field : page.findChildren<QLineEdit*>()) {
        if (!inView(*field) || !field->isEnabled() || field->isReadOnly()
            || qobject_cast<QAbstractSpinBox*>(field->parentWidget()) || qobject_cast<QComboBox*>(field->parentWidget()))
            continue;
        if (area && area->isAncestorOf(field))
            return field;
        if (!elsewhere)
            elsewhere = field;
    }
    return elsewhere;
}

// A card of the page as it stands: the card, and how many of its parts show.
struct CardShape {
    // Becomes null when the card is destroyed, so a card that was built anew is noticed instead of
    // being read through a dangling pointer.
    QPointer<PanelBackground> card;
    int shownParts = 0;
};

int shownParts(const QWidget& card)
{
    int count = 0;
    for (const QWidget* part : card.findChildren<QWidget*>()) {
        // isVisibleTo() asks whether the part would show if the card did, so the count depends
        // only on what is hidden inside the card. Parts at every depth are counted, not just
        // direct children.
        if (part->isVisibleTo(&card))
            ++count;
    }
    return count;
}

std::vector<CardShape> shownCards(const QWidget& page)
{
    std::vector<CardShape> cards;
    // A card inside another card gets an entry of its own, and its parts count towards the outer
    // card as well.
    for (PanelBackground* card : page.findChildren<PanelBackground*>()) {
        if (card->isVisible())
            cards.push_back({card, shownParts(*card)});
    }
    return cards;
}

// The base is set up with the noting store, which is what lets a test read `prefs->written`.
class LanguageSwitchTest : public WindowOverAppState<NotingPreferencesStore> {
protected:
    // Switches the language; the content and its page stay the same objects.
    bool switchTo(MainWindow& window, AppLanguage language)
    {
        // Both are guarded pointers taken before the switch. If the content or page were replaced,
        // they would turn null, so even a new object at the same address couldn't pass for the old
        // one. The result is also false when the window doesn't settle.
        const QPointer<ContentView> content = window.content();
        const QPointer<QWidget> page = content ? content->page() : nullptr;
        texts.setLanguage(language);
        return waitUntilSettled(window) && content && window.content() == content && content->page() == page;
    }
};

// Every page with tabs, on a tab that is not the first (and the first of one), scrolled,
// with the focus on a control in view or text typed into a field: after a change of
// language the same tab shows, scrolled as far, with the focus on the same control, and
// the typed text is still there, not handed on.
TEST_F(LanguageSwitchTest, EveryPageKeepsTabScrollPositionFocusAndTypedText)
{
    state->addATEMSimulator(AtemModelle::ausstattung(AtemModelle::voreinstellung()), QStringLiteral("Regie"));
    state->addVideohubSimulator(VideohubModelle::freieEingabe(40, 40), QStringLiteral("Halle"));
    state->addHyperDeckSimulator(HyperDeckModelle::voreinstellung(), QStringLiteral("Eins"), QStringLiteral("A"));
    state->addHyperDeckSimulator(HyperDeckModelle::voreinstellung(), QStringLiteral("Zwei"), QStringLiteral("B"));
    // Connecting goes on in the event loop, so the window is opened only after these sessions
    // report that they are connected.
    ASSERT_TRUE(waitUntil([&] {
        return state->atems().front()->state().isConnected() && state->videohubs().front()->state().isConnected()
            && state->hyperDecks().back()->state().isConnected();
    }));
    const std::unique_ptr<MainWindow> shown = openWindow();
    ASSERT_NE(shown, nullptr);
    MainWindow& window = *shown;

    // The tabs are given by their German titles, and `language` is the one to switch to. A new row
    // needs a language whose title for that tab differs from the German one, because the test
    // checks that the title has changed.
    const struct {
        AppSection section;
        QString tab;
        AppLanguage language;
    } cases[] = {
        {AppSection::hyperdeck, QStringLiteral("Einschübe & Formatieren"), AppLanguage::en},
        {AppSection::hyperdeck, QStringLiteral("Alle Geräte"), AppLanguage::fr},
        {AppSection::supersource, QStringLiteral("SuperSource bauen"), AppLanguage::en},
        {AppSection::supersource, QStringLiteral("Statisch"), AppLanguage::fr},
        {AppSection::inputs, QStringLiteral("Routing"), AppLanguage::fr},
        {AppSection::inputs, QStringLiteral("Eingänge beschriften"), AppLanguage::en},
        {AppSection::videohub, QStringLiteral("Routing"), AppLanguage::fr},
        {AppSection::videohub, QStringLiteral("Beschriftung"), AppLanguage::en},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE((rawValue(c.section) + QLatin1Char(' ') + c.tab).toStdString());
        // The case before left the window in its own language, and the titles in the table are
        // found only in German.
        if (texts.language() != AppLanguage::de) {
            ASSERT_TRUE(switchTo(window, AppLanguage::de));
        }
        ASSERT_TRUE(visit(window, c.section));
        QWidget* page = window.content()->page();
        auto [strip, tab] = stripWithTab(*page, c.tab);
        ASSERT_NE(strip, nullptr);
        strip->tab(tab)->click();
        ASSERT_TRUE(waitUntilSettled(window));
        // The click may have built the page or its strip anew, so both are fetched again before
        // any pointer to them is kept. The tab must also have become the active one, or the
        // comparison after the switch would prove nothing.
        page = window.content()->page();
        strip = stripWithTab(*page, c.tab).first;
        ASSERT_NE(strip, nullptr);
        ASSERT_EQ(strip->activeIndex(), tab);
        const QPointer<TabStripBase> stripBefore = strip;

        QPointer<QAbstractScrollArea> scrolled = tallestScroll(*page);
        int scrolledTo = 0;
        if (scrolled) {
            // Just past the middle: a maximum of 301 gives 151, and the smallest possible maximum
            // of 1 gives 1. The result is never 0 and never above the maximum, so 0 in
            // `scrolledTo` can stand for a page that doesn't scroll.
            scrolledTo = scrolled->verticalScrollBar()->maximum() / 2 + 1;
            scrolled->verticalScrollBar()->setValue(scrolledTo);
            ASSERT_TRUE(waitUntilSettled(window));
        }
        bool isField = false;
        // Chosen after scrolling has settled, so the control is one that shows at the new scroll
        // position.
        QWidget* control = controlInView(*page, isField);
        ASSERT_NE(control, nullptr);
        control->setFocus(Qt::TabFocusReason);
        QString typed;
        if (isField) {
            // No Return or Tab follows, so the text is left uncommitted. It is read back from the
            // field because the field may have held text already.
            QTest::keyClicks(control, QStringLiteral("Zq"));
            typed = static_cast<QLineEdit*>(control)->text();
        }
        // The window's focusWidget() names the control that holds the focus within this window,
        // whether or not the window is the active one.
        ASSERT_EQ(window.focusWidget(), control);
        const QPointer<QWidget> focusedBefore = control;

        ASSERT_TRUE(switchTo(window, c.language));

        EXPECT_EQ(window.content()->selection(), c.section);
        // Checked before it is used, since the pointer is null if the strip was rebuilt.
        ASSERT_TRUE(stripBefore) << "the tab strip is the same one";
        EXPECT_EQ(stripBefore->activeIndex(), tab);
        EXPECT_NE(stripBefore->tab(tab)->title(), c.tab) << "in the new language";
        if (scrolledTo > 0) {
            ASSERT_TRUE(scrolled) << "the scrolling part is the same one";
            EXPECT_EQ(scrolled->verticalScrollBar()->value(), scrolledTo);
        }
        QWidget* focused = window.focusWidget();
        ASSERT_TRUE(focusedBefore) << "the focused control is the same one";
        EXPECT_EQ(focused, focusedBefore.data());
        if (isField) {
            auto* field = qobject_cast<QLineEdit*>(focused);
            ASSERT_NE(field, nullptr);
            EXPECT_EQ(field->text(), typed);
        }
    }
}

// Every page, and every tab of every page (nested tabs included), in every direction (de→en,
// en→fr, fr→de): with its tallest list scrolled and text typed into a field of that list
// (where the tab has one), a change of language keeps every card shown with all its parts,
// the scroll position, the typed text and the focus, and stores or sends nothing; the next
// Tab then goes on from the field in the page.
TEST_F(LanguageSwitchTest, EveryTabOfEveryPageKeepsItsStateInEveryDirection)
{
    state->addATEMSimulator(AtemModelle::ausstattung(AtemModelle::voreinstellung()), QStringLiteral("Regie"));
    state->addVideohubSimulator(VideohubModelle::freieEingabe(40, 40), QStringLiteral("Halle"));
    state->addHyperDeckSimulator(HyperDeckModelle::voreinstellung(), QStringLiteral("Eins"), QStringLiteral("A"));
    state->addPanelSimulator(PanelModelle::voreinstellung(), QStringLiteral("Pult"));
    ASSERT_TRUE(waitUntil([&] {
        return state->atems().front()->state().isConnected() && state->videohubs().front()->state().isConnected()
            && state->hyperDecks().front()->state().isConnected();
    }));
    const std::unique_ptr<MainWindow> shown = openWindow();
    ASSERT_NE(shown, nullptr);
    MainWindow& window = *shown;

    // Where to go: each page as it opens, and each tab of it, by the German titles.
    std::vector<std::pair<AppSection, QStringList>> places;
    for (const AppSection section : allAppSections) {
        ASSERT_TRUE(visit(window, section));
        QWidget* page = window.content()->page();
        // A page may make its strips anew on a click: they are watched, and found again by title.
        std::vector<QPointer<TabStripBase>> strips;
        QStringList known;
        for (TabStripBase* strip : shownStrips(*page)) {
            strips.emplace_back(strip);
            for (int tab = 0; tab < strip->count(); ++tab)
                known << strip->tab(tab)->title();
        }
        // A page without tabs gets one entry with an empty path. A page with tabs is entered only
        // through them, as the tab it opens on is among them.
        if (strips.empty())
            places.push_back({section, {}});
        QStringList titles;
        for (const QPointer<TabStripBase>& strip : strips) {
            for (int tab = 0; strip && tab < strip->count(); ++tab)
                titles << strip->tab(tab)->title();
        }
        for (const QString& title : titles) {
            {
                // For tabs A and B, where A shows a nested strip with C and D, the entries are
                // {A}, {A, C}, {A, D} and {B}. The strip is looked up by title each time, because
                // an earlier click may have replaced it.
                places.push_back({section, {title}});
                auto [strip, tab] = stripWithTab(*window.content()->page(), title);
                ASSERT_NE(strip, nullptr) << title.toStdString();
                strip->tab(tab)->click();
                ASSERT_TRUE(waitUntilSettled(window));
                for (TabStripBase* nested : shownStrips(*window.content()->page())) {
                    // A strip whose first title was there when the page opened belongs to the page
                    // and is already covered. Without this, each outer tab would be listed again
                    // as nested in every other one.
                    if (nested->count() > 0 && known.contains(nested->tab(0)->title()))
                        continue;
                    for (int inner = 0; inner < nested->count(); ++inner)
                        places.push_back({section, {title, nested->tab(inner)->title()}});
                }
            }
        }
    }

    for (const auto& [section, path] : places) {
        SCOPED_TRACE((rawValue(section) + QStringLiteral(" / ") + path.join(QStringLiteral(" / "))).toStdString());
        // The language loop below ends in German, so this switch is for a round that broke off
        // early and left another language behind.
        if (texts.language() != AppLanguage::de) {
            ASSERT_TRUE(switchTo(window, AppLanguage::de));
        }
        ASSERT_TRUE(visit(window, section));
        QWidget* page = window.content()->page();
        bool found = true;
        for (const QString& title : path) {
            // Each title is looked up in the page as the click before left it, since a nested
            // strip may exist only once its outer tab is chosen. An empty path leaves the page as
            // it opened.
            auto [strip, tab] = stripWithTab(*page, title);
            if (!strip) {
                found = false;
                break;
            }
            strip->tab(tab)->click();
            ASSERT_TRUE(waitUntilSettled(window));
            page = window.content()->page();
        }
        ASSERT_TRUE(found) << "the tab is there again";

        const QPointer<QAbstractScrollArea> scrolled = tallestScroll(*page);
        if (scrolled) {
            scrolled->verticalScrollBar()->setValue(scrolled->verticalScrollBar()->maximum() / 2 + 1);
            ASSERT_TRUE(waitUntilSettled(window));
        }
        const QPointer<QLineEdit> field = fieldInView(*page, scrolled);
        QPointer<QWidget> focused = field.data();
        bool dummy = false;
        if (!focused)
            focused = controlInView(*page, dummy);
        if (focused) {
            focused->setFocus(Qt::TabFocusReason);
            if (field)
                QTest::keyClicks(field, QStringLiteral(" X"));
            ASSERT_TRUE(waitUntilSettled(window));
        }
        // The state to compare with is read only now, after focusing and typing, either of which
        // may have moved the scroll bar. The value it really has counts, not the one set above.
        const QString typed = field ? field->text() : QString();
        const int scrolledTo = scrolled ? scrolled->verticalScrollBar()->value() : 0;
        const QPointer<QWidget> focusedBefore = window.focusWidget();
        const std::vector<CardShape> cards = shownCards(*page);
        const QPointer<QWidget> pageBefore = page;

        // The three switches follow one another without resetting anything, and each is measured
        // against the same state from before the first. A loss in one direction therefore can't be
        // hidden by the next.
        for (const AppLanguage language : {AppLanguage::en, AppLanguage::fr, AppLanguage::de}) {
            SCOPED_TRACE((QStringLiteral("to ") + rawValue(language)).toStdString());
            // Cleared directly before the switch, so the keys listed afterwards come from the
            // change of language alone.
            prefs->written.clear();
            if (!switchTo(window, language)) {
                // Ends only this place's languages, as the objects compared below may be gone. The
                // other places are still tested, which a failed ASSERT would prevent.
                ADD_FAILURE() << "the same content and page";
                break;
            }
            EXPECT_EQ(prefs->written, QStringList()) << "nothing stored or sent";
            EXPECT_EQ(window.content()->sidebar()->row(section)->titleLabel()->text(), texts.text(rawValue(section)))
                << "the sidebar in the new language";
            for (const CardShape& card : cards) {
                if (!card.card) {
                    ADD_FAILURE() << "every card is the same one";
                    continue;
                }
                EXPECT_TRUE(card.card->isVisible()) << card.card->metaObject()->className();
                // A widget squeezed to no width or height still reports isVisible(), so the size
                // is checked separately.
                EXPECT_FALSE(card.card->size().isEmpty()) << card.card->metaObject()->className();
                EXPECT_EQ(shownParts(*card.card), card.shownParts)
                    << card.card->metaObject()->className() << " keeps its rows";
            }
            if (scrolledTo > 0) {
                EXPECT_TRUE(scrolled) << "the scrolling part is the same one";
                if (scrolled) {
                    EXPECT_EQ(scrolled->verticalScrollBar()->value(), scrolledTo);
                }
            }
            // Where the page offered nothing to focus, this checks that the switch hasn't changed
            // what the window had before.
            EXPECT_EQ(window.focusWidget(), focusedBefore.data()) << "the focus stays";
            if (!typed.isEmpty()) {
                EXPECT_TRUE(field) << "the field is the same one";
                if (field) {
                    EXPECT_EQ(field->text(), typed);
                }
            }
        }

        // The next Tab goes on from the field, in the page.
        if (field && field->hasFocus()) {
            // Unlike the switches before it, Tab may hand the text on, so it comes last, when all
            // comparisons are done.
            QTest::keyClick(field, Qt::Key_Tab);
            ASSERT_TRUE(waitUntilSettled(window));
            QWidget* next = window.focusWidget();
            EXPECT_NE(next, field.data()) << "Tab goes on";
            EXPECT_TRUE(next && window.content()->isAncestorOf(next)) << "in the page";
            // Asked again, because the field may have been replaced when its text was handed on.
            // Blanks at the ends are ignored: " X" may come back as "X".
            if (field) {
                EXPECT_EQ(field->text().trimmed(), typed.trimmed()) << "the typed text is handed on, not lost";
            }
        }
    }
}

// A setup utility that is not installed.
class MissingLauncher final : public ApplicationLauncher {
public:
    // Never finds the program, whatever is installed on the machine running the test, so the
    // outcome is the same everywhere. open() finishes at once without starting anything.
    std::optional<QString> locate() const override { return std::nullopt; }
    QCoro::Task<void> open(QString) override { co_return; }
};

// What a page shows of the user's last action there stays with a change of language, in the
// new language's words.
TEST_F(LanguageSwitchTest, ThePagesLastOutcomeStaysInTheNewLanguage)
{
    // Set before the window opens, so that visiting the section builds the page with this
    // launcher.
    pages.setPage(AppSection::streamingBridge,
                  [this] { return makeStreamingBridgePage(texts, std::make_shared<MissingLauncher>()); });
    const std::unique_ptr<MainWindow> window = openWindow();
    ASSERT_NE(window, nullptr);
    ASSERT_TRUE(visit(*window, AppSection::streamingBridge));
    auto* page = qobject_cast<StreamingBridgePage*>(window->content()->page());
    ASSERT_NE(page, nullptr);
    QTest::mouseClick(page->openButton(), Qt::LeftButton);
    // Makes sure the message is there in German first; otherwise the comparison after the switch
    // would say nothing about keeping it.
    ASSERT_TRUE(page->statusText()->text().startsWith(QStringLiteral("„ATEM Setup“ wurde nicht gefunden")));

    const QPointer<QWidget> statusBefore = page->statusText();

    ASSERT_TRUE(switchTo(*window, AppLanguage::en));
    ASSERT_EQ(window->content()->page(), page);
    EXPECT_EQ(page->statusText(), statusBefore.data());
    // The whole sentence is compared, so a message that was cleared, left in German or only partly
    // translated fails.
    EXPECT_EQ(page->statusText()->text(),
              QStringLiteral("“ATEM Setup” was not found – it is part of the Blackmagic Desktop Video/ATEM installation."));
}

// The SuperSource builder's hand-made layout is the user's work on a device's page: it stays.
TEST_F(LanguageSwitchTest, TheBuildersLayoutStaysWithTheSwitcher)
{
    state->addATEMSimulator(AtemModelle::ausstattung(AtemModelle::voreinstellung()), QStringLiteral("Regie"));
    ASSERT_TRUE(waitUntil([&] { return state->atems().front()->state().isConnected(); }));
    const std::unique_ptr<MainWindow> window = openWindow();
    ASSERT_NE(window, nullptr);
    ASSERT_TRUE(visit(*window, AppSection::supersource));
    // Fetches the content from the window on every call, so that after the switch it gives what
    // shows then. It is null when the page is no device screen or shows other content.
    const auto shownContent = [&] {
        auto* screen = dynamic_cast<DeviceScreen*>(window->content()->page());
        return screen ? qobject_cast<PresetsContent*>(screen->content()) : nullptr;
    };
    PresetsContent* content = shownContent();
    ASSERT_NE(content, nullptr);
    auto [strip, tab] = stripWithTab(*content, QStringLiteral("SuperSource bauen"));
    ASSERT_NE(strip, nullptr);
    strip->tab(tab)->click();
    ASSERT_NE(content->builder(), nullptr);
    QSlider* x = content->builder()->editors()[0]->numberRows()[1].slider;
    // Pressing, moving and releasing go through the slider as a drag would; setValue() alone would
    // send neither the pressed nor the released signal.
    x->setSliderDown(true);
    x->setValue(x->value() + 3);
    x->setSliderDown(false);
    const std::vector<SuperSourceBox> made = content->builder()->boxes();
    // Guards the test itself: had the slider already stood at its end, the layout would be
    // unchanged and a builder reset by the switch would go unnoticed.
    ASSERT_NE(made, SuperSourceBuilderView::startLayout());
    const QPointer<PresetsContent> contentBefore = content;
    const QPointer<SuperSourceBuilderView> builderBefore = content->builder();

    ASSERT_TRUE(switchTo(*window, AppLanguage::fr));
    content = shownContent();
    ASSERT_NE(content, nullptr);
    EXPECT_EQ(content, contentBefore.data());
    ASSERT_NE(content->builder(), nullptr);
    EXPECT_EQ(content->builder(), builderBefore.data());
    EXPECT_EQ(content->builder()->boxes(), made);
}

// A name typed into a switcher's label field without Return stays in the field, unsent,
// while the window's language menu opens and is left with Escape, an entry of it is chosen,
// another window takes the focus and the page closes; Tab then sends it.
TEST_F(LanguageSwitchTest, OnlyTabSendsANameTypedBeforeTheLanguageMenuAnotherWindowOrAnotherPage)
{
    state->addATEMSimulator(AtemModelle::ausstattung(AtemModelle::voreinstellung()), QStringLiteral("Regie"));
    ATEMSession& switcher = *state->atems().front();
    const QString name = QStringLiteral("Camera 2");
    // Asks the switcher's session and not the field, so it tells what was really sent. The name
    // must match in full: "Camera 2 X" doesn't count as "Camera 2".
    const auto inputNamed = [&](const QString& longName) {
        const auto& inputs = switcher.inputs();
        return std::any_of(inputs.begin(), inputs.end(), [&](const SwitcherInput& input) { return input.longName == longName; });
    };
    ASSERT_TRUE(waitUntil([&] { return switcher.state().isConnected() && inputNamed(name); }));
    const std::unique_ptr<MainWindow> window = openWindow();
    ASSERT_NE(window, nullptr);
    QApplication::setActiveWindow(window.get());
    QPointer<CommitField> field;
    // Finds the field by the name it shows. The second call, after the page was closed, therefore
    // also relies on the field showing "Camera 2" again, without the unsent " X".
    const auto typeIntoCamera2 = [&] {
        ASSERT_TRUE(visit(*window, AppSection::inputs));
        for (CommitField* candidate : window->content()->page()->findChildren<CommitField*>()) {
            if (candidate->text() == name)
                field = candidate;
        }
        ASSERT_TRUE(field);
        QTest::mouseClick(field, Qt::LeftButton);
        ASSERT_TRUE(waitUntil([&] { return field->hasFocus(); }));
        // Moves the cursor behind the name and drops any selection, so that the typing gives
        // "Camera 2 X" instead of replacing the name.
        QTest::keyClick(field, Qt::Key_End);
        QTest::keyClicks(field, QStringLiteral(" X"));
    };
    const auto expectUnsent = [&](const char* after) {
        SCOPED_TRACE(after);
        // There is no condition to wait for when nothing should happen, so a name sent by mistake
        // gets this time to arrive before the check.
        spinFor(std::chrono::milliseconds(50));
        EXPECT_TRUE(inputNamed(name)) << "nothing was sent";
        EXPECT_FALSE(inputNamed(name + QStringLiteral(" X")));
    };
    const auto chooseInLanguageMenu = [&](std::optional<AppLanguage> language) {
        // Set up before the click, so that the answer is ready when the menu opens. `language` is
        // captured by value because the answer runs later; without a language, the menu is left
        // with Escape.
        answerWhenOpen<QMenu>([&window, language](QMenu& list) {
            if (language)
                list.setActiveAction(window->languageMenu()->actionFor(*language));
            QTest::keyClick(&list, language ? Qt::Key_Return : Qt::Key_Escape);
        });
        QTest::mouseClick(window->languageMenu(), Qt::LeftButton);
        ASSERT_TRUE(waitUntilSettled(*window));
    };

    // The steps up to closing the page share this one typed text, so each also shows that the step
    // before left it in place.
    typeIntoCamera2();
    chooseInLanguageMenu(std::nullopt);
    expectUnsent("the language menu left with Escape");
    chooseInLanguageMenu(AppLanguage::en);
    EXPECT_EQ(texts.language(), AppLanguage::en);
    expectUnsent("English chosen in the language menu");
    ASSERT_TRUE(field);
    EXPECT_EQ(field->text(), name + QStringLiteral(" X"));
    EXPECT_EQ(window->focusWidget(), field.data()) << "the field keeps the window's focus";
    {
        // Lives only in this block: the field's window loses the activation to it and gets it back
        // once it is gone, so both directions are covered.
        QWidget other;
        other.show();
        QApplication::setActiveWindow(&other);
        ASSERT_TRUE(waitUntil([&] { return other.isActiveWindow(); }));
    }
    QApplication::setActiveWindow(window.get());
    expectUnsent("another window activated");
    ASSERT_TRUE(visit(*window, AppSection::macros));
    expectUnsent("the page closed");

    // The counterpart to all the checks above: the same typing does reach the switcher after Tab,
    // so the earlier silence wasn't due to a field that never sends.
    typeIntoCamera2();
    QTest::keyClick(field, Qt::Key_Tab);
    EXPECT_TRUE(waitUntil([&] { return inputNamed(name + QStringLiteral(" X")); }));
}

} // namespace
