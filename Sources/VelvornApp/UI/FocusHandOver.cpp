#include "UI/FocusHandOver.h"

#include <QAbstractButton>
#include <QWidget>

namespace velvorn {

namespace {

QString focusName(const QWidget& widget)
{
    if (!widget.accessibleName().isEmpty())
        return widget.accessibleName();
    if (const auto* button = qobject_cast<const QAbstractButton*>(&widget))
        return button->text();
    return {};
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
    const QWidget* focused = hidden.window()->focusWidget();
    const bool handOver = focused && (focused == &hidden || hidden.isAncestorOf(focused));
    shown.setVisible(true);
    if (handOver && shown.isEnabled() && (shown.focusPolicy() & Qt::TabFocus))
        shown.setFocus(Qt::OtherFocusReason);
    hidden.setVisible(false);
}

FocusPlace FocusPlace::in(const QWidget& part)
{
    FocusPlace place;
    QWidget* focused = part.window()->focusWidget();
    if (!focused || !part.isAncestorOf(focused))
        return place;
    place.m_kind = focused->metaObject()->className();
    place.m_name = focusName(*focused);
    place.m_place = int(alike(part, place.m_kind, place.m_name).indexOf(focused));
    return place;
}

void FocusPlace::restoreIn(QWidget& part) const
{
    if (m_place < 0)
        return;
    const QList<QWidget*> candidates = alike(part, m_kind, m_name);
    if (m_place < candidates.size() && candidates[m_place]->isEnabled())
        candidates[m_place]->setFocus(Qt::OtherFocusReason);
}

} // namespace velvorn
