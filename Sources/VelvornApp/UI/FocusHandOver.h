#pragma once

#include <QByteArray>
#include <QString>

class QWidget;

namespace velvorn {

// Shows `shown` in the place of `hidden` (a stop button for its start button, say). Where
// the keyboard focus was on `hidden`, `shown` takes it: hiding a focused control would
// otherwise send the focus on along the chain, away from where the user acts.
void showInstead(QWidget& shown, QWidget& hidden);

// Where the keyboard focus is inside a part that is about to be built anew: the focused
// control's kind and name, and its place among the part's controls of that kind and name.
// The rebuilt part gives the focus to the control in that place, so that a press that
// rebuilds the part (a tab, say) leaves the focus where the user acts.
class FocusPlace {
public:
    // Empty when the focus is not inside `part`.
    static FocusPlace in(const QWidget& part);
    // Focuses the control of `part` that stands in the remembered place, if there is one.
    void restoreIn(QWidget& part) const;

private:
    QByteArray m_kind;
    QString m_name;
    int m_place = -1;
};

} // namespace velvorn
