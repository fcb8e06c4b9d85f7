#pragma once

#include <QDateTime>
#include <QWidget>

namespace velvorn {

class Localization;

// Names the device and the save time of the loaded file, and warns when the file was
// saved from another device than the one now chosen.
class LoadedProjectHeader final : public QWidget {
    Q_OBJECT

public:
    LoadedProjectHeader(const QString& deviceName, const QDateTime& savedAt, const QString& currentDeviceName,
                        const Localization& texts, QWidget* parent = nullptr);

    // Letter case, blanks and accents count; canonically equivalent forms are the same name.
    static bool warns(const QString& deviceName, const QString& currentDeviceName);
    // "Geladen: …" with the save time in the system's locale; the warning when there is one.
    static QString loadedLine(const QString& deviceName, const QDateTime& savedAt, const Localization& texts);
    static QString warningLine(const QString& deviceName, const QString& currentDeviceName, const Localization& texts);
};

} // namespace velvorn
