#pragma once

#include <QObject>

#include <chrono>

class QWidget;

namespace velvorn {

class Localization;
class SettingsPreferencesStore;

// Has the settings' waiting changes written when `window` closes, before the program ends;
// when they cannot be written, the window says so before it goes. The wait is bounded: a
// disk that does not answer is reported like one that failed, and its write is given up so
// that it cannot land afterwards.
class SettingsOnClose final : public QObject {
    Q_OBJECT

public:
    SettingsOnClose(QWidget& window, SettingsPreferencesStore& store, const Localization& localization,
                    std::chrono::milliseconds limit = std::chrono::seconds(10));

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QWidget& m_window;
    SettingsPreferencesStore& m_store;
    const Localization& m_localization;
    const std::chrono::milliseconds m_limit;
};

} // namespace velvorn
