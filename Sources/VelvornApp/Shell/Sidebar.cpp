/*
 * Builds the window's left column once, top to bottom, then keeps its words, lights and vertical
 * paddings current. A row's click goes out as sectionPressed and selects nothing here; the
 * selected look comes back in through setSelection. The lights are read anew from the
 * DeviceGroupStatus when it reports a change. On a resize or a change of language, fitPaddings
 * measures the stack and gives header, rows and headings one shared density.
 */
#include "Shell/Sidebar.h"

#include "Shell/SidebarGroupHeading.h"
#include "Shell/SidebarRow.h"
#include "Sprache/Localization.h"
#include "Text/FormatString.h"
#include "UI/KitButton.h"
#include "UI/LanguageFollow.h"
#include "UI/PlainLabel.h"
#include "UI/StatusPresentation.h"
#include "UI/SystemFont.h"
#include "UI/Theme.h"
#include "Aktualisierung/UpdateService.h"

#include <QCoreApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QResizeEvent>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>

namespace velvorn {

namespace {

constexpr int headerTop = 16;
constexpr int headerBottom = 8;

QMargins headerPadding(qreal density)
{
    return {14, int(headerTop * density), 14, int(headerBottom * density)};
}

} // namespace

Sidebar::Sidebar(const Localization& localization, const DeviceGroupStatus* groups, UpdateService* updates,
                 QWidget* parent)
    : QWidget(parent)
    , m_localization(localization)
    , m_groups(groups)
    , m_stack(new QVBoxLayout(this))
{
    setAutoFillBackground(true);
    QPalette background = palette();
    background.setColor(QPalette::Window, Theme::panel());
    setPalette(background);

    m_stack->setContentsMargins(0, 0, 0, 0);
    m_stack->setSpacing(2);

    // The product name is never translated.
    m_header = plainLabel(QStringLiteral("Velvorn"), systemFont(15, QFont::Bold), Theme::textPrimary(), this);
    m_header->setContentsMargins(headerPadding(1));
    m_stack->addWidget(m_header);

    // The order of these calls is the order on screen and, since the rows are created in it, the
    // order in which Tab visits them.
    addRow(AppSection::connection, false);
    addHeading(QStringLiteral("ATEM"), DeviceGroup::atem);
    for (const AppSection section : {AppSection::inputs, AppSection::macros, AppSection::multiview,
                                     AppSection::supersource, AppSection::tally, AppSection::streamingRecording})
        addRow(section, true);
    addHeading(QStringLiteral("Videohub"), DeviceGroup::videohub);
    addRow(AppSection::videohub, true);
    addHeading(QStringLiteral("HyperDeck"), DeviceGroup::hyperDeck);
    addRow(AppSection::hyperdeck, true);
    addHeading(QStringLiteral("Smart Control"), DeviceGroup::panel);
    addRow(AppSection::panel, true);
    addHeading(QStringLiteral("Streaming Bridge"), std::nullopt);
    addRow(AppSection::streamingBridge, true);
    addHeading(QStringLiteral("Allgemein"), std::nullopt);
    addRow(AppSection::report, true);
    addRow(AppSection::project, true);
    m_stack->addStretch(1);

    auto* foot = new QVBoxLayout;
    foot->setContentsMargins(18, 0, 18, 18);
    foot->setSpacing(6);
    const QString fassung = QCoreApplication::applicationVersion();
    m_version = plainLabel(QString(), systemFont(11), Theme::textSecondary(), this);
    followLanguage(localization, m_version, [this, fassung] {
        m_version->setText(formatted(m_localization.text(QStringLiteral("Fassung %@")), {fassung}));
    });
    foot->addWidget(m_version);
    m_updateButton = worded(localization, new KitButton(QString(), SecondaryButtonStyle {}, this),
                            QStringLiteral("Auf Aktualisierungen prüfen"));
    QSizePolicy stretched(QSizePolicy::Expanding, QSizePolicy::Preferred);
    stretched.setHeightForWidth(true);
    m_updateButton->setSizePolicy(stretched);
    foot->addWidget(m_updateButton);
    m_stack->addLayout(foot);
    // Words of another length change the rows' heights as a resize does: once they are laid
    // out, the paddings follow what is shown now, not what was shown before.
    connect(&localization, &Localization::changed, this, [this] {
        QTimer::singleShot(0, this, &Sidebar::fitPaddings);
    });

    followKannPruefen(updates, m_updateButton, [button = m_updateButton](bool kannPruefen) {
        button->setEnabled(kannPruefen);
    });
    if (updates)
        connect(m_updateButton, &QAbstractButton::clicked, updates, &UpdateService::jetztPruefen);

    if (m_groups)
        connect(m_groups, &DeviceGroupStatus::changed, this, &Sidebar::refreshLights);
    refreshLights();
}

void Sidebar::addRow(AppSection section, bool inGroup)
{
    auto* row = new SidebarRow(section, m_localization.text(rawValue(section)), this);
    followLanguage(m_localization, row, [this, row, section] { row->setTitle(m_localization.text(rawValue(section))); });
    connect(row, &QAbstractButton::clicked, this, [this, row, section] {
        emit sectionPressed(section);
        // Only now, with the old page gone, so that leaving it sends nothing of a half-typed
        // field; Tab then goes on from the clicked row.
        row->setFocus(Qt::MouseFocusReason);
    });
    auto* frame = new QHBoxLayout;
    frame->setContentsMargins(inGroup ? 18 : 8, 0, 8, 0);
    frame->addWidget(row);
    m_stack->addLayout(frame);
    m_rows[section] = row;
}

// `germanTitle` is the lookup key too, so the closure keeps it and looks it up again for a new
// language. Without `group` the heading enters m_headings alone: it counts towards the paddings,
// but refreshLights gives it no state and its light stays hidden.
void Sidebar::addHeading(const QString& germanTitle, std::optional<DeviceGroup> group)
{
    auto* heading = new SidebarGroupHeading(m_localization.text(germanTitle), this);
    followLanguage(m_localization, heading,
                   [this, heading, germanTitle] { heading->setTitle(m_localization.text(germanTitle)); });
    m_stack->addWidget(heading);
    m_headings.push_back(heading);
    if (group)
        m_lightHeadings[*group] = heading;
}

// A section that has no row leaves every row unselected.
void Sidebar::setSelection(AppSection section)
{
    for (const auto& [rowSection, row] : m_rows)
        row->setSelected(rowSection == section);
}

void Sidebar::refreshLights()
{
    for (const auto& [group, heading] : m_lightHeadings) {
        if (!m_groups) {
            heading->setState(std::nullopt);
            continue;
        }
        const DeviceGroupStatus::Entries entries = m_groups->entries(group);
        heading->setState(gruppenAmpel(entries.zustaende, entries.simulatoren));
    }
}

// Uses the same rounding helpers as setDensity, so the sum matches the margins pixel for pixel.
// With the 13 rows and 6 headings built above, density 1 gives 24 + 13 * 14 + 6 * 16 = 302 and
// density 0 gives 0.
int Sidebar::paddingsAt(qreal density) const
{
    const QMargins header = headerPadding(density);
    return header.top() + header.bottom() + int(m_rows.size()) * 2 * SidebarRow::verticalPadding(density)
           + int(m_headings.size()) * SidebarGroupHeading::topPadding(density);
}

QSize Sidebar::minimumSizeHint() const
{
    QSize size = QWidget::minimumSizeHint();
    // The layout's minimum contains the paddings at the present density; taking out what could
    // still be squeezed keeps the hint from changing with it.
    size.rheight() -= paddingsAt(m_density) - paddingsAt(0);
    return size;
}

void Sidebar::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    fitPaddings();
}

