/*
 * Shows one multiview window and passes the user's choices on to the session. State comes in
 * through the constructor or showWindow, is kept in m_window and is spread over the widgets by
 * showState, which ends in retranslate for everything that is text. Clicks go the other way: they
 * read m_window and call the session without changing m_window, so the card moves on only with the
 * next showWindow. The session is held by a QPointer and checked before use here, since the card
 * or an open menu may still be there when it is gone.
 */
#include "ATEM/Multiview/MultiviewWindowCard.h"

#include "ATEM/ATEMSession.h"
#include "ATEM/Multiview/MultiviewChip.h"
#include "ATEM/Multiview/MultiviewCommands.h"
#include "ATEM/Multiview/MultiviewMenu.h"
#include "ATEM/Multiview/MultiviewWindowChoices.h"
#include "ATEM/Multiview/SourceMenuButton.h"
#include "Sprache/Localization.h"
#include "UI/PlainLabel.h"
#include "UI/SystemFont.h"
#include "UI/Theme.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace velvorn {

namespace {

constexpr int largeNameSize = 13;
constexpr int smallNameSize = 11;

} // namespace

MultiviewWindowCard::MultiviewWindowCard(ATEMSession& session, MultiviewWindow window, bool isLarge,
                                         const Localization& texts, QWidget* parent)
    : PanelBackground(false, parent)
    , m_session(&session)
    , m_texts(texts)
    , m_window(std::move(window))
    , m_isLarge(isLarge)
{
    // Keeps the size hints out of any layout's reckoning, so a long source name cannot widen the
    // card.
    setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Ignored);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(6, 6, 6, 6);
    column->setSpacing(4);
    column->addWidget(makeSourceLine());
    column->addStretch(1);
    column->addWidget(makeChipRow());
    // Both lines must exist by now, because showState uses their widgets without checking the
    // pointers.
    showState();
    // A language change renews only the texts; the switches and fonts do not depend on it.
    connect(&texts, &Localization::changed, this, &MultiviewWindowCard::retranslate);
}

void MultiviewWindowCard::showWindow(MultiviewWindow window, bool isLarge)
{
    // Replaced before showState runs, which reads everything from the members.
    m_window = std::move(window);
    m_isLarge = isLarge;
    showState();
}

SourceMenuButton* MultiviewWindowCard::sourceMenuButton() const
{
    // The button exists in either case; null tells the caller that the fixed label stands in its
    // place.
    return m_window.isProgramOrPreview ? nullptr : m_sourceButton;
}

QLabel* MultiviewWindowCard::fixedSourceLabel() const
{
    return m_window.isProgramOrPreview ? m_fixedSource : nullptr;
}

void MultiviewWindowCard::showState()
{
    // Chosen anew each time, because a card that is reused can move between a large and a small
    // cell.
    const int size = m_isLarge ? largeNameSize : smallNameSize;
    m_fixedSource->setFont(systemFont(size, QFont::Medium));
    m_sourceButton->setFont(systemFont(size));
    // The two conditions are exact opposites, so one of the two source widgets is always the one
    // meant to show.
    m_fixedSource->setVisible(m_window.isProgramOrPreview);
    m_sourceButton->setVisible(!m_window.isProgramOrPreview);

    m_labelChip->setOn(overlayIsOn(m_window, MultiviewOverlay::label));
    m_labelChip->setEnabled(windowSupports(m_window, MultiviewOverlay::label));
    m_audioMeterChip->setOn(overlayIsOn(m_window, MultiviewOverlay::audioMeter));
    m_audioMeterChip->setEnabled(windowSupports(m_window, MultiviewOverlay::audioMeter));
    // The chip lights up only when the window shows a marking and its type is not off; the
    // window's flag alone would not do.
    m_safeAreaButton->setOn(safeAreaLooksOn(m_window));
    m_safeAreaButton->setEnabled(m_window.supportsSafeArea);

    // An open list follows the switcher.
    if (m_sourceMenu && m_sourceMenu->isVisible())
        m_sourceMenu->setCurrent(m_window.assignedInputId);
    // The tick uses the shown type, so a window whose marking is switched off ticks the off entry,
    // whatever type it still stores.
    if (m_safeAreaMenu && m_safeAreaMenu->isVisible())
        m_safeAreaMenu->setCurrent(RouteList::Value(shownSafeArea(m_window)));
    // The source name and the safe-area text depend on the window as well as on the language, so
    // they are renewed here too.
    retranslate();
}

void MultiviewWindowCard::retranslate()
{
    // The name needs the session's inputs. Once the session is gone the last name stays, while the
    // other texts still follow the language.
    if (m_session) {
        const QString name = windowSourceName(m_session->inputs(), m_window.assignedInputId, m_texts);
        m_fixedSource->setText(name);
        m_sourceButton->setName(name);
    }
    m_fixedSource->setToolTip(m_texts.text(QStringLiteral("Programm- und Vorschaufenster sind vom Switcher fest belegt.")));
    m_labelChip->setToolTip(m_texts.text(QStringLiteral("Quellennamen einblenden")));
    m_audioMeterChip->setToolTip(m_texts.text(QStringLiteral("Audiopegelmeter einblenden")));
    m_safeAreaButton->setText(m_texts.text(displayName(shownSafeArea(m_window))));
    m_safeAreaButton->setToolTip(m_texts.text(QStringLiteral("Bildrandmarkierungen")));
}

