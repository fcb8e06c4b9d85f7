#include "UI/SessionLifetime.h"

#include <QPointer>
#include <QWidget>

#include <vector>

namespace velvorn {

void hearWhileSessionLives(QWidget& page, const QObject& session, std::initializer_list<const QObject*> sources)
{
    const std::vector<QPointer<const QObject>> heard(sources.begin(), sources.end());
    QObject::connect(&session, &QObject::destroyed, &page, [&page, heard] {
        page.hide();
        // The parts as they stand now: rows or panels made since the page was built as well.
        QList<QObject*> parts = page.findChildren<QObject*>();
        parts.prepend(&page);
        for (const QPointer<const QObject>& source : heard) {
            if (!source)
                continue;
            for (const QObject* part : parts)
                QObject::disconnect(source.data(), nullptr, part, nullptr);
        }
    });
}

} // namespace velvorn
