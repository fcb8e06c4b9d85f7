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
    setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Ignored);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(6, 6, 6, 6);
    column->setSpacing(4);
    column->addWidget(makeSourceLine(texts));
    column->addStretch(1);
    column->addWidget(makeChipRow(texts));
    connect(&texts, &Localization::changed, this, &MultiviewWindowCard::retranslate);
    connect(&session, &ATEMSession::changed, this, &MultiviewWindowCard::followOpenMenus);
    retranslate();
}

void MultiviewWindowCard::followOpenMenus()
{
    const bool sourceOpen = m_sourceMenu && m_sourceMenu->isVisible();
    const bool safeAreaOpen = m_safeAreaMenu && m_safeAreaMenu->isVisible();
    if (!m_session || (!sourceOpen && !safeAreaOpen))
        return;
    const std::optional<MultiviewLayout> layout = m_session->multiview();
    if (!layout)
        return;
    for (const MultiviewWindow& window : layout->windows) {
        if (window.index != m_window.index)
            continue;
        if (sourceOpen)
            m_sourceMenu->setCurrent(window.assignedInputId);
        if (safeAreaOpen)
            m_safeAreaMenu->setCurrent(RouteList::Value(shownSafeArea(window)));
    }
}

void MultiviewWindowCard::retranslate()
{
    if (m_session) {
        const QString name = windowSourceName(m_session->inputs(), m_window.assignedInputId, m_texts);
        if (m_fixedSource)
            m_fixedSource->setText(name);
        if (m_sourceButton)
            m_sourceButton->setName(name);
    }
    if (m_fixedSource)
        m_fixedSource->setToolTip(m_texts.text(QStringLiteral("Programm- und Vorschaufenster sind vom Switcher fest belegt.")));
    m_labelChip->setToolTip(m_texts.text(QStringLiteral("Quellennamen einblenden")));
    m_audioMeterChip->setToolTip(m_texts.text(QStringLiteral("Audiopegelmeter einblenden")));
    m_safeAreaButton->setText(m_texts.text(displayName(shownSafeArea(m_window))));
    m_safeAreaButton->setToolTip(m_texts.text(QStringLiteral("Bildrandmarkierungen")));
}

QWidget* MultiviewWindowCard::makeSourceLine(const Localization& texts)
{
    const QString name = windowSourceName(m_session->inputs(), m_window.assignedInputId, texts);
    const int size = m_isLarge ? largeNameSize : smallNameSize;
    if (m_window.isProgramOrPreview) {
        m_fixedSource = plainLabel(name, systemFont(size, QFont::Medium), Theme::textSecondary(), this);
        m_fixedSource->setAlignment(Qt::AlignCenter);
        m_fixedSource->setContentsMargins(0, 3, 0, 3);
        m_fixedSource->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
        return m_fixedSource;
    }
    m_sourceButton = new SourceMenuButton(name, systemFont(size), this);
    connect(m_sourceButton, &QAbstractButton::clicked, this, [this] { makeSourceMenu()->popUp(); });
    return m_sourceButton;
}

QWidget* MultiviewWindowCard::makeChipRow(const Localization& texts)
{
    auto* row = new QWidget(this);
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(4);

    const auto addOverlayChip = [&](MultiviewChip::Look look, MultiviewOverlay overlay) {
        const bool on = overlayIsOn(m_window, overlay);
        auto* chip = new MultiviewChip(std::move(look), on, row);
        chip->setEnabled(windowSupports(m_window, overlay));
        const OverlayFlags flags = overlayFlags(m_window, overlay, !on);
        connect(chip, &QAbstractButton::clicked, this, [this, flags] { setWindowOverlays(m_session, m_window.index, flags); });
        layout->addWidget(chip);
        return chip;
    };
    m_labelChip = addOverlayChip({.symbol = {}, .symbolSize = 0, .text = QStringLiteral("Aa"), .font = systemFont(10, QFont::DemiBold), .fixedBox = true},
                                 MultiviewOverlay::label);
    m_audioMeterChip = addOverlayChip({.symbol = QStringLiteral("waveform"), .symbolSize = 9, .text = {}, .font = {}, .fixedBox = true},
                                      MultiviewOverlay::audioMeter);

    m_safeAreaButton = new MultiviewChip({.symbol = QStringLiteral("viewfinder"),
                                          .symbolSize = 9,
                                          .text = texts.text(displayName(shownSafeArea(m_window))),
                                          .font = systemFont(9),
                                          .fixedBox = false},
                                         safeAreaLooksOn(m_window), row);
    m_safeAreaButton->setEnabled(m_window.supportsSafeArea);
    connect(m_safeAreaButton, &QAbstractButton::clicked, this,
            [this] { makeSafeAreaMenu()->popUp(); });
    layout->addWidget(m_safeAreaButton);
    layout->addStretch(1);
    return row;
}

RouteList* MultiviewWindowCard::makeSourceMenu()
{
    RouteList* menu = refilledMenu(m_sourceMenu, m_sourceButton ? static_cast<QWidget*>(m_sourceButton) : this,
                                   m_window.assignedInputId);
    if (!m_session)
        return menu;
    const std::int64_t windowIndex = m_window.index;
    for (const SwitcherInput& input : m_session->inputs()) {
        menu->addEntry(sourceMenuTitle(input, m_texts), input.id, [session = m_session, windowIndex, inputId = input.id] {
            if (session)
                session->setMultiviewWindowSource(windowIndex, inputId);
        });
    }
    return menu;
}

RouteList* MultiviewWindowCard::makeSafeAreaMenu()
{
    const MultiviewSafeAreaType current = shownSafeArea(m_window);
    RouteList* menu = refilledMenu(m_safeAreaMenu, m_safeAreaButton, RouteList::Value(current));
    if (!m_session)
        return menu;
    const std::int64_t windowIndex = m_window.index;
    for (const MultiviewSafeAreaType type : safeAreaChoices(m_session->multiview())) {
        menu->addEntry(m_texts.text(displayName(type)), RouteList::Value(type), [session = m_session, windowIndex, type] {
            if (session)
                session->setMultiviewWindowSafeAreaType(windowIndex, type);
        });
    }
    return menu;
}

} // namespace velvorn
