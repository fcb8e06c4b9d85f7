/*
 * Runs a pop-up of single choices on the widget's own QAction list: the actions are the entries,
 * an action group holds the checkable ones, and the view shows them and holds the mark. Tick and
 * mark are separate: the tick follows m_current, the mark is where the user stands. Filling goes
 * refill(), addEntry(), popUp(), because entries are ticked against the value refill() stored.
 * Return and a click both end in choose(), which closes the list and triggers the entry; its
 * handler then runs the callback if the value is not the current one.
 */
#include "UI/RouteList.h"

#include "UI/MenuText.h"
#include "UI/PopupPlacement.h"
#include "UI/RouteListView.h"

#include <QAction>
#include <QActionEvent>
#include <QActionGroup>
#include <QApplication>
#include <QKeyEvent>
#include <QPainter>
#include <QScreen>
#include <QScrollBar>
#include <QStyle>
#include <QStyleOptionFrame>
#include <QStyleOptionMenuItem>

#include <algorithm>
#include <limits>
#include <vector>

namespace velvorn {

namespace {

// An entry's text as it is shown: a doubled "&" stands for one.
QString shownText(const QAction& entry)
{
    // An entry stored as "R&&B" becomes "R&B", so that typing what is on the screen finds it.
    return entry.text().replace(QStringLiteral("&&"), QStringLiteral("&"));
}

} // namespace

RouteList::RouteList(QWidget* anchor)
    : QWidget(anchor, Qt::Popup)
    , m_view(new RouteListView(*this))
    , m_entries(new QActionGroup(this))
{
    // One choice: the style draws a tick beside the chosen entry and nothing beside the rest.
    m_entries->setExclusionPolicy(QActionGroup::ExclusionPolicy::ExclusiveOptional);
    // A mark set by pointing counts as the user's, so setCurrent() no longer takes it along.
    connect(m_view, &RouteListView::pointedAt, this, [this] { m_markMoved = true; });
    connect(m_view, &RouteListView::clicked, this, &RouteList::choose);
}

void RouteList::refill(std::optional<Value> current)
{
    clear();
    m_current = current;
}

QAction* RouteList::addEntry(const QString& text, Value value, std::function<void()> choose)
{
    // The list as parent marks the entry as its own, which clear() goes by when it deletes.
    auto* entry = new QAction(menuText(text), this);
    entry->setData(QVariant::fromValue(value));
    entry->setCheckable(true);
    entry->setChecked(value == m_current);
    m_entries->addAction(entry);
    addAction(entry);
    // Triggering a checkable action changes its tick before this runs. With 3 current and 5
    // chosen, Qt has ticked 5; tickCurrent() puts the tick back on 3, then the callback for 5
    // runs. m_current is read at that moment, not when the entry was added.
    connect(entry, &QAction::triggered, this, [this, value, choose = std::move(choose)] {
        // The tick stays with what the device reports; a choice shows once the device takes it.
        tickCurrent();
        if (value != m_current && choose)
            choose();
    });
    return entry;
}

QAction* RouteList::addSeparator()
{
    auto* separator = new QAction(this);
    separator->setSeparator(true);
    addAction(separator);
    return separator;
}

void RouteList::clear()
{
    // A copy, since removeAction() changes the widget's list during the loop.
    const QList<QAction*> entries = actions();
    for (QAction* entry : entries) {
        removeAction(entry);
        // Actions that belong to someone else are only taken out. Removal comes before deletion,
        // so actionEvent() can drop the mark while the entry still exists.
        if (entry->parent() == this)
            delete entry;
    }
}

void RouteList::setCurrent(std::optional<Value> value)
{
    if (value == m_current)
        return;
    const bool markOnCurrent = !m_markMoved && isVisible();
    m_current = value;
    tickCurrent();
    // A value without an entry leaves nothing ticked and takes the mark away.
    if (markOnCurrent)
        placeMark(currentEntry());
}

QAction* RouteList::currentEntry() const
{
    if (!m_current)
        return nullptr;
    // Separators are not in the group and so are not looked at; of two entries with the same value
    // the first is found.
    for (QAction* entry : m_entries->actions()) {
        if (entry->data().value<Value>() == *m_current)
            return entry;
    }
    return nullptr;
}

QAction* RouteList::activeAction() const
{
    return m_view->mark();
}

void RouteList::setActiveAction(QAction* entry)
{
    // Counts as a move by the user: later changes of the value leave this mark where it is. A null
    // entry changes nothing.
    markByUser(entry);
}

QRect RouteList::actionGeometry(const QAction* entry) const
{
    const QRect row = m_view->rowRect(entry);
    if (row.isNull())
        return {};
    // The view gives rows in its viewport's coordinates; callers get them in the list's own.
    return {m_view->viewport()->mapTo(this, row.topLeft()), row.size()};
}

// sizeHint() adds these margins and resizeEvent() takes them off again, so both must use the same
// ones. With a frame of 1 and menu margins of 4 and 2, content of 100 by 60 asks for 110 by 66,
// and the view gets 100 by 60 back.
QMargins RouteList::frameMargins() const
{
    const int frame = style()->pixelMetric(QStyle::PM_MenuPanelWidth, nullptr, this);
    const int across = frame + style()->pixelMetric(QStyle::PM_MenuHMargin, nullptr, this);
    const int down = frame + style()->pixelMetric(QStyle::PM_MenuVMargin, nullptr, this);
    return {across, down, across, down};
}

QSize RouteList::sizeHint() const
{
    return m_view->contentSize().grownBy(frameMargins());
}

void RouteList::popUp()
{
    QWidget* anchor = parentWidget();
    if (!anchor)
        return;
    // Each opening starts with an unmoved mark and an empty search.
    m_markMoved = false;
    m_searched.clear();
    // A press on the anchor that closed the list last time must not be kept from it now.
    setAttribute(Qt::WA_NoMouseReplay, false);
    const QScreen* screen = anchor->screen();
    const int scrollBar = style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, m_view->verticalScrollBar());
    setGeometry(placedList(sizeHint(), scrollBar, globalRect(*anchor), globalRect(*anchor->window()),
                           screen ? screen->availableGeometry() : QRect()));
    show();
    // Centring needs the view at its final size, and a hidden widget may get its resize event only
    // with show(). Set directly on the view, this mark does not count as the user's.
    m_view->setMark(currentEntry(), RouteListView::Scroll::centred);
}

