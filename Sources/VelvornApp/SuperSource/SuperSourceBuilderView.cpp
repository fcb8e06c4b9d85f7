/*
 * Lets the user lay out SuperSource boxes by hand and send them to the switcher or save them as
 * macro XML. The draft m_entwurf is the one place the layout is kept: the canvas and the box
 * editors read and write it through bindings, and each change refreshes the other views. With live
 * mode on, finished edits go out through liveUebertragen(); the apply button uses the same
 * senden() but also reports success. Each editor belongs to one position in the draft, so the
 * number of boxes must not fall below the number of editors.
 */
#include "SuperSource/SuperSourceBuilderView.h"

#include "ATEM/ATEMSession.h"
#include "Files/AtomicFile.h"
#include "Sprache/Localization.h"
#include "SuperSource/BoxEditor.h"
#include "SuperSource/BuilderCanvas.h"
#include "SuperSource/MaskenEditor.h"
#include "SuperSource/SuperSourceMacroXML.h"
#include "UI/FlowRow.h"
#include "UI/KitButton.h"
#include "UI/MessageLine.h"
#include "UI/PlainLabel.h"
#include "UI/SaveFileDialog.h"
#include "UI/ScrollIntoView.h"
#include "UI/SystemFont.h"
#include "UI/TabStrip.h"
#include "UI/Theme.h"
#include "UI/SeeThroughScroll.h"
#include "UI/TabButton.h"
#include "UI/LanguageFollow.h"

#include <QCheckBox>
#include <QFileInfo>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>

