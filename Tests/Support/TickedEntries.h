#pragma once

#include <QAction>
#include <QWidget>
#include <QStringList>

namespace velvorn::test {

// The texts of a list's entries that carry the tick, in their order.
inline QStringList tickedEntries(const QWidget& list)
{
    QStringList texts;
    for (const QAction* entry : list.actions()) {
        if (entry->isChecked())
            texts << entry->text();
    }
    return texts;
}

} // namespace velvorn::test