void RouteList::actionEvent(QActionEvent* event)
{
    QWidget::actionEvent(event);
    // The view must let go of a removed entry, since clear() deletes it right afterwards.
    if (event->type() == QEvent::ActionRemoved && event->action() == m_view->mark())
        m_view->setMark(nullptr, RouteListView::Scroll::none);
    m_view->entriesChanged();
}

void RouteList::keyPressEvent(QKeyEvent* event)
{
    // A page keeps one row of the old view in sight: 10 rows move the mark by 9. With one row or
    // none it still moves by 1.
    const int page = std::max(1, m_view->rowsInView() - 1);
    switch (event->key()) {
    case Qt::Key_Up:
        markByUser(entryFromMark(-1));
        break;
    case Qt::Key_Down:
        markByUser(entryFromMark(1));
        break;
    case Qt::Key_PageUp:
        markByUser(entryFromMark(-page));
        break;
    case Qt::Key_PageDown:
        markByUser(entryFromMark(page));
        break;
    case Qt::Key_Home:
        // The extreme step is cut to the first entry in entryFromMark(), as the one for End is to
        // the last.
        markByUser(entryFromMark(std::numeric_limits<int>::min()));
        break;
    case Qt::Key_End:
        markByUser(entryFromMark(std::numeric_limits<int>::max()));
        break;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        choose(activeAction());
        break;
    case Qt::Key_Escape:
        close();
        break;
    default:
        // A typed text only marks; a key with Ctrl, Alt or Meta does nothing here.
        if (!(event->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier)) && !event->text().isEmpty()
            && event->text().front().isPrint())
            search(event->text());
        break;
    }
    // Nothing typed into an open list goes past it.
    event->accept();
}

