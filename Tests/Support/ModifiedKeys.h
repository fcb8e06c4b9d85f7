#pragma once

#include "Support/AsyncTest.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QSignalSpy>
#include <QTest>
#include <QWidget>

#include <gtest/gtest.h>

namespace velvorn::test {

// The text a keyboard on an X server sends with `key` (a digit or a letter) under
// `modifiers`: Ctrl makes a letter its control character, Alt and Meta leave it as it is.
inline QString typedText(Qt::Key key, Qt::KeyboardModifiers modifiers)
{
    if (key >= Qt::Key_A && key <= Qt::Key_Z) {
        if (modifiers & Qt::ControlModifier)
            return QString(QChar(char16_t(key - Qt::Key_A + 1)));
        const char16_t letter = char16_t(key - Qt::Key_A + ((modifiers & Qt::ShiftModifier) ? 'A' : 'a'));
        return QString(QChar(letter));
    }
    if (key >= Qt::Key_0 && key <= Qt::Key_9)
        return QString(QChar(char16_t(key)));
    return {};
}

// Presses `key` with `modifiers` as the window system delivers it: to the window of
// `focused`, where shortcuts come first, then to its focused widget.
inline void pressInWindow(QWidget& focused, Qt::Key key, Qt::KeyboardModifiers modifiers)
{
    QTest::sendKeyEvent(QTest::Click, focused.window()->windowHandle(), key, typedText(key, modifiers), modifiers);
}

inline QString keyName(Qt::Key key, Qt::KeyboardModifiers modifiers)
{
    return QKeySequence(QKeyCombination(modifiers, key)).toString();
}

// Digits and letters with Ctrl, Alt and Meta, each of which a list box's type-ahead would
// take as the first character of an entry; on the focused, closed `box` none opens its list
// or chooses. The box's window must be shown.
inline void expectNoModifiedKeyChooses(QComboBox& box)
{
    QSignalSpy chosen(&box, &QComboBox::activated);
    const int shown = box.currentIndex();
    for (const Qt::Key key : {Qt::Key_1, Qt::Key_0, Qt::Key_3, Qt::Key_9, Qt::Key_C, Qt::Key_B, Qt::Key_K}) {
        for (const Qt::KeyboardModifiers modifiers :
             {Qt::KeyboardModifiers(Qt::ControlModifier), Qt::KeyboardModifiers(Qt::AltModifier),
              Qt::KeyboardModifiers(Qt::MetaModifier), Qt::ControlModifier | Qt::ShiftModifier,
              Qt::ControlModifier | Qt::AltModifier}) {
            const QString name = keyName(key, modifiers);
            // The window system may still be handing the activation to a list closed before.
            QApplication::setActiveWindow(box.window());
            box.setFocus(Qt::TabFocusReason);
            ASSERT_TRUE(waitUntil([&] { return box.hasFocus(); })) << name.toStdString();
            pressInWindow(box, key, modifiers);
            EXPECT_FALSE(box.view()->isVisible()) << name.toStdString();
            EXPECT_EQ(box.currentIndex(), shown) << name.toStdString();
            if (box.view()->isVisible())
                box.hidePopup();
        }
    }
    EXPECT_EQ(chosen.count(), 0);
}

} // namespace velvorn::test
