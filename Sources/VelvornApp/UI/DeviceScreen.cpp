/*
 * Keeps a device page in step with the device list. Each change of the list runs refresh(), which
 * hands the entries to the tab bar, asks it for the id in effect and then shows either that device
 * or the empty state. Tabs, band and body are stacked slots, and replace() swaps the widget inside
 * the band or body slot. Content and empty state share the body slot, so each of the two show
 * functions takes out the other's widget before it puts in its own. Pressing a tab only writes the
 * selected id to the list; the page itself changes in refresh().
 */
#include "UI/DeviceScreen.h"

#include "Sprache/Localization.h"
#include "AppState/DeviceList.h"
#include "UI/DeviceTabBar.h"
#include "UI/KitButton.h"
#include "UI/LanguageFollow.h"
#include "UI/PlainLabel.h"
#include "UI/StatusPresentation.h"
#include "UI/SystemFont.h"
#include "UI/SlimScrollBar.h"
#include "UI/Theme.h"

#include <QEvent>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>

#include <algorithm>

namespace velvorn {

namespace {

// Holds the single-row tab bar at its full width. When the tabs are wider than the page,
// the row runs on past the edge and can be scrolled to, rather than pushing the window
// wider or shortening names.
class HorizontalOverflow final : public QScrollArea {
public:
    explicit HorizontalOverflow(QWidget* row, QWidget* parent)
        : QScrollArea(parent)
    {
        setFrameShape(QFrame::NoFrame);
        // The row sets its own size through the size constraint of its layout, so the area must
        // not size it.
        setWidgetResizable(false);
        setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
        setAlignment(Qt::AlignLeft | Qt::AlignTop);
        setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
        // Only a frame for the tabs: the keyboard goes to the tabs themselves.
        setFocusPolicy(Qt::NoFocus);
        viewport()->setAutoFillBackground(false);
        // A slim bar in the look's colours, only there when the tabs run past the edge.
        makeSlimHorizontal(*horizontalScrollBar());
        setWidget(row);
        row->installEventFilter(this);
    }

    QSize sizeHint() const override
    {
        const QSize row = widget()->sizeHint();
        return {row.width(), row.height() + scrollBarHeight()};
    }

    // Width 0 lets the page become narrower than the tabs; the height is kept, so that the row is
    // not cut off.
    QSize minimumSizeHint() const override { return {0, sizeHint().height()}; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        // Other tabs or names change the row's size, and with it the hint that the layout around
        // this area has to ask for again.
        if (watched == widget() && (event->type() == QEvent::Resize || event->type() == QEvent::LayoutRequest))
            updateGeometry();
        return QScrollArea::eventFilter(watched, event);
    }

    void resizeEvent(QResizeEvent* event) override
    {
        QScrollArea::resizeEvent(event);
        // A new width can make the scroll bar appear or go, which changes the height in the hint.
        updateGeometry();
    }

private:
    int scrollBarHeight() const
    {
        // A row 500 wide in an area of 400 adds the bar's height; in an area of exactly 500 it
        // fits and adds 0.
        const bool overflowing = widget()->sizeHint().width() > width();
        return overflowing ? horizontalScrollBar()->sizeHint().height() : 0;
    }
};

QWidget* slotWidget(QWidget* parent, const QMargins& margins)
{
    auto* slot = new QWidget(parent);
    auto* layout = new QVBoxLayout(slot);
    layout->setContentsMargins(margins);
    layout->setSpacing(0);
    return slot;
}

} // namespace

// The tab bar is given m_kind.wraps because `kind` has been moved from by then. This relies on
// m_kind being declared before m_tabBar, since members are initialized in the order of their
// declaration.
DeviceScreen::DeviceScreen(DeviceList& list, Kind kind, Content content, QWidget* parent)
    : QWidget(parent)
    , m_list(list)
    , m_kind(std::move(kind))
    , m_makeContent(std::move(content))
    , m_barArea(slotWidget(this, QMargins(16, 12, 16, 0)))
    , m_tabBar(new DeviceTabBar(
          {[this] { return m_list.selectedId(); },
           [this](const std::optional<QUuid>& id) {
               if (id)
                   m_list.setSelectedId(*id);
           }},
          m_kind.wraps))
    , m_bandSlot(slotWidget(this, QMargins(16, 0, 16, 0)))
    , m_bodySlot(slotWidget(this, QMargins()))
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(12);
    if (m_kind.wraps)
        m_barArea->layout()->addWidget(m_tabBar);
    else
        m_barArea->layout()->addWidget(new HorizontalOverflow(m_tabBar, m_barArea));
    layout->addWidget(m_barArea);
    layout->addWidget(m_bandSlot);
    layout->addWidget(m_bodySlot, 1);
    // There is no band yet. While hidden, the slot takes neither height nor the layout's spacing;
    // showDevice() shows it together with a band.
    m_bandSlot->hide();