void RouteList::mousePressEvent(QMouseEvent* event)
{
    event->accept();
    // An open pop-up also gets presses outside it; those inside its own area do not close it.
    if (rect().contains(event->position().toPoint()))
        return;
    // A press on the anchor only closes the list: handed on, it would open the list again.
    if (const QWidget* anchor = parentWidget(); anchor && globalRect(*anchor).contains(event->globalPosition().toPoint()))
        setAttribute(Qt::WA_NoMouseReplay);
    close();
}

void RouteList::paintEvent(QPaintEvent*)
{
    // The panel and frame a menu of the style has; the rows draw themselves on it.
    QPainter painter(this);
    QStyleOptionMenuItem panel;
    panel.initFrom(this);
    panel.state = QStyle::State_None;
    panel.checkType = QStyleOptionMenuItem::NotCheckable;
    panel.maxIconWidth = 0;
    panel.reservedShortcutWidth = 0;
    style()->drawPrimitive(QStyle::PE_PanelMenu, &panel, &painter, this);
    QStyleOptionFrame frame;
    frame.rect = rect();
    frame.palette = palette();
    frame.state = QStyle::State_None;
    // The same metric as in frameMargins(), so the frame stays clear of the rows.
    frame.lineWidth = style()->pixelMetric(QStyle::PM_MenuPanelWidth, &frame, this);
    frame.midLineWidth = 0;
    style()->drawPrimitive(QStyle::PE_FrameMenu, &frame, &painter, this);
}

void RouteList::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    m_view->setGeometry(rect().marginsRemoved(frameMargins()));
}

void RouteList::hideEvent(QHideEvent* event)
{
    QWidget::hideEvent(event);
    // Sent however the list was hidden: by Escape, a choice or a press outside.
    emit closed();
}

void RouteList::tickCurrent()
{
    QAction* current = currentEntry();
    // Without a current entry this unticks all of them, which the group allows only because its
    // exclusion is optional.
    for (QAction* entry : m_entries->actions())
        entry->setChecked(entry == current);
}

void RouteList::placeMark(QAction* entry)
{
    m_view->setMark(entry, RouteListView::Scroll::intoView);
}

void RouteList::markByUser(QAction* entry)
{
    // entryFromMark() gives null when nothing can be chosen; the mark then stays as it is.
    if (!entry)
        return;
    m_markMoved = true;
    m_view->setMark(entry, RouteListView::Scroll::intoView);
}

void RouteList::choose(QAction* entry)
{
    if (!RouteListView::isChoosable(entry))
        return;
    // Closing first means closed() is emitted before the choice takes effect, so the entry has to
    // outlive whatever answers that signal.
    close();
    entry->activate(QAction::Trigger);
}

QAction* RouteList::entryFromMark(int steps) const
{
    std::vector<QAction*> choosable;
    for (QAction* entry : actions()) {
        if (RouteListView::isChoosable(entry))
            choosable.push_back(entry);
    }
    if (choosable.empty())
        return nullptr;
    const auto count = static_cast<long long>(choosable.size());
    const auto marked = std::find(choosable.begin(), choosable.end(), activeAction());
    // Unmarked, a step forward lands on the first entry and a step back on the last.
    const long long from = marked != choosable.end() ? marked - choosable.begin() : steps > 0 ? -1 : count;
    // The sum is made in long long because Home and End pass the limits of int: from 4 of 10
    // entries, End would overflow an int, but here is cut to 9.
    return choosable[std::clamp<long long>(from + steps, 0, count - 1)];
}

void RouteList::search(const QString& typed)
{
    // Keys typed in quick succession add up: "l" then "i" looks for "li", while after a pause "i"
    // starts afresh. The search runs from the top, and without a match the mark stays put.
    if (!m_lastTyped.isValid() || m_lastTyped.elapsed() > QApplication::keyboardInputInterval())
        m_searched.clear();
    m_lastTyped.start();
    m_searched += typed;
    for (QAction* entry : actions()) {
        if (RouteListView::isChoosable(entry) && shownText(*entry).startsWith(m_searched, Qt::CaseInsensitive)) {
            markByUser(entry);
            return;
        }
    }
}

} // namespace velvorn
