#pragma once

#include <QAbstractButton>
#include <QAbstractSlider>
#include <QAbstractSpinBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QLineEdit>
#include <QStringList>
#include <QWidget>

#include <map>
#include <optional>

#include <gtest/gtest.h>

namespace velvorn::test {

// Where each control a pointer can press stands in `page`, in the page's coordinates; hidden
// controls are left out.
inline std::map<const QWidget*, QRect> controlPlaces(const QWidget& page)
{
    std::map<const QWidget*, QRect> places;
    for (const QWidget* widget : page.findChildren<QWidget*>()) {
        const bool pressable = qobject_cast<const QAbstractButton*>(widget) || qobject_cast<const QLineEdit*>(widget)
            || qobject_cast<const QComboBox*>(widget) || qobject_cast<const QAbstractSpinBox*>(widget)
            || qobject_cast<const QAbstractSlider*>(widget);
        if (pressable && widget->isVisibleTo(&page))
            places[widget] = QRect(widget->mapTo(&page, QPoint(0, 0)), widget->size());
    }
    return places;
}

// The controls of `before` that are gone or stand elsewhere in `after`, described for a
// failure message; empty when every control stayed.
inline QStringList movedControls(const std::map<const QWidget*, QRect>& before,
                                 const std::map<const QWidget*, QRect>& after)
{
    const auto describe = [](const QWidget* widget, const QRect& place) {
        QString name = QString::fromLatin1(widget->metaObject()->className());
        if (const auto* button = qobject_cast<const QAbstractButton*>(widget); button && !button->text().isEmpty())
            name += QStringLiteral(" \"%1\"").arg(button->text());
        return QStringLiteral("%1 at %2,%3 %4x%5")
            .arg(name)
            .arg(place.x())
            .arg(place.y())
            .arg(place.width())
            .arg(place.height());
    };
    QStringList moved;
    for (const auto& [widget, place] : before) {
        const auto now = after.find(widget);
        if (now == after.end())
            moved << describe(widget, place) + QStringLiteral(" is gone");
        else if (now->second != place)
            moved << describe(widget, place) + QStringLiteral(" moved to ") + describe(widget, now->second);
    }
    return moved;
}

// Lets the layout passes that a change asked for run.
inline void settleLayout()
{
    for (int pass = 0; pass < 3; ++pass) {
        QCoreApplication::sendPostedEvents();
        QCoreApplication::processEvents();
    }
}

// A message of many kilobytes, as a device's refusal may be.
inline QString longMessage()
{
    return QStringLiteral("Das Gerät hat abgelehnt: ") + QStringLiteral("100 syntax error ").repeated(4000);
}

// Shows a short message, a long one and none again through `show`, and expects each time
// every control of `page` where it stood before.
template <typename Show>
void expectMessagesMoveNoControl(const QWidget& page, Show show)
{
    settleLayout();
    const auto before = controlPlaces(page);
    ASSERT_FALSE(before.empty());
    const std::optional<QString> messages[] {
        QStringLiteral("Le HyperDeck a refusé la commande (100 syntax error)."), longMessage(), std::nullopt};
    for (const std::optional<QString>& message : messages) {
        show(message);
        settleLayout();
        const QStringList moved = movedControls(before, controlPlaces(page));
        EXPECT_TRUE(moved.isEmpty()) << (message ? message->left(30) : QStringLiteral("none")).toStdString() << ": "
                                     << moved.join(QStringLiteral("; ")).toStdString();
    }
}

} // namespace velvorn::test
