#pragma once

#include "Models/SwitcherInput.h"
#include "SuperSource/PresetCatalog.h"
#include "SuperSource/PresetSourceAssignment.h"

#include "Concurrency/LifetimeGuard.h"
#include "SuperSource/SuperSourceBuilderView.h"
#include "Text/Message.h"

#include <QCoroTask>
#include <QWidget>

#include <optional>
#include <vector>

class QScrollArea;
class QVBoxLayout;

namespace velvorn {

class ATEMSession;
class Localization;
class MessageLine;
class PresetActionPanel;
class PresetCard;
class PresetCatalogStore;
class PresetSourceStore;
class SuperSourceBuilderView;
class TabStripBase;

// The tabs of the SuperSource page, in this order. The raw text equals the case name.
enum class PresetTab { statisch, animiert, bauen };

// The SuperSource page of one switcher: the two preset packs as grids of preview cards
// with the action panel under them, and the layout builder. Its state is its own and
// starts afresh with every visit; a change of language changes only its words. Where the
// window is too low for a card's controls, the page scrolls as a whole.
class PresetsContent final : public QWidget {
    Q_OBJECT

public:
    PresetsContent(ATEMSession& session, PresetCatalogStore& store, PresetSourceStore& quellen,
                   const Localization& texts, QWidget* parent = nullptr);
    ~PresetsContent() override;

    PresetTab tab() const { return m_tab; }
    void setTab(PresetTab tab);
    const std::optional<PresetLayout>& ausgewaehlt() const { return m_auswahl.ausgewaehlt; }
    // In the window's language.
    std::optional<QString> hinweis() const;

    // What is shown now (for the tests and the screenshots).
    PresetActionPanel* actionPanel() const { return m_panel; }
    const std::vector<PresetCard*>& cards() const { return m_cards; }
    TabStripBase* chapterStrip() const { return m_chapterStrip; }
    TabStripBase* superSourceChooser() const { return m_chooser; }
    SuperSourceBuilderView* builder() const { return m_builder; }
    // The texts of the status lines above the content.
    QStringList statusTexts() const;
    // The text shown in place of a missing pack, or empty.
    QString missingPackText() const;
    // The area the whole page scrolls in.
    QScrollArea* pageScroll() const { return m_pageScroll; }

protected:
    void showEvent(QShowEvent* event) override;

private:
    void buildFrame();
    void showErrors();
    void rebuildStatus();
    void rebuildContent();
    void rebuildPanel();
    void sessionChanged();
    QWidget* makePackView(const std::optional<PresetPack>& pack, QString& kapitel);
    void select(const PresetLayout& preset);
    std::optional<PresetPack> shownPack() const;
    QCoro::Task<void> anwenden(PresetLayout preset, PresetSourceAssignment assignment, bool animiert);
    QCoro::Task<void> anlegen(PresetLayout preset, int platz, PresetSourceAssignment assignment);

    ATEMSession& m_session;
    PresetCatalogStore& m_store;
    PresetSourceStore& m_quellen;
    const Localization& m_texts;

    // What the user chose on the pack tabs, and the last note.
    struct Auswahl {
        QString kapitelStatisch;
        QString kapitelAnimiert;
        std::optional<PresetLayout> ausgewaehlt;
        int macroPlatz = 1;
        std::optional<Message> hinweis;
    };

    PresetTab m_tab = PresetTab::statisch;
    Auswahl m_auswahl;

    QScrollArea* m_pageScroll = nullptr;
    QVBoxLayout* m_column = nullptr;
    MessageLine* m_errorLine = nullptr;
    QWidget* m_status = nullptr;
    // What the status shows depends on: the connection and the switcher's SuperSources. It
    // is built anew only when that changes, so the page keeps its height and scroll place.
    struct StatusShape {
        bool connected = false;
        std::vector<std::int64_t> superSources;
        bool operator==(const StatusShape&) const = default;
    };
    std::optional<StatusShape> m_statusShape;
    QWidget* m_content = nullptr;
    QWidget* m_panelHost = nullptr;
    PresetActionPanel* m_panel = nullptr;
    TabStripBase* m_tabStrip = nullptr;
    TabStripBase* m_chapterStrip = nullptr;
    TabStripBase* m_chooser = nullptr;
    SuperSourceBuilderView* m_builder = nullptr;
    std::vector<PresetCard*> m_cards;
    QString m_missingPack;
    QString m_shownChapter;
    bool m_panelAnimiert = false;
    // What the action panel was last built from.
    std::vector<SwitcherInput> m_panelInputs;
    bool m_panelKannLaden = false;

    LifetimeGuard m_lifetime; // last: expires first
};

// The SuperSource page for one switcher, over the shared preset catalogue and the shared
// store of preset sources.
QWidget* makeSuperSourcePage(ATEMSession& session, const Localization& texts, QWidget* parent);

} // namespace velvorn
