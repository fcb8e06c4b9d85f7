#pragma once

#include <QByteArray>
#include <QPointer>
#include <QString>

#include <vector>

class QWidget;

namespace velvorn {

// Shows `shown` in the place of `hidden` (a stop button for its start button, say). Where
// the keyboard focus was on `hidden`, `shown` takes it: hiding a focused control would
// otherwise send the focus on along the chain, away from where the user acts.
void showInstead(QWidget& shown, QWidget& hidden);

// The controls inside `part` that can take the keyboard focus, shown or to be shown with
// `part`, in the order of the focus chain.
std::vector<QWidget*> focusStops(const QWidget& part);

// Puts the Tab stops of `parts`, each part's in its own order, one after another behind
// `after` in the focus chain: controls made later (a new row, say) otherwise come last in
// the window, wherever they stand.
void chainFocusStops(QWidget& after, const std::vector<QWidget*>& parts);

// After a click on `clicked` changed what the page shows: unless a field being typed into
// (`focusedBefore`) keeps the focus, the keyboard stays on `clicked`, without a ring as after
// any click, so the next Tab goes on from where the user clicked rather than from the
// window's first control or a control clicked before.
void keepFocusAtClick(QWidget& clicked, const QPointer<QWidget>& focusedBefore);

// Where the keyboard focus is inside a part that is about to be built anew: the focused
// control's kind and name, and its place among the part's controls of that kind and name,
// with the same for the controls around it. The rebuilt part gives the focus to the
// control in that place, so that a press that rebuilds the part (a tab, say) leaves the
// focus where the user acts; where that control is gone or cannot take the focus (it is
// off while its task runs, say), the nearest of its former neighbours that can takes it.
class FocusPlace {
public:
    // Empty when the focus is not inside `part`.
    static FocusPlace in(const QWidget& part);
    bool isEmpty() const { return m_place < 0; }
    // Focuses the control of `part` that stands in the remembered place, else its nearest
    // neighbour there, the following one first. False when none of them could take it.
    bool restoreIn(QWidget& part) const;

    // Whether both name the same control, whatever stood around it.
    bool operator==(const FocusPlace& other) const;

private:
    struct Spot {
        QByteArray kind;
        QString name;
        int place = -1;
        bool operator==(const Spot&) const = default;
    };

    QByteArray m_kind;
    QString m_name;
    // Among the part's controls of that kind and name, in the order they were made.
    int m_place = -1;
    // The part's controls that could take the focus then, in the focus chain's order.
    std::vector<Spot> m_stops;
    int m_focused = -1;
};

// Keeps the keyboard focus where the user acts in a part that is built anew from its
// state again and again (a panel redrawn after each press). Where the control that had
// the focus cannot take it in the new part (off while the task it started runs), its
// neighbour holds it meanwhile, and the control gets it back in a later build once it
// can, unless the user moved on.
class FocusKeeper {
public:
    // `made` is about to take the place of `old`; both are there still.
    void handOver(const QWidget& old, QWidget& made);

private:
    FocusPlace m_wanted;
    FocusPlace m_holder;
};

} // namespace velvorn
