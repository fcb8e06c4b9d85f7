#pragma once

#include "Sprache/Localization.h"

#include <QObject>

#include <utility>

namespace velvorn {

// Sets a part's words now and again after every change of language, for as long as `owner`
// lives: the part itself stays, with whatever the user holds in it; only its words change.
template <typename SetWords>
void keepWorded(const QObject& owner, const Localization& texts, SetWords setWords)
{
    setWords();
    QObject::connect(&texts, &Localization::changed, &owner, std::move(setWords));
}

// The same for a widget whose whole text is one German text looked up (a label, a check box,
// a button of the kit: anything with setTitle or setText).
template <typename Widget>
Widget* worded(Widget* widget, const Localization& texts, QString german)
{
    keepWorded(*widget, texts, [widget, &texts, german = std::move(german)] {
        if constexpr (requires { widget->setTitle(QString()); })
            widget->setTitle(texts.text(german));
        else
            widget->setText(texts.text(german));
    });
    return widget;
}

} // namespace velvorn
