#pragma once

#include "Sprache/Localization.h"
#include "UI/KitButton.h"
#include "UI/LineLimitedLabel.h"

#include <QAbstractButton>
#include <QLabel>
#include <QObject>
#include <QString>

namespace velvorn {

// Runs `apply` now and again after every change of language, for as long as `context`
// lives: the words of a part change in place, and nothing of it is built anew.
template <typename Apply>
void followLanguage(const Localization& localization, QObject* context, Apply apply)
{
    apply();
    QObject::connect(&localization, &Localization::changed, context, std::move(apply));
}

inline void showWords(QLabel* label, const QString& text)
{
    label->setText(text);
}

inline void showWords(LineLimitedLabel* label, const QString& text)
{
    label->setText(text);
}

inline void showWords(KitButton* button, const QString& text)
{
    button->setTitle(text);
}

inline void showWords(QAbstractButton* button, const QString& text)
{
    button->setText(text);
}

// `widget` shows the German `german` in the current language, now and after every change.
template <typename Widget>
Widget* worded(const Localization& localization, Widget* widget, const QString& german)
{
    followLanguage(localization, widget, [&localization, widget, german] {
        showWords(widget, localization.text(german));
    });
    return widget;
}

} // namespace velvorn
