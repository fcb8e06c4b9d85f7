#pragma once

#include "Desktop/ApplicationDataFolders.h"
#include "SuperSource/PresetCatalog.h"
#include "Text/Message.h"

#include <QObject>
#include <QString>
#include <QStringList>

#include <optional>

namespace velvorn {

class Localization;

// The catalogue of ready-made SuperSource presets, read once per run from the file
// "presets.json" of the first of the application's data folders that has one (see
// applicationDataFolders: the resource folder beside the executable, the executable's
// own folder, the installed data folder; in each "Presets/presets.json" before the
// folder's top level). A failed load is not repeated: the page shows loadError instead.
class PresetCatalogStore final : public QObject {
    Q_OBJECT

public:
    static constexpr auto bundleName = applicationBundleFolder;

    // Over the data folders of the running executable and the application's text lookup.
    static PresetCatalogStore& shared();

    // Looks in the resource folder beside `executableFolder` and in that folder itself.
    PresetCatalogStore(const QString& executableFolder, const Localization& texts, QObject* parent = nullptr);
    // Looks in `dataFolders`, in their order.
    PresetCatalogStore(QStringList dataFolders, const Localization& texts, QObject* parent = nullptr);

    const PresetCatalog& catalog() const { return m_catalog; }
    // In the language current when asked, so a later language change shows it anew.
    std::optional<QString> loadError() const;
    bool didLoad() const { return m_didLoad; }

    // The first pack not of kind "animated", and the first of kind "animated".
    std::optional<PresetPack> staticPack() const { return m_catalog.staticPack(); }
    std::optional<PresetPack> animatedPack() const { return m_catalog.animatedPack(); }

    // Reads the catalogue the first time; does nothing afterwards, also after a failure.
    void loadIfNeeded();

    // Where the catalogue lies, or nothing.
    QString presetsPath() const;

signals:
    void changed();

private:
    QStringList m_dataFolders;
    const Localization& m_texts;
    PresetCatalog m_catalog = PresetCatalog::empty();
    // The German text of the failure and the reader's own description, if any.
    struct LoadFailure {
        QString german;
        std::optional<Message> description;
    };
    std::optional<LoadFailure> m_loadFailure;
    bool m_didLoad = false;
};

} // namespace velvorn