    connect(&m_list, &DeviceList::changed, this, &DeviceScreen::refresh);
    refresh();
}

void DeviceScreen::refresh()
{
    // A content or band being built may change the list; follow that once it is done.
    if (m_refreshing) {
        // The queued call comes through the event loop. Should the outer pass still be running
        // then, the call queues itself once more.
        QMetaObject::invokeMethod(this, &DeviceScreen::refresh, Qt::QueuedConnection);
        return;
    }
    m_refreshing = true;

    const std::vector<DeviceList::Entry> entries = m_list.entries();
    std::vector<DeviceTabBar::Item> items;
    for (const DeviceList::Entry& entry : entries)
        items.push_back({entry.id, entry.displayName, entry.simulator ? Theme::accent() : statusColor(entry.state)});
    m_tabBar->setItems(items);

    const std::optional<QUuid> active = m_tabBar->effectiveSelection();
    if (!active) {
        showEmptyState();
    } else {
        // The tab bar chose the id from the items just made of these same entries, so the search
        // finds it and `entry` can be used without a check.
        const auto entry = std::find_if(entries.begin(), entries.end(),
                                        [&](const DeviceList::Entry& e) { return e.id == *active; });
        showDevice(*active, entry->simulator);
    }
    m_refreshing = false;
}

void DeviceScreen::showEmptyState()
{
    m_barArea->hide();
    replace(m_bandSlot, m_band, nullptr);
    m_bandSlot->hide();
    if (m_content)
        replace(m_bodySlot, m_content, nullptr);
    // An empty state already on show is kept, so repeated changes of an empty list do not build it
    // again.
    if (!m_emptyState)
        replace(m_bodySlot, m_emptyState, makeEmptyState());
    // Without an active id the next device counts as another one, so showDevice() builds its
    // content even if it is the device shown last.
    m_activeId.reset();
}

void DeviceScreen::showDevice(const QUuid& id, bool simulator)
{
    m_barArea->show();
    if (m_emptyState)
        replace(m_bodySlot, m_emptyState, nullptr);

    const bool otherDevice = m_activeId != id;
    // A device may become a simulator, or stop being one, under the same id: then only the band is
    // exchanged and the content stays. The band is built while activeId() still gives the previous
    // device, so its builder has to go by the id it is passed.
    if (otherDevice || simulator != m_activeIsSimulator) {
        const bool wantsBand = simulator && m_kind.band;
        replace(m_bandSlot, m_band, wantsBand ? m_kind.band(id) : nullptr);
        m_bandSlot->setVisible(m_band != nullptr);
    }
    m_activeIsSimulator = simulator;
    if (otherDevice) {
        // Set before the content is built, so a builder that asks activeId() gets the new device.
        m_activeId = id;
        replace(m_bodySlot, m_content, m_makeContent ? m_makeContent(id) : nullptr);
    }
}

QWidget* DeviceScreen::makeEmptyState() const
{
    const Localization& localization = Localization::shared();
    auto* state = new QWidget;
    auto* layout = new QVBoxLayout(state);
    layout->setContentsMargins(20, 20, 20, 20);
    layout->setSpacing(10);
    QLabel* text = worded(localization, plainLabel(QString(), systemFont(13), Theme::textSecondary(), state),
                          m_kind.emptyText);
    text->setWordWrap(true);
    layout->addWidget(text);
    if (m_kind.addTitle) {
        auto* button = worded(localization, new KitButton(QString(), SecondaryButtonStyle {}, state), *m_kind.addTitle);
        // The connection holds its own copy of the callback. It may be empty, and then a click
        // does nothing.
        connect(button, &QAbstractButton::clicked, this, [add = m_kind.add] {
            if (add)
                add();
        });
        layout->addWidget(button, 0, Qt::AlignLeft);
    }
    layout->addStretch(1);
    return state;
}

// `current` refers to the member that tracks this slot, so the member is updated here as well.
// `next` is already built when this runs: the old and the new widget exist side by side until the
// old one is deleted.
void DeviceScreen::replace(QWidget* slot, QWidget*& current, QWidget* next)
{
    if (current) {
        slot->layout()->removeWidget(current);
        // Deletion waits for the event loop, and until then the old widget would still be visible.
        current->hide();
        // The old widget may be the sender of what led here (a button on the page).
        current->deleteLater();
    }
    current = next;
    if (next)
        slot->layout()->addWidget(next);
}

} // namespace velvorn
