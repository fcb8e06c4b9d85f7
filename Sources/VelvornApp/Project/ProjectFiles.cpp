#include "Project/ProjectFiles.h"

#include "Files/AtomicFile.h"

#include <QFile>
#include <QFileInfo>

namespace velvorn::ProjectFiles {

QString suggestedFileName(const QString& displayName, const QString& kindName)
{
    // A device's name must not lead the dialog into another folder.
    QString name = displayName;
    name.replace(u'/', u'-').replace(QChar(u'\0'), u'-');
    return name + QStringLiteral(" — ") + kindName + QStringLiteral(".json");
}

Notice save(const QByteArray& encoded, const QString& path)
{
    if (const auto error = writeFileAtomically(path, encoded))
        return {Message(QStringLiteral("Sichern fehlgeschlagen: %@"), {*error}), true};
    return {Message(QStringLiteral("Gesichert: %@"), {QFileInfo(path).fileName()}), false};
}

Bytes read(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {{}, Message::verbatim(file.errorString())};
    const Message tooLarge(QStringLiteral("Die Datei ist größer als 64 MiB."));
    if (file.size() > largestFile)
        return {{}, tooLarge};
    // A special file may report no size and never end: read one byte beyond the limit at most.
    QByteArray data = file.read(largestFile + 1);
    if (data.size() > largestFile)
        return {{}, tooLarge};
    if (file.error() != QFileDevice::NoError)
        return {{}, Message::verbatim(file.errorString())};
    return {std::move(data), std::nullopt};
}

Notice unreadableMessage(const Message& reason)
{
    return {Message(QStringLiteral("Die Datei konnte nicht gelesen werden: %@"), {reason}), true};
}

Notice newerVersionMessage()
{
    return {Message(QStringLiteral("Diese Datei stammt aus einer neueren Version von Velvorn.")), true};
}

} // namespace velvorn::ProjectFiles
