/*
 * Arranges titled control groups by its own arithmetic instead of a QLayout and hands what the
 * user does to the session. Clicks are judged against m_layout, the layout last given to
 * showLayout(), which also carries the switcher's answer back into the same widgets. The sections
 * are fixed at construction, so fits() has to be asked before a layout with other capabilities is
 * shown. Size hints, placement and divider lines take their positions from arrange(), which keeps
 * them in agreement.
 */
#include "ATEM/Multiview/MultiviewGlobalControls.h"

#include "ATEM/ATEMSession.h"
#include "ATEM/Multiview/BorderColorWell.h"
#include "ATEM/Multiview/LayoutQuadrantPicker.h"
#include "ATEM/Multiview/MultiviewCommands.h"
#include "ATEM/Pages/PageParts.h"
#include "UI/LanguageFollow.h"
#include "Sprache/Localization.h"
#include "UI/FlowRow.h"
#include "UI/KitButton.h"
#include "UI/PlainLabel.h"
#include "UI/SystemFont.h"
#include "UI/Theme.h"

#include <QCheckBox>
#include <QEvent>
#include <QHBoxLayout>
#include <QPainter>
#include <QSignalBlocker>
#include <QVBoxLayout>

namespace velvorn {

namespace {

constexpr int pickerSide = 20;
// A 1-point line with 12 points on either side, 40 points high.
constexpr int dividerSpan = 25;
constexpr int dividerHeight = 40;
constexpr int lineSpacing = 10;

struct OverlaySection {
    MultiviewOverlay overlay;
    const char16_t* title;
};

// The order here is the order on screen, between the layout picker and the borders.
constexpr OverlaySection overlaySections[] = {
    {MultiviewOverlay::audioMeter, u"Audiopegelmeter"},
    {MultiviewOverlay::label, u"Quellennamen"},
    {MultiviewOverlay::safeArea, u"Bildrandmarkierungen"},
};

} // namespace

MultiviewGlobalControls::MultiviewGlobalControls(ATEMSession& session, const MultiviewLayout& layout,
                                                 const Localization& texts, QWidget* parent)
    : QWidget(parent)
    , m_session(&session)
    , m_texts(texts)
    , m_layout(layout)
{
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    // Made without a parent; the group layout in addSection() takes it over. The captured pointer
    // turns null with the session, and a pick then does nothing.
    m_picker = new LayoutQuadrantPicker(layout, pickerSide, [session = m_session](MultiviewLayoutStyle style) {
        if (session)
            session->setMultiviewStyle(style);
    });
    addSection(QStringLiteral("Ansichtsauswahl"), m_picker);

    for (const OverlaySection& section : overlaySections) {
        const MultiviewOverlay overlay = section.overlay;
        // The task returned by the command is dropped: a QCoro task starts at once and runs on
        // without its handle. The command itself tests the session for null.
        KitButton* button = allOnOffButton(
            [overlay](const MultiviewLayout& shown) { return overlayAllOn(shown, overlay); },
            [session = m_session, overlay](bool newState) { setOverlayOnAllWindows(session, overlay, newState); });
        // The enum value is the array index, so each overlay's value has to be below 3, the size
        // of the array.
        m_overlayButtons[int(overlay)] = button;
        addSection(QString::fromUtf16(section.title), button);
    }

    addSection(QStringLiteral("Ränder"), bordersContent());
    if (layout.supportsProgramPreviewSwap)
        addSection(QStringLiteral("Programm/Vorschau"), swapContent());
    connect(&texts, &Localization::changed, this, &MultiviewGlobalControls::retranslate);
    // Comes last because it writes to the widgets built above. It also gives the all-on/off
    // buttons their first titles.
    showLayout(layout);
}

bool MultiviewGlobalControls::fits(const MultiviewLayout& layout) const
{
    // These two capabilities decide which widgets were built: grid or menu button, and the swap
    // section. Other differences are shown in place.
    return layout.supportsQuadrantStyle == m_layout.supportsQuadrantStyle
        && layout.supportsProgramPreviewSwap == m_layout.supportsProgramPreviewSwap;
}

void MultiviewGlobalControls::showLayout(const MultiviewLayout& layout)
{
    // Stored first, since retranslate() below and the click handlers read m_layout.
    m_layout = layout;
    m_picker->showStyle(layout);
    for (const OverlaySection& section : overlaySections)
        overlayButton(section.overlay)->setEnabled(overlayAllEnabled(layout, section.overlay));
    m_borderButton->setEnabled(layout.canChangeOverlayProperties);
    m_colorWell->setColor(shownBorderColor(layout.borderColor));
    m_colorWell->setEnabled(layout.canChangeOverlayProperties);
    if (m_swapBox) {
        // Showing a reported value is not a user's change, so no toggled signal goes out.
        const QSignalBlocker blocker(m_swapBox);
        m_swapBox->setChecked(layout.programPreviewSwapped);
    }
    retranslate();
}

void MultiviewGlobalControls::retranslate()
{
    // A title depends on both the language and m_layout, so this runs after a change of either.
    for (const auto& [button, isAllOn] : m_allOnOff)
        button->setTitle(m_texts.text(allOnOffTitle(isAllOn(m_layout))));
}

bool MultiviewGlobalControls::event(QEvent* event)
{
    // A section whose size changed (new words, say) asks for room: the sections stand anew.
    if (event->type() == QEvent::LayoutRequest) {
        // Without a layout of its own, this widget has to move its sections itself. The parent is
        // told of the new size, the sections are placed even if no resize follows, and the repaint
        // moves the divider lines along.
        updateGeometry();
        placeSections();
        update();
    }
    return QWidget::event(event);
}

KitButton* MultiviewGlobalControls::overlayButton(MultiviewOverlay overlay) const
{
    return m_overlayButtons[int(overlay)];
}

void MultiviewGlobalControls::addSection(const QString& title, QWidget* content)
{
    auto* group = new QWidget(this);
    auto* column = new QVBoxLayout(group);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(6);
    column->addWidget(PageParts::wordsLabel(m_texts, title, systemFont(11), Theme::textSecondary(), group));
    column->addWidget(content, 0, Qt::AlignLeft);
    // The order of calls is the order on screen, and arrange() returns its spots by the same
    // index.
    m_sections.push_back(group);
}

std::vector<MultiviewGlobalControls::Spot> MultiviewGlobalControls::arrange(int width) const
{
    std::vector<QSize> sizes;
    for (const QWidget* section : m_sections)
        sizes.push_back(section->sizeHint());
    std::vector<Spot> spots(m_sections.size());
    int top = 0;
    for (const FlowRow::Zeile& line : FlowRow::aufteilen(sizes, width, dividerSpan)) {
        // Take a line with hoehe 50 that holds sections of 100 by 36 and 80 by 50. The first
        // stands at left 0, 7 below the line's top, and is not divided; the second stands at left
        // 125, at the top, and is divided. The next line starts 60 further down. A lower line
        // still gets 40, the height of the divider.
        const int height = std::max(line.hoehe, dividerHeight);
        int left = 0;
        for (const int index : line.indizes) {
            const QSize size = sizes[std::size_t(index)];
            spots[std::size_t(index)] = {QRect(left, top + (height - size.height()) / 2, size.width(), size.height()),
                                         left > 0};
            left += size.width() + dividerSpan;
        }
        top += height + lineSpacing;
    }
    return spots;
}

int MultiviewGlobalControls::heightForWidth(int width) const
{
    int bottom = 0;
    // QRect::bottom() is the last row inside, hence the + 1. A single line of sections 30 high
    // ends at 5 + 30 = 35 and is raised to 40 below.
    for (const Spot& spot : arrange(width))
        bottom = std::max(bottom, spot.rect.bottom() + 1);
    return std::max(bottom, dividerHeight);
}

QSize MultiviewGlobalControls::sizeHint() const
{
    int right = 0;
    // The width is practically unlimited, so the hint is that of all sections side by side.
    for (const Spot& spot : arrange(QWIDGETSIZE_MAX))
        right = std::max(right, spot.rect.right() + 1);
    return {right, heightForWidth(QWIDGETSIZE_MAX)};
}

QSize MultiviewGlobalControls::minimumSizeHint() const
{
    // The widest section sets the least width at which none is cut off; the height is worked out
    // for that same width.
    int widest = 0;
    for (const QWidget* section : m_sections)
        widest = std::max(widest, section->sizeHint().width());
    return {widest, heightForWidth(widest)};
}

void MultiviewGlobalControls::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    placeSections();
}