void Sidebar::fitPaddings()
{
    const int now = m_stack->hasHeightForWidth() ? m_stack->heightForWidth(width()) : m_stack->sizeHint().height();
    // The height needed with full paddings, worked out from the one measured now. It does not
    // depend on the present density, so repeated calls settle on the same value.
    const int full = now - paddingsAt(m_density) + paddingsAt(1);
    qreal density = 1;
    if (full > height()) {
        const int squeezable = paddingsAt(1) - paddingsAt(0);
        // The missing pixels as a share of the squeezable ones: 151 too many out of 302 give
        // density 0.5, where rounding down leaves 138 of padding and frees 164. The clamp holds it
        // at 0 when even that is not enough.
        density = squeezable > 0 ? std::clamp(1 - qreal(full - height()) / squeezable, 0.0, 1.0) : 0.0;
    }
    // qFuzzyCompare does not work against 0, which the density may be, hence the 1 added on both
    // sides. An unchanged density causes no new layout.
    if (!qFuzzyCompare(density + 1, m_density + 1))
        setDensity(density);
}

// m_density must change together with all these margins: fitPaddings subtracts
// paddingsAt(m_density) from a height measured with them.
void Sidebar::setDensity(qreal density)
{
    m_density = density;
    m_header->setContentsMargins(headerPadding(density));
    for (const auto& [section, row] : m_rows)
        row->setDensity(density);
    for (SidebarGroupHeading* heading : m_headings)
        heading->setDensity(density);
}

} // namespace velvorn
