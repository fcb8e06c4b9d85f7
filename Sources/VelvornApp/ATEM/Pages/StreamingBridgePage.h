#pragma once

#include "Concurrency/LifetimeGuard.h"

#include <QCoroTask>
#include <QWidget>

#include <memory>
#include <optional>

class QLabel;

namespace velvorn {

class ApplicationLauncher;
class KitButton;
class Localization;

// The page "Streaming Bridge": the bridge has no open protocol, so the page explains that
// and opens the vendor's setup utility. It needs no device.
class StreamingBridgePage final : public QWidget {
    Q_OBJECT

public:
    StreamingBridgePage(std::shared_ptr<ApplicationLauncher> launcher, const Localization& localization,
                        QWidget* parent = nullptr);

    // The button's action: clears the outcome, looks the utility up and, when it is
    // installed, opens it; the outcome shows when the system has answered.
    void openATEMSetup();

    const std::optional<QString>& launchErrorMessage() const { return m_launchError; }
    bool didLaunch() const { return m_didLaunch; }
    KitButton* openButton() const { return m_button; }
    QLabel* statusText() const { return m_status; }

private:
    void build();
    void showOutcome();
    QCoro::Task<void> launch(QString location);

    std::shared_ptr<ApplicationLauncher> m_launcher;
    const Localization& m_localization;
    QWidget* m_frame = nullptr;
    KitButton* m_button = nullptr;
    QLabel* m_status = nullptr;
    std::optional<QString> m_launchError;
    bool m_didLaunch = false;
    LifetimeGuard m_lifetime; // last: expires first
};

} // namespace velvorn