void MultiviewGlobalControls::placeSections()
{
    const auto spots = arrange(width());
    for (std::size_t i = 0; i < m_sections.size(); ++i)
        m_sections[i]->setGeometry(spots[i].rect);
}

void MultiviewGlobalControls::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    const auto spots = arrange(width());
    for (std::size_t i = 0; i < spots.size(); ++i) {
        if (!spots[i].divided)
            continue;
        const QRect& rect = spots[i].rect;
        // For a section at left 125 the gap covers 100 to 124, and the line falls on 112, with 12
        // points free on either side.
        const int x = rect.left() - dividerSpan / 2 - 1;
        painter.fillRect(QRect(x, rect.center().y() - dividerHeight / 2, 1, dividerHeight), Theme::border());
    }
}

KitButton* MultiviewGlobalControls::allOnOffButton(std::function<bool(const MultiviewLayout&)> isAllOn,
                                                   std::function<void(bool)> action)
{
    auto* button = new KitButton(QString(), SecondaryButtonStyle{}, this);
    // It offers the opposite of what it shows when pressed.
    connect(button, &QAbstractButton::clicked, this,
            [this, isAllOn, action = std::move(action)] { action(!isAllOn(m_layout)); });
    // Has to follow the connect: the click handler copies isAllOn, which is moved away here. Being
    // in this list is also what gets the button its title, as it is made with an empty one.
    m_allOnOff.emplace_back(button, std::move(isAllOn));
    return button;
}