namespace velvorn {

namespace {

// The index counts from 0 and the source name from 1, so box 0 starts with "Camera1".
SuperSourceBox startBox(std::int64_t index, bool enabled, double x, double y)
{
    SuperSourceBox box;
    box.index = index;
    box.isEnabled = enabled;
    box.sourceName = QStringLiteral("Camera%1").arg(index + 1);
    box.size = 0.5;
    box.x = x;
    box.y = y;
    return box;
}

// The column of box editors takes the height the canvas side leaves and scrolls within it;
// it asks for no more, so the page scrolls only where the canvas side does not fit.
class EditorColumnScroll final : public QScrollArea {
public:
    using QScrollArea::QScrollArea;
    QSize sizeHint() const override { return {QScrollArea::sizeHint().width(), minimumSizeHint().height()}; }
};

QString askForSavePath(QWidget* parent, const QString& title, const QString& proposedName)
{
    // A cancelled dialog becomes an empty path, which exportieren() takes as the sign to stop.
    return askSaveFileName(parent, title, proposedName, QStringLiteral("XML (*.xml)"), QStringLiteral("xml"))
        .value_or(QString());
}

} // namespace

// Four boxes of half size, placed evenly around the centre at 8 and 4.5 to either side, with the
// first two switched on. Each index equals its position in the list.
std::vector<SuperSourceBox> SuperSourceBuilderView::startLayout()
{
    return {startBox(0, true, -8, 4.5), startBox(1, true, 8, 4.5), startBox(2, false, -8, -4.5),
            startBox(3, false, 8, -4.5)};
}

SuperSourceBuilderView::SuperSourceBuilderView(ATEMSession& session, const Localization& texts, QWidget* parent)
    : QWidget(parent)
    , m_session(session)
    , m_texts(texts)
    , m_chooseSavePath(askForSavePath)
{
    // The draft must be filled before the editors are made below, as the loop there creates one
    // for each box.
    m_entwurf.boxes = startLayout();
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(14);

    auto* left = new QVBoxLayout;
    left->setSpacing(10);
    // Header and footer wrap when the column is narrow, so nothing is cut off.
    auto* headerWidget = new QWidget(this);
    auto* header = new FlowRow(10, 6, headerWidget);
    m_liveBox = worded(m_texts, new QCheckBox(this), QStringLiteral("Live auf den Switcher"));
    connect(m_liveBox, &QCheckBox::toggled, this, [this](bool on) {
        m_entwurf.live = on;
        // Switching live mode on sends the present layout at once. Switching it off sends nothing,
        // since the flag is already cleared when liveUebertragen() looks at it.
        liveUebertragen();
    });
    header->addWidget(m_liveBox);
    m_divider = header->addDivider(16, Theme::border());
    // The caption and its choice wrap as one, never apart.
    m_rasterGroup = new QWidget(this);
    auto* rasterRow = new QHBoxLayout(m_rasterGroup);
    rasterRow->setContentsMargins(0, 0, 0, 0);
    rasterRow->setSpacing(10);
    rasterRow->addWidget(
        worded(m_texts, plainLabel(QString(), systemFont(12), Theme::textSecondary(), m_rasterGroup), QStringLiteral("Raster")));
    std::vector<TabStrip<Raster>::Item> items;
    for (Raster raster : alleRaster)
        items.push_back({raster, rasterLabel(raster), std::nullopt});
    auto* strip = new TabStrip<Raster>(std::move(items),
                                       Binding<Raster>{[this] { return m_entwurf.raster; },
                                                       [this](const Raster& r) {
                                                           m_entwurf.raster = r;
                                                           // Goes through the member, because the local strip
                                                           // is still being made where this callback is
                                                           // written.
                                                           m_rasterStrip->refresh();
                                                       }},
                                       true, m_rasterGroup);
    m_rasterStrip = strip;
    followLanguage(m_texts, strip, [this, strip] {
        for (int i = 0; i < strip->count(); ++i)
            strip->tab(i)->setTitle(m_texts.text(strip->items().at(std::size_t(i)).title));
    });
    rasterRow->addWidget(strip);
    header->addWidget(m_rasterGroup);
    m_guidesBox = worded(m_texts, new QCheckBox(this), QStringLiteral("Hilfslinien"));
    // Set before the signal is connected: the handler repaints the canvas, which does not exist
    // yet at this point.
    m_guidesBox->setChecked(m_entwurf.zeigeHilfslinien);
    connect(m_guidesBox, &QCheckBox::toggled, this, [this](bool on) {
        m_entwurf.zeigeHilfslinien = on;
        m_canvas->update();
    });
    header->addWidget(m_guidesBox);
    left->addWidget(headerWidget);

    // The canvas holds no layout of its own here but asks for boxes, selection, grid and guides
    // through these callbacks. Its changes to the boxes go through setBoxes(), so the editors
    // follow; the last callback is the one that leads to the switcher.
    m_canvas = new BuilderCanvas(
        Binding<std::vector<SuperSourceBox>>{[this] { return m_entwurf.boxes; },
                                             [this](const std::vector<SuperSourceBox>& b) { setBoxes(b); }},
        Binding<std::int64_t>{[this] { return m_entwurf.gewaehlt; }, [this](const std::int64_t& i) { setGewaehlt(i); }},
        [this] { return m_entwurf.raster; }, [this] { return m_entwurf.zeigeHilfslinien; },
        [this] { liveUebertragen(); }, this);
    left->addWidget(m_canvas);

    m_footer = new QWidget(this);
    auto* footer = new FlowRow(10, 6, m_footer);
    m_apply = worded(m_texts, new KitButton(QString(), PrimaryButtonStyle{Theme::accent(), false}, this),
                     QStringLiteral("Jetzt anwenden"));
    connect(m_apply, &KitButton::clicked, this, &SuperSourceBuilderView::anwenden);
    footer->addWidget(m_apply);
    auto* exportButton = worded(m_texts, new KitButton(QString(), SecondaryButtonStyle{}, this),
                                QStringLiteral("Als Macro-XML sichern …"));
    connect(exportButton, &KitButton::clicked, this, &SuperSourceBuilderView::exportieren);
    footer->addWidget(exportButton);
    auto* reset = worded(m_texts, new KitButton(QString(), SecondaryButtonStyle{}, this), QStringLiteral("Zurücksetzen"));
    connect(reset, &KitButton::clicked, this, &SuperSourceBuilderView::zuruecksetzen);
    footer->addWidget(reset);
    left->addWidget(m_footer);
    // Below the buttons, in room it keeps: a note that comes or goes moves neither them nor
    // the canvas.
    m_hinweisLabel = new MessageLine(1, systemFont(12), Theme::success(), this);
    left->addWidget(m_hinweisLabel);
    left->addStretch(1);
    row->addLayout(left, 1);

    auto* boxColumn = new QWidget;
    auto* editors = new QVBoxLayout(boxColumn);
    editors->setContentsMargins(0, 0, 8, 0);
    editors->setSpacing(8);
    for (std::size_t i = 0; i < m_entwurf.boxes.size(); ++i) {
        const std::int64_t index = m_entwurf.boxes[i].index;
        // The editor reaches its box by position and selects it by the box's own index. The two
        // are kept apart because setGewaehlt() compares indexes.
        auto* editor = new BoxEditor(
            Binding<SuperSourceBox>{[this, i] { return m_entwurf.boxes[i]; },
                                    [this, i](const SuperSourceBox& box) {
                                        // Writes the single box into the draft and repaints the
                                        // canvas. Unlike setBoxes() this does not refresh the
                                        // editors, and sending is left to the separate callback.
                                        m_entwurf.boxes[i] = box;
                                        m_canvas->update();
                                    }},
            m_texts, [this, index] { setGewaehlt(index); }, [this] { liveUebertragen(); }, boxColumn);
        editors->addWidget(editor);
        m_editors.push_back(editor);
    }
    m_masken = new MaskenEditor(m_session, m_texts, boxColumn);
    editors->addWidget(m_masken);
    editors->addStretch(1);
    auto* scroll = new EditorColumnScroll(this);
    scroll->setWidget(boxColumn);
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // The bar is always there and its width is added to the fixed one below. The editors thus keep
    // their 260 whatever their height, for example 275 in all with a bar of 15.
    scroll->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    seeThrough(*scroll);
    scroll->setFixedWidth(260 + scroll->verticalScrollBar()->sizeHint().width());
    row->addWidget(scroll);

    connect(&m_session, &ATEMSession::changed, this, &SuperSourceBuilderView::sessionChanged);
    // Called once by hand, after all editors exist, to give them their inputs and selection and to
    // set the controls before the session first reports a change.
    sessionChanged();
    followLanguage(m_texts, this, [this] { showHinweis(); });
}

SuperSourceBuilderView::~SuperSourceBuilderView() = default;

// Sending needs a connection and at least one SuperSource on the switcher.
bool SuperSourceBuilderView::kannLive() const
{
    return m_session.state().isConnected() && !m_session.superSources().empty();
}

void SuperSourceBuilderView::sessionChanged()
{
    const bool possible = kannLive();
    // Disabling the box does not uncheck it, so live mode outlasts a lost connection. The layout
    // is not sent from here when the connection returns; the next edit does that.
    m_liveBox->setEnabled(possible);
    m_apply->setEnabled(possible);
    for (std::size_t i = 0; i < m_editors.size(); ++i)
        m_editors[i]->refresh(m_entwurf.boxes[i].index == m_entwurf.gewaehlt, m_session.inputs());
}

// Replaces the whole layout, for the canvas and the reset, and brings editors and canvas up to
// date. The list needs at least as many boxes as there are editors, since each editor looks up its
// own position. The selection stays.
void SuperSourceBuilderView::setBoxes(std::vector<SuperSourceBox> boxes)
{
    m_entwurf.boxes = std::move(boxes);
    for (std::size_t i = 0; i < m_editors.size(); ++i)
        m_editors[i]->refresh(m_entwurf.boxes[i].index == m_entwurf.gewaehlt, m_session.inputs());
    m_canvas->update();
}

void SuperSourceBuilderView::setGewaehlt(std::int64_t index)
{
    m_entwurf.gewaehlt = index;
    // All editors are refreshed, not just the chosen one, so that the one selected before loses
    // its mark.
    for (std::size_t i = 0; i < m_editors.size(); ++i)
        m_editors[i]->refresh(m_entwurf.boxes[i].index == m_entwurf.gewaehlt, m_session.inputs());
    m_canvas->update();
}

std::optional<QString> SuperSourceBuilderView::hinweis() const
{
    if (!m_entwurf.hinweis)
        return std::nullopt;
    return m_texts.render(*m_entwurf.hinweis);
}

void SuperSourceBuilderView::showHinweis()
{
    // No note gives an empty text, which clears the line but not its room.
    m_hinweisLabel->setText(hinweis().value_or(QString()));
}

// The page scrolls the report into view, but never while the pointer rests on the buttons
// that would move away under it.
void SuperSourceBuilderView::revealHinweis()
{
    if (!m_footer->underMouse())
        scrollIntoView(*m_hinweisLabel);
}

// Called after every finished edit. It does nothing unless live mode is on and the switcher can
// take the layout, so callers need not check first.
void SuperSourceBuilderView::liveUebertragen()
{
    if (!m_entwurf.live || !kannLive())
        return;
    senden(m_entwurf.boxes, false);
}

void SuperSourceBuilderView::anwenden()
{
    senden(m_entwurf.boxes, true);
}

// Sends a copy of the boxes, so edits made during the wait do not alter what is on its way. A
// caller that wants no report leaves the present note untouched, which keeps live edits from
// changing it again and again.
QCoro::Task<void> SuperSourceBuilderView::senden(std::vector<SuperSourceBox> boxes, bool meldeErfolg)
{
    const auto alive = m_lifetime.token();
    try {
        const bool ok = co_await alive(m_session.applyBoxes(std::move(boxes), true));
        if (!meldeErfolg)
            co_return;
        // Only a layout the switcher took is reported; a refusal shows as the session's error.
        if (ok)
            m_entwurf.hinweis = Message(QStringLiteral("Layout liegt am Mischer."));
        else
            m_entwurf.hinweis.reset();
        showHinweis();
        if (ok)
            revealHinweis();
    } catch (const CancellationError&) {
    }
}

// Puts back the boxes alone; live mode, grid, guides and selection stay as they are. The boxes
// must be replaced before the last call, which sends the draft as it then stands.
void SuperSourceBuilderView::zuruecksetzen()
{
    setBoxes(startLayout());
    m_entwurf.hinweis.reset();
    showHinweis();
    liveUebertragen();
}

// Works without a connection, as it reads nothing but the draft. A cancelled dialog leaves file
// and note as they were.
void SuperSourceBuilderView::exportieren()
{
    const QString path = m_chooseSavePath(this, m_texts.text(QStringLiteral("Layout als ATEM-Macro sichern")),
                                          QStringLiteral("SuperSource-Layout.xml"));
    if (path.isEmpty())
        return;
    const QFileInfo info(path);
    // The macro is named after the file without its last suffix: "Show.v2.xml" gives "Show.v2".
    const QString text = SuperSourceMacroXML::text(m_entwurf.boxes, info.completeBaseName());
    // An earlier file is replaced only once every byte of the new one was written.
    if (const auto failure = writeFileAtomically(path, text.toUtf8())) {
        m_entwurf.hinweis.reset();
        m_session.setErrorMessage(Message(QStringLiteral("Konnte nicht sichern: %@"), {*failure}));
    } else {
        m_entwurf.hinweis = Message(QStringLiteral("Gesichert: %@"), {info.fileName()});
    }
    showHinweis();
    // After a failure there is no note, and so nothing to scroll to.
    if (m_entwurf.hinweis)
        revealHinweis();
}

} // namespace velvorn
