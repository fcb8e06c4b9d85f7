/*
 * Finds the preset file, reads it at most once and keeps either the catalogue or a description of
 * the failure. loadIfNeeded drives this: it asks presetsPath for the file, parses it and emits
 * changed whether the load worked or not. Listeners then read the catalogue or loadError.
 */
#include "SuperSource/PresetCatalogStore.h"

#include "Json/JsonError.h"
#include "Sprache/Localization.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace velvorn {

PresetCatalogStore& PresetCatalogStore::shared()
{
    // Lives as long as the process; the page reads it whenever it is shown.
    static PresetCatalogStore* const instance =
        new PresetCatalogStore(applicationDataFolders(), Localization::shared());
    return *instance;
}

PresetCatalogStore::PresetCatalogStore(const QString& executableFolder, const Localization& texts, QObject* parent)
    : PresetCatalogStore(applicationDataFolders(executableFolder, QString(), {}), texts, parent)
{
}

// The store keeps a reference to the texts, so they must outlive it.
PresetCatalogStore::PresetCatalogStore(QStringList dataFolders, const Localization& texts, QObject* parent)
    : QObject(parent)
    , m_dataFolders(std::move(dataFolders))
    , m_texts(texts)
{
}

QString PresetCatalogStore::presetsPath() const
{
    const QString file = QStringLiteral("presets.json");
    const QString inPresets = QStringLiteral("Presets/presets.json");
    // In each folder the subfolder "Presets" before the top level.
    for (const QString& path : m_dataFolders) {
        const QDir folder(path);
        if (!folder.exists())
            continue;
        for (const QString& candidate : {inPresets, file}) {
            const QFileInfo info(folder.filePath(candidate));
            if (info.isFile())
                return info.filePath();
        }
    }
    return {};
}

std::optional<QString> PresetCatalogStore::loadError() const
{
    if (!m_loadFailure)
        return std::nullopt;
    // The failure is stored untranslated and put into words here, on each call.
    const QString text = m_texts.text(m_loadFailure->german);
    return m_loadFailure->description ? text + QLatin1Char(' ') + m_texts.render(*m_loadFailure->description) : text;
}

void PresetCatalogStore::loadIfNeeded()
{
    if (m_didLoad)
        return;
    // Set before any work, so failed loads count too and a listener that calls back in on changed
    // returns at once.
    m_didLoad = true;

    const QString path = presetsPath();
    if (path.isEmpty()) {
        m_loadFailure = LoadFailure{QStringLiteral("Die Vorlagen sind in dieser App-Fassung nicht enthalten."), std::nullopt};
        emit changed();
        return;
    }

    const auto unreadable = [this](const Message& description) {
        m_loadFailure = LoadFailure{QStringLiteral("Die Vorlagen ließen sich nicht lesen:"), description};
        emit changed();
    };
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        unreadable(Message::verbatim(file.errorString()));
        return;
    }
    try {
        // If parsing throws, the assignment never happens and the catalogue stays the empty one it
        // began as.
        m_catalog = PresetCatalog::fromDocument(file.readAll());
    } catch (const JsonReadError& error) {
        unreadable(error.messageValue());
        return;
    }
    emit changed();
}

} // namespace velvorn
