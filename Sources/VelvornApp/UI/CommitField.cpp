#include "UI/CommitField.h"

#include "UI/DarkFieldAppearance.h"

#include <QFocusEvent>

namespace velvorn {

namespace {

bool handsOn(Qt::FocusReason reason)
{
    return reason == Qt::TabFocusReason || reason == Qt::BacktabFocusReason || reason == Qt::MouseFocusReason;
}

} // namespace

CommitField::CommitField(QWidget* parent)
    : QLineEdit(parent)
{
    DarkFieldAppearance::apply(this);
    connect(this, &QLineEdit::returnPressed, this, &CommitField::commitRequested);
}

void CommitField::focusOutEvent(QFocusEvent* event)
{
    QLineEdit::focusOutEvent(event);
    // A part that is hidden (a page or tab put away) hands its focus on as if by Tab, after it
    // stopped showing; the user handed nothing on then.
    if (!handsOn(event->reason()) || !isVisibleTo(window()))
        return;
    emit handedOn();
    emit commitRequested();
}

} // namespace velvorn