QWidget* MultiviewWindowCard::makeSourceLine()
{
    auto* line = new QWidget(this);
    auto* layout = new QVBoxLayout(line);
    layout->setContentsMargins(0, 0, 0, 0);
    m_fixedSource = plainLabel(QString(), systemFont(smallNameSize, QFont::Medium), Theme::textSecondary(), line);
    m_fixedSource->setAlignment(Qt::AlignCenter);
    m_fixedSource->setContentsMargins(0, 3, 0, 3);
    m_fixedSource->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
    layout->addWidget(m_fixedSource);
    m_sourceButton = new SourceMenuButton(QString(), systemFont(smallNameSize), line);
    // The list is filled at the click, so it offers the inputs the session has at that moment.
    connect(m_sourceButton, &QAbstractButton::clicked, this, [this] { makeSourceMenu()->popUp(); });
    layout->addWidget(m_sourceButton);
    return line;
}

MultiviewChip* MultiviewWindowCard::makeOverlayChip(MultiviewChip::Look look, MultiviewOverlay overlay, QWidget* row)
{
    auto* chip = new MultiviewChip(std::move(look), false, row);
    // The window as the card shows it when the chip is pressed.
    connect(chip, &QAbstractButton::clicked, this, [this, overlay] {
        // m_window is read at the click, not when the chip is made, because showWindow may have
        // replaced it since. All three flags go along: pressing the label chip with the label off
        // and the meter on passes both as on, and the safe area as it was.
        setWindowOverlays(m_session, m_window.index, overlayFlags(m_window, overlay, !overlayIsOn(m_window, overlay)));
    });
    return chip;
}

QWidget* MultiviewWindowCard::makeChipRow()
{
    auto* row = new QWidget(this);
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(4);
    m_labelChip = makeOverlayChip({.symbol = {}, .symbolSize = 0, .text = QStringLiteral("Aa"),
                                   .font = systemFont(10, QFont::DemiBold), .fixedBox = true},
                                  MultiviewOverlay::label, row);
    layout->addWidget(m_labelChip);
    m_audioMeterChip = makeOverlayChip(
        {.symbol = QStringLiteral("waveform"), .symbolSize = 9, .text = {}, .font = {}, .fixedBox = true},
        MultiviewOverlay::audioMeter, row);
    layout->addWidget(m_audioMeterChip);

    // Not made by makeOverlayChip, because a click opens a list of types here instead of flipping
    // a flag.
    m_safeAreaButton = new MultiviewChip(
        {.symbol = QStringLiteral("viewfinder"), .symbolSize = 9, .text = {}, .font = systemFont(9), .fixedBox = false},
        false, row);
    connect(m_safeAreaButton, &QAbstractButton::clicked, this,
            [this] { makeSafeAreaMenu()->popUp(); });
    layout->addWidget(m_safeAreaButton);
    layout->addStretch(1);
    return row;
}

RouteList* MultiviewWindowCard::makeSourceMenu()
{
    // The list is emptied before the session is checked, so without a session it comes back with
    // no entries rather than with old ones.
    RouteList* menu = refilledMenu(m_sourceMenu, m_sourceButton, m_window.assignedInputId);
    if (!m_session)
        return menu;
    // Copied so that the entries stay tied to the window they were made for, even if the card is
    // given another one while the list is open.
    const std::int64_t windowIndex = m_window.index;
    for (const SwitcherInput& input : m_session->inputs()) {
        // The entry holds its own QPointer instead of the card's, and tests it when chosen, since
        // the session may have gone after the list was filled.
        menu->addEntry(sourceMenuTitle(input, m_texts), input.id, [session = m_session, windowIndex, inputId = input.id] {
            if (session)
                session->setMultiviewWindowSource(windowIndex, inputId);
        });
    }
    return menu;
}

RouteList* MultiviewWindowCard::makeSafeAreaMenu()
{
    // Taken from the shown state, so the ticked entry agrees with the text on the chip.
    const MultiviewSafeAreaType current = shownSafeArea(m_window);
    RouteList* menu = refilledMenu(m_safeAreaMenu, m_safeAreaButton, RouteList::Value(current));
    if (!m_session)
        return menu;
    const std::int64_t windowIndex = m_window.index;
    // The types come from the multiview as the session holds it now, not from the window.
    for (const MultiviewSafeAreaType type : safeAreaChoices(m_session->multiview())) {
        menu->addEntry(m_texts.text(displayName(type)), RouteList::Value(type), [session = m_session, windowIndex, type] {
            if (session)
                session->setMultiviewWindowSafeAreaType(windowIndex, type);
        });
    }
    return menu;
}

} // namespace velvorn
