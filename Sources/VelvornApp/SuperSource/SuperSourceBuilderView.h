#pragma once

#include "Concurrency/LifetimeGuard.h"
#include "SuperSource/BuilderGeometry.h"
#include "SuperSource/Formenkatalog.h"
#include "Text/Message.h"

#include <QCoroTask>
#include <QWidget>

#include <functional>
#include <optional>
#include <vector>

class QCheckBox;

namespace velvorn {

class ATEMSession;
class BoxEditor;
class BuilderCanvas;
class KitButton;
class Localization;
class MaskenEditor;
class MessageLine;
class TabStripBase;

// The hand-made layout of the selected SuperSource: a canvas and one editor per box, sent
// to the switcher on request or after every finished edit, or saved as a macro file. It
// keeps its own four boxes and never reads those on the switcher. A change of language
// changes its words only; the layout stays and nothing is sent.
class SuperSourceBuilderView final : public QWidget {
    Q_OBJECT

public:
    // Asks where to save: the chosen path, or empty when the user cancelled.
    using SavePathChooser = std::function<QString(QWidget* parent, const QString& title, const QString& proposedName)>;

    SuperSourceBuilderView(ATEMSession& session, const Localization& texts, QWidget* parent = nullptr);
    ~SuperSourceBuilderView() override;

    static std::vector<SuperSourceBox> startLayout();

    const std::vector<SuperSourceBox>& boxes() const { return m_entwurf.boxes; }
    std::int64_t gewaehlt() const { return m_entwurf.gewaehlt; }
    bool live() const { return m_entwurf.live; }
    Raster raster() const { return m_entwurf.raster; }
    // In the window's language.
    std::optional<QString> hinweis() const;
    bool kannLive() const;

    void setSavePathChooser(SavePathChooser chooser) { m_chooseSavePath = std::move(chooser); }

    // The layout and choices made here.
    struct Entwurf {
        std::vector<SuperSourceBox> boxes;
        std::int64_t gewaehlt = 0;
        bool live = false;
        Raster raster = Raster::mittel;
        bool zeigeHilfslinien = true;
        std::optional<Message> hinweis;
    };
    // Sends the layout when live sending is on and possible.
    void liveUebertragen();
    void anwenden();
    void exportieren();
    void zuruecksetzen();

    BuilderCanvas* canvas() const { return m_canvas; }
    QCheckBox* liveBox() const { return m_liveBox; }
    KitButton* applyButton() const { return m_apply; }
    // The raster's caption and choice, which wrap as one.
    QWidget* rasterGroup() const { return m_rasterGroup; }
    // The line between the live switch and the raster.
    QWidget* headerDivider() const { return m_divider; }
    MessageLine* hinweisLine() const { return m_hinweisLabel; }
    const std::vector<BoxEditor*>& editors() const { return m_editors; }
    MaskenEditor* maskenEditor() const { return m_masken; }

private:
    void setBoxes(std::vector<SuperSourceBox> boxes);
    void setGewaehlt(std::int64_t index);
    void sessionChanged();
    void showHinweis();
    void revealHinweis();
    QCoro::Task<void> senden(std::vector<SuperSourceBox> boxes, bool meldeErfolg);

    ATEMSession& m_session;
    const Localization& m_texts;
    Entwurf m_entwurf;
    SavePathChooser m_chooseSavePath;

    QCheckBox* m_liveBox = nullptr;
    QCheckBox* m_guidesBox = nullptr;
    TabStripBase* m_rasterStrip = nullptr;
    QWidget* m_rasterGroup = nullptr;
    QWidget* m_divider = nullptr;
    BuilderCanvas* m_canvas = nullptr;
    QWidget* m_footer = nullptr;
    KitButton* m_apply = nullptr;
    MessageLine* m_hinweisLabel = nullptr;
    std::vector<BoxEditor*> m_editors;
    MaskenEditor* m_masken = nullptr;

    LifetimeGuard m_lifetime; // last: expires first
};

} // namespace velvorn