QWidget* MultiviewGlobalControls::bordersContent()
{
    auto* content = new QWidget(this);
    auto* row = new QHBoxLayout(content);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(6);
    m_borderButton = allOnOffButton([](const MultiviewLayout& shown) { return bordersAllOn(shown); },
                                    [session = m_session](bool newState) {
                                        if (session)
                                            session->setMultiviewBorderVisibleForAllWindows(newState);
                                    });
    // The layout is read when a colour is picked, so chosenBorderColor() gets the border colour
    // shown last, not the one from construction.
    m_colorWell = new BorderColorWell(shownBorderColor(m_layout.borderColor),
                                      [this](const QColor& chosen) {
                                          if (m_session)
                                              m_session->setMultiviewBorderColor(
                                                  chosenBorderColor(chosen, m_layout.borderColor));
                                      },
                                      content);
    row->addWidget(m_borderButton, 0, Qt::AlignVCenter);
    row->addWidget(m_colorWell, 0, Qt::AlignVCenter);
    return content;
}

QWidget* MultiviewGlobalControls::swapContent()
{
    m_swapBox = new QCheckBox(this);
    followLanguage(m_texts, m_swapBox,
                         [box = m_swapBox, &texts = m_texts] { box->setText(texts.text(QStringLiteral("Tauschen"))); });
    m_swapBox->setFont(systemFont(12));
    setTextColor(m_swapBox, Theme::textPrimary());
    connect(m_swapBox, &QCheckBox::clicked, this, [this](bool wanted) {
        // The box follows the switcher: it keeps the last read value until the change is reported.
        const QSignalBlocker blocker(m_swapBox);
        // Qt has already toggled the box when clicked arrives. If the layout is not swapped, a
        // click brings `wanted` as true, the box goes back to unchecked, and the session is asked
        // for true.
        m_swapBox->setChecked(m_layout.programPreviewSwapped);
        if (m_session)
            m_session->setMultiviewProgramPreviewSwapped(wanted);
    });
    return m_swapBox;
}

} // namespace velvorn
