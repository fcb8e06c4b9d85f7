/*
 * Keeps the keyboard focus where the user acts while controls are swapped, clicked or rebuilt, and
 * puts Tab stops in order. The focus is read from the window's focusWidget(), and the stops from
 * Qt's focus chain. FocusPlace describes a control by class name, label and count instead of by
 * pointer, so the description outlives the old widgets and can be looked up in the new ones.
 * FocusKeeper carries two such places from one rebuild to the next: the control that should have
 * the focus and the neighbour holding it meanwhile.
 */
#include "UI/FocusHandOver.h"

#include <QAbstractButton>
#include <QHash>
#include <QPair>
#include <QWidget>

#include <algorithm>

namespace velvorn {

namespace {

// The accessible name goes before the button text. Other controls without one get an empty name
// and are told apart only by class and place.
QString focusName(const QWidget& widget)
{
    if (!widget.accessibleName().isEmpty())
        return widget.accessibleName();
    if (const auto* button = qobject_cast<const QAbstractButton*>(&widget))
        return button->text();
    return {};
}

bool takesFocus(const QWidget& widget)
{
    return widget.isEnabled() && widget.focusPolicy() != Qt::NoFocus;
}

// Whether `widget` shows once `part` does: none between them was hidden on purpose (a part
// just built is shown by its layout a moment later).
bool shownWith(const QWidget& widget, const QWidget& part)
{
    // The walk stops before `part`, so a part that is itself still hidden does not rule out its
    // controls.
    for (const QWidget* w = &widget; w && w != &part; w = w->parentWidget()) {
        if (w->isHidden() && w->testAttribute(Qt::WA_WState_ExplicitShowHide))
            return false;
    }
    return true;
}

// The controls of `part` of `kind` and `name`, in the order they were made.
QList<QWidget*> alike(const QWidget& part, const QByteArray& kind, const QString& name)
{
    QList<QWidget*> found;
    for (QWidget* widget : part.findChildren<QWidget*>()) {
        if (widget->metaObject()->className() == kind && focusName(*widget) == name)
            found.push_back(widget);
    }
    return found;
}

} // namespace

void showInstead(QWidget& shown, QWidget& hidden)
{
    // This must be read before any visibility changes, because hiding a focused control already
    // moves the focus.
    const QWidget* focused = hidden.window()->focusWidget();
    const bool handOver = focused && (focused == &hidden || hidden.isAncestorOf(focused));
    // `shown` has to be visible and focused before `hidden` goes, so that Qt finds no focus left
    // there to pass along the chain.
    shown.setVisible(true);
    if (handOver && shown.isEnabled() && (shown.focusPolicy() & Qt::TabFocus))
        shown.setFocus(Qt::OtherFocusReason);
    hidden.setVisible(false);
}

std::vector<QWidget*> focusStops(const QWidget& part)
{
    std::vector<QWidget*> stops;
    QWidget* const window = part.window();
    QWidget* widget = window;
    // The focus chain is a ring through the window's widgets, so the walk starts at the window and
    // ends on coming back to it.
    do {
        widget = widget->nextInFocusChain();
        // A control with a focus proxy passes its focus on, so the proxy is the stop. Disabled
        // controls stay in the list; restoreIn() checks for them when it picks one.
        if (widget != &part && part.isAncestorOf(widget) && widget->focusPolicy() != Qt::NoFocus
            && !widget->focusProxy() && shownWith(*widget, part))
            stops.push_back(widget);
    } while (widget != window);
    return stops;
}

void keepFocusAtClick(QWidget& clicked, const QPointer<QWidget>& focusedBefore)
{
    // A page that made the clicked part anew has placed the focus itself.
    if (!clicked.isVisible())
        return;
    const QWidget* now = clicked.window()->focusWidget();
    // Only a field being typed into keeps the keyboard: typing goes on there.
    const bool typing = focusedBefore && now == focusedBefore && focusedBefore->isVisible()
        && focusedBefore->testAttribute(Qt::WA_InputMethodEnabled);
    // If the field was destroyed by the click, the QPointer is null and the clicked control takes
    // the focus.
    if (!typing)
        clicked.setFocus(Qt::MouseFocusReason);
}

void chainFocusStops(QWidget& after, const std::vector<QWidget*>& parts)
{
    QWidget* previous = &after;
    for (const QWidget* part : parts) {
        // Hidden controls too: they keep their place for when they are shown.
        std::vector<QWidget*> stops;
        // The stops are collected before any is moved: setTabOrder() relinks the very chain this
        // loop walks.
        QWidget* const window = part->window();
        QWidget* widget = window;
        do {
            widget = widget->nextInFocusChain();
            if (part->isAncestorOf(widget) && (widget->focusPolicy() & Qt::TabFocus) && !widget->focusProxy())
                stops.push_back(widget);
        } while (widget != window);
        for (QWidget* stop : stops) {
            // `previous` carries over from part to part: with parts {b1, b2} and {c1} behind a,
            // the order becomes a, b1, b2, c1. A part without stops leaves it as it was.
            QWidget::setTabOrder(previous, stop);
            previous = stop;
        }
    }
}

namespace {

// Each stop's kind and name, and its place among the stops of that kind and name.
template <typename Spot>
std::vector<Spot> spotsOf(const std::vector<QWidget*>& stops)
{
    std::vector<Spot> spots;
    QHash<QPair<QByteArray, QString>, int> seen;
    for (const QWidget* stop : stops) {
        Spot spot {stop->metaObject()->className(), focusName(*stop), 0};
        // A new key starts at 0 and each further hit counts up: two buttons named "Delete" and one
        // named "Edit" get the places 0, 1 and 0. restoreIn() relies on old and new stops being
        // counted alike.
        spot.place = seen[qMakePair(spot.kind, spot.name)]++;
        spots.push_back(std::move(spot));
    }
    return spots;
}

} // namespace

FocusPlace FocusPlace::in(const QWidget& part)
{
    FocusPlace place;
    QWidget* focused = part.window()->focusWidget();
    if (!focused || !part.isAncestorOf(focused))
        return place;
    place.m_kind = focused->metaObject()->className();
    place.m_name = focusName(*focused);
    // The focused control is itself in this list, since kind and name were taken from it. The
    // index is therefore at least 0, which makes the place non-empty.
    place.m_place = int(alike(part, place.m_kind, place.m_name).indexOf(focused));
    const std::vector<QWidget*> stops = focusStops(part);
    // A focused control that is no stop, one with a focus proxy for instance, leaves m_focused at
    // -1, and restoreIn() then tries no neighbours.
    if (const auto found = std::find(stops.begin(), stops.end(), focused); found != stops.end()) {
        place.m_stops = spotsOf<Spot>(stops);
        place.m_focused = int(found - stops.begin());
    }
    return place;
}

bool FocusPlace::restoreIn(QWidget& part) const
{
    if (isEmpty())
        return false;
    const QList<QWidget*> candidates = alike(part, m_kind, m_name);
    // The rebuilt part may have fewer such controls than before, so the place is checked against
    // the list first.
    if (m_place < candidates.size() && candidates[m_place]->isEnabled() && shownWith(*candidates[m_place], part)) {
        candidates[m_place]->setFocus(Qt::OtherFocusReason);
        return true;
    }
    if (m_focused < 0)
        return false;
    const std::vector<QWidget*> stops = focusStops(part);
    const std::vector<Spot> spots = spotsOf<Spot>(stops);
    const auto take = [&](int index) {
        const auto found = std::find(spots.begin(), spots.end(), m_stops[std::size_t(index)]);
        if (found == spots.end())
            return false;
        QWidget* control = stops[std::size_t(found - spots.begin())];
        if (!takesFocus(*control))
            return false;
        control->setFocus(Qt::OtherFocusReason);
        return true;
    };
    const int count = int(m_stops.size());
    // Searches outwards, the following stop before the preceding one: with five stops and the
    // focus formerly on 2, the order is 3, 1, 4, 0.
    for (int distance = 1; distance < count; ++distance) {
        if (m_focused + distance < count && take(m_focused + distance))
            return true;
        if (m_focused - distance >= 0 && take(m_focused - distance))
            return true;
    }
    return false;
}

bool FocusPlace::operator==(const FocusPlace& other) const
{
    return m_kind == other.m_kind && m_name == other.m_name && m_place == other.m_place;
}

void FocusKeeper::handOver(const QWidget& old, QWidget& made)
{
    FocusPlace now = FocusPlace::in(old);
    // Still on the neighbour that holds it for the control the user acted on.
    if (!m_wanted.isEmpty() && now == m_holder)
        now = m_wanted;
    // Both are forgotten before the restore and set again only if a neighbour had to step in. Once
    // the user has moved the focus elsewhere, the old wish is gone.
    m_wanted = {};
    m_holder = {};
    if (now.isEmpty() || !now.restoreIn(made))
        return;
    // Reading the place back from `made` shows who really took the focus. If a start button is
    // disabled, its neighbour becomes m_holder and the button m_wanted, and the next rebuild tries
    // the button again.
    const FocusPlace taken = FocusPlace::in(made);
    if (!(taken == now)) {
        m_wanted = now;
        m_holder = taken;
    }
}

} // namespace velvorn
