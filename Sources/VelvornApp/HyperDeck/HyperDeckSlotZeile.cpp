/*
 * Builds and updates the row for one slot of a recorder. The row keeps its own copy of the slot,
 * replaced through setSlot, and asks the session which slot the transport is on. refresh sets
 * texts, colours and visibility, while rebuildInfo recreates the small captioned values. Both also
 * run from the language callback, as their words are translated. The buttons send their commands
 * to the session and change nothing in the row themselves.
 */
#include "HyperDeck/HyperDeckSlotZeile.h"

#include "Desktop/PlatformWording.h"
#include "HyperDeck/HyperDeckPresentation.h"
#include "HyperDeck/HyperDeckSession.h"
#include "HyperDeck/HyperDeckUsageBar.h"
#include "HyperDeck/HyperDeckViewParts.h"
#include "Sprache/Localization.h"
#include "Text/FormatString.h"
#include "UI/KitButton.h"
#include "UI/PanelBackground.h"
#include "UI/PlainLabel.h"
#include "UI/Theme.h"
#include "UI/LanguageFollow.h"

#include <QBoxLayout>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>

namespace velvorn {

using namespace HyperDeckViewParts;

namespace {

// Used for the name field and again for its placeholder, so both go by the same width.
constexpr int nameWidth = 200;

// A caption over its value, as the information row shows them.
QWidget* beschriftung(const QString& caption, const QString& value, QWidget* parent)
{
    auto* box = new QWidget(parent);
    auto* column = new QVBoxLayout(box);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(1);
    column->addWidget(text(caption, 10, Theme::textSecondary(), box));
    column->addWidget(text(value, 11, Theme::textPrimary(), box));
    return box;
}

} // namespace

// The labels and buttons are created without words; the language callback at the end supplies them
// and fills the row. The slot is copied, while the localization is held by reference and must
// outlive the row.
HyperDeckSlotZeile::HyperDeckSlotZeile(HyperDeckSession& session, const HyperDeckSlot& slot,
                                       const Localization& localization, QWidget* parent)
    : QWidget(parent)
    , m_session(&session)
    , m_localization(localization)
    , m_slot(slot)
{
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    const auto [panel, column] = panelColumn(true, 12, 10, this);
    outer->addWidget(panel);
    auto* head = row(10);
    m_titel = text({}, 12, Theme::textPrimary(), panel, QFont::DemiBold);
    m_titel->setMinimumWidth(90);
    m_zustand = text({}, 12, Theme::textSecondary(), panel);
    m_auswaehlen = new KitButton(QString(), SecondaryButtonStyle {}, panel);
    head->addWidget(m_titel);
    head->addWidget(m_zustand);
    head->addStretch(1);
    head->addWidget(m_auswaehlen);
    column->addLayout(head);

    m_usage = new HyperDeckUsageBar(panel);
    column->addWidget(m_usage);

    m_info = new QWidget(panel);
    m_infoLayout = new QHBoxLayout(m_info);
    m_infoLayout->setContentsMargins(0, 0, 0, 0);
    m_infoLayout->setSpacing(14);
    column->addWidget(m_info);

    m_format = new QWidget(panel);
    auto* format = new QHBoxLayout(m_format);
    format->setContentsMargins(0, 0, 0, 0);
    format->setSpacing(8);
    m_dateisystem = new QComboBox(m_format);
    // 200 wide, or as wide as the longest entry needs.
    m_dateisystem->setMinimumWidth(200);
    m_dateisystem->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    // The menu in the look of the text fields beside it.
    m_dateisystem->setStyleSheet(
        QStringLiteral("QComboBox { background: %1; color: %2; border: 1px solid %3; border-radius: %4px;"
                       " padding: 5px 8px; }"
                       " QComboBox QAbstractItemView { background: %5; color: %2; selection-background-color: %6;"
                       " selection-color: black; }")
            .arg(Theme::background().name(), Theme::textPrimary().name(), Theme::border().name())
            .arg(int(Theme::cornerRadius))
            .arg(Theme::panelRaised().name(), Theme::accent().name()));
    // Each entry carries its file system as an int in the item data. The visible text is set later
    // and may change with the language, so the choice is read from the data, never from the text.
    for (const HyperDeckFileSystem fileSystem : HyperDeckFileSystems::allCases())
        m_dateisystem->addItem(QString(), int(fileSystem));
    m_name = field(nameWidth, [](const QString&) {}, m_format);
    // The field starts with the disk's current name; what is typed is not checked here.
    m_name->setText(slot.volumeName);
    m_formatieren = new KitButton(QString(), SecondaryButtonStyle {}, m_format);
    format->addWidget(m_dateisystem);
    format->addWidget(m_name);
    format->addWidget(m_formatieren);
    format->addStretch(1);
    column->addWidget(m_format);

    // The returned task is dropped on purpose: a QCoro task starts at once and runs on without its
    // handle. The slot id is read when the button is pressed, so it follows setSlot.
    connect(m_auswaehlen, &KitButton::clicked, this, [this] {
        if (m_session)
            m_session->selectSlot(m_slot.id);
    });
    // Nothing is formatted yet: the recorder first hands out the token the dialog sends.
    connect(m_formatieren, &KitButton::clicked, this, [this] {
        if (!m_session)
            return;
        const auto fileSystem = HyperDeckFileSystem(m_dateisystem->currentData().toInt());
        // An empty name field stands for the disk's present name, taken from the row's current
        // slot and not from the one it was built with.
        m_session->prepareFormat(m_slot.id, fileSystem, HyperDeckSession::formatVolumeName(m_name->text(), m_slot));
    });
    // A change of the session can move the transport to another slot even when this slot's own
    // values stay the same, so the row listens to the session as well as to setSlot.
    connect(&session, &HyperDeckSession::changed, this, &HyperDeckSlotZeile::refresh);
    followLanguage(localization, this, [this] {
        const auto say = [this](const char* german) { return m_localization.text(QString::fromUtf8(german)); };
        m_auswaehlen->setTitle(say("Auswählen"));
        m_auswaehlen->setToolTip(say("Aufnahme und Wiedergabe gehen danach auf diesen Einschub."));
        m_dateisystem->setAccessibleName(say("Dateisystem"));
        // Only the texts are replaced. The entries and their data stay, and with them the current
        // choice.
        for (int index = 0; index < m_dateisystem->count(); ++index) {
            const auto fileSystem = HyperDeckFileSystem(m_dateisystem->itemData(index).toInt());
            m_dateisystem->setItemText(
                index, m_localization.text(PlatformWording::forThisDesktop(HyperDeckFileSystems::displayName(fileSystem))));
        }
        showPlaceholder(m_name, nameWidth, say("Name des Datenträgers"));
        m_formatieren->setTitle(say("Formatieren …"));
        // The information row holds only words and the disk's values, nothing of the user's.
        rebuildInfo();
        refresh();
    });
}

// An equal slot returns early, which spares deleting and recreating the information widgets. The
// name field and the file system menu are not touched, so a name being typed survives new
// snapshots.
void HyperDeckSlotZeile::setSlot(const HyperDeckSlot& slot)
{
    if (slot == m_slot)
        return;
    m_slot = slot;
    rebuildInfo();
    refresh();
}

void HyperDeckSlotZeile::refresh()
{
    // The pointer is null once the session is destroyed; the row then keeps what it last showed.
    if (!m_session)
        return;
    const std::optional<std::int64_t> inUse = m_session->snapshot().transport.slotId;
    // With no slot reported by the transport, the comparison with the empty optional is false. The
    // slot then counts as not in use, and a mounted disk still offers the button to choose it.
    const bool imGebrauch = inUse == m_slot.id;
    const bool mounted = m_slot.isMounted();
    m_titel->setText(formatted(m_localization.text(QStringLiteral("Einschub %@")), {QString::number(m_slot.id)}));
    setTextColor(m_titel, imGebrauch ? Theme::accent() : Theme::textPrimary());
    m_zustand->setText(HyperDeckPresentation::slotZustand(m_slot.status, m_localization));
    setTextColor(m_zustand, mounted ? Theme::textPrimary() : Theme::textSecondary());
    m_auswaehlen->setVisible(mounted && !imGebrauch);

    // The used share can be unknown even for a mounted disk. The bar is hidden then, and the 0 is
    // merely a filler.
    const std::optional<double> used = m_slot.usedFraction();
    m_usage->setVisible(mounted && used.has_value());
    m_usage->setUsedFraction(used.value_or(0));
    // The stretch at the end counts as one layout item. A count of 1 thus means no information at
    // all, while a name and a format make 3 and show the row.
    m_info->setVisible(mounted && m_infoLayout->count() > 1);
    m_format->setVisible(mounted);
}

void HyperDeckSlotZeile::rebuildInfo()
{
    // takeAt hands over the layout item but not its widget, which still belongs to m_info, so both
    // are deleted. The stretch has no widget, and deleting its null pointer does nothing. The loop
    // ends when takeAt returns null.
    while (QLayoutItem* item = m_infoLayout->takeAt(0)) {
        delete item->widget();
        delete item;
    }
    const auto say = [this](const char* german) { return m_localization.text(QString::fromUtf8(german)); };
    if (!m_slot.volumeName.isEmpty())
        m_infoLayout->addWidget(beschriftung(say("Datenträger"), m_slot.volumeName, m_info));
    // A remaining time below 1 gets no entry, rather than one that reads as zero.
    if (m_slot.recordingTime >= 1)
        m_infoLayout->addWidget(
            beschriftung(say("Noch aufnehmbar"), HyperDeckPresentation::restzeit(m_slot.recordingTime, m_localization),
                         m_info));
    if (!m_slot.videoFormat.isEmpty())
        m_infoLayout->addWidget(beschriftung(say("Format"), m_slot.videoFormat, m_info));
    if (m_slot.blocked)
        m_infoLayout->addWidget(text(say("Schreibgeschützt"), 11, Theme::danger(), m_info));
    // Added on every rebuild, even with no entries before it. It keeps the entries to the left,
    // and the visibility test in refresh counts on it.
    m_infoLayout->addStretch(1);
}

} // namespace velvorn
