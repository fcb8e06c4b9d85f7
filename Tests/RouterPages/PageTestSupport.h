#pragma once

#include "FakeTcpDevice.h"
#include "Preferences/MemoryPreferencesStore.h"
#include "Sprache/Localization.h"
#include "Support/AsyncTest.h"

#include <QByteArray>
#include <QFocusEvent>
#include <QLineEdit>
#include <QMenu>
#include <QString>

#include <memory>

namespace velvorn::test {

inline std::unique_ptr<Localization> localizationIn(const char* language)
{
    return std::make_unique<Localization>(std::make_shared<MemoryPreferencesStore>(),
                                          QStringList {QString::fromLatin1(language)});
}

// A device on 127.0.0.1 that greets with `greeting` and acknowledges every command block;
// `echo` makes it report the command's block back as its new state, as a router does.
inline void answerBlocks(FakeTcpDevice& device, QByteArray greeting, bool echo)
{
    device.setGreeting(std::move(greeting));
    device.setResponder("\n\n", [echo](const QByteArray& request) {
        return echo ? QByteArray("ACK\n\n") + request + "\n\n" : QByteArray("ACK\n\n");
    });
}

// The texts of a menu's entries, separators left out.
inline QStringList entryTexts(const QWidget& menu)
{
    QStringList texts;
    for (const QAction* action : menu.actions()) {
        if (!action->isSeparator())
            texts << action->text();
    }
    return texts;
}

inline QAction* entry(const QWidget& menu, const QString& text)
{
    for (QAction* action : menu.actions()) {
        if (action->text() == text)
            return action;
    }
    return nullptr;
}

inline void loseFocus(QLineEdit* field)
{
    QFocusEvent event(QEvent::FocusOut, Qt::TabFocusReason);
    QCoreApplication::sendEvent(field, &event);
}

} // namespace velvorn::test
