#include "ATEM/Multiview/MultiviewGlobalControls.h"

#include "ATEM/ATEMSession.h"
#include "ATEM/Multiview/BorderColorWell.h"
#include "ATEM/Multiview/LayoutQuadrantPicker.h"
#include "ATEM/Multiview/MultiviewCommands.h"
#include "Sprache/Localization.h"
#include "UI/KitButton.h"
#include "UI/PlainLabel.h"
#include "UI/SystemFont.h"
#include "UI/Theme.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QSignalBlocker>
#include <QVBoxLayout>

namespace velvorn {

namespace {

constexpr int pickerSide = 20;

struct OverlaySection {
    MultiviewOverlay overlay;
    const char16_t* title;
};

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
{
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);

    m_picker = new LayoutQuadrantPicker(layout, pickerSide, [session = m_session](MultiviewLayoutStyle style) {
        if (session)
            session->setMultiviewStyle(style);
    });
    row->addWidget(controlGroup(QStringLiteral("Ansichtsauswahl"), m_picker), 0, Qt::AlignVCenter);

    for (const OverlaySection& section : overlaySections) {
        const MultiviewOverlay overlay = section.overlay;
        KitButton* button = allOnOffButton(overlayAllOn(layout, overlay), overlayAllEnabled(layout, overlay),
                                           [session = m_session, overlay](bool newState) {
                                               setOverlayOnAllWindows(session, overlay, newState);
                                           });
        m_overlayButtons[int(overlay)] = button;
        row->addWidget(divider());
        row->addWidget(controlGroup(QString::fromUtf16(section.title), button), 0, Qt::AlignVCenter);
    }

    row->addWidget(divider());
    row->addWidget(controlGroup(QStringLiteral("Ränder"), bordersContent(layout)), 0, Qt::AlignVCenter);
    if (layout.supportsProgramPreviewSwap) {
        row->addWidget(divider());
        row->addWidget(controlGroup(QStringLiteral("Programm/Vorschau"), swapContent(layout)), 0, Qt::AlignVCenter);
    }
    row->addStretch(1);
}

KitButton* MultiviewGlobalControls::overlayButton(MultiviewOverlay overlay) const
{
    return m_overlayButtons[int(overlay)];
}

QWidget* MultiviewGlobalControls::controlGroup(const QString& title, QWidget* content)
{
    auto* group = new QWidget(this);
    auto* column = new QVBoxLayout(group);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(6);
    column->addWidget(plainLabel(m_texts.text(title), systemFont(11), Theme::textSecondary(), group));
    column->addWidget(content, 0, Qt::AlignLeft);
    return group;
}

QWidget* MultiviewGlobalControls::divider()
{
    auto* holder = new QWidget(this);
    auto* layout = new QHBoxLayout(holder);
    layout->setContentsMargins(12, 0, 12, 0);
    auto* line = new QWidget(holder);
    line->setFixedSize(1, 40);
    line->setAutoFillBackground(true);
    QPalette palette = line->palette();
    palette.setColor(QPalette::Window, Theme::border());
    line->setPalette(palette);
    layout->addWidget(line);
    return holder;
}

KitButton* MultiviewGlobalControls::allOnOffButton(bool isAllOn, bool enabled, std::function<void(bool)> action)
{
    auto* button = new KitButton(m_texts.text(allOnOffTitle(isAllOn)), SecondaryButtonStyle{}, this);
    button->setEnabled(enabled);
    connect(button, &QAbstractButton::clicked, this, [action = std::move(action), isAllOn] { action(!isAllOn); });
    return button;
}

QWidget* MultiviewGlobalControls::bordersContent(const MultiviewLayout& layout)
{
    auto* content = new QWidget(this);
    auto* row = new QHBoxLayout(content);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(6);
    m_borderButton = allOnOffButton(bordersAllOn(layout), layout.canChangeOverlayProperties,
                                    [session = m_session](bool newState) {
                                        if (session)
                                            session->setMultiviewBorderVisibleForAllWindows(newState);
                                    });
    m_colorWell = new BorderColorWell(shownBorderColor(layout.borderColor),
                                      [session = m_session, stored = layout.borderColor](const QColor& chosen) {
                                          if (session)
                                              session->setMultiviewBorderColor(chosenBorderColor(chosen, stored));
                                      },
                                      content);
    m_colorWell->setEnabled(layout.canChangeOverlayProperties);
    row->addWidget(m_borderButton, 0, Qt::AlignVCenter);
    row->addWidget(m_colorWell, 0, Qt::AlignVCenter);
    return content;
}

QWidget* MultiviewGlobalControls::swapContent(const MultiviewLayout& layout)
{
    m_swapBox = new QCheckBox(m_texts.text(QStringLiteral("Tauschen")), this);
    m_swapBox->setFont(systemFont(12));
    setTextColor(m_swapBox, Theme::textPrimary());
    m_swapBox->setChecked(layout.programPreviewSwapped);
    const bool shown = layout.programPreviewSwapped;
    connect(m_swapBox, &QCheckBox::clicked, this, [this, shown](bool wanted) {
        // The box follows the switcher: it keeps the last read value until the change is reported.
        const QSignalBlocker blocker(m_swapBox);
        m_swapBox->setChecked(shown);
        if (m_session)
            m_session->setMultiviewProgramPreviewSwapped(wanted);
    });
    return m_swapBox;
}

} // namespace velvorn
