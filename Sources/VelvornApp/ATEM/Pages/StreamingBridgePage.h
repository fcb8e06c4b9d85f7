#pragma once

#include "Concurrency/LifetimeGuard.h"
#include "Text/Message.h"

#include <QCoroTask>
#include <QWidget>

#include <memory>
#include <optional>

class QLabel;

namespace velvorn {

class ApplicationLauncher;
class KitButton;
class Localization;
class SectionHeading;

// The page "Streaming Bridge": the bridge has no open protocol, so the page explains that
// and opens the vendor's setup utility. It needs no device. The outcome is kept as a message,
// so it is worded anew when the language changes.
class StreamingBridgePage final : public QWidget {
    Q_OBJECT

public:
    StreamingBridgePage(std::shared_ptr<ApplicationLauncher> launcher, const Localization& localization,
                        QWidget* parent = nullptr);

    // The button's action: clears the outcome, looks the utility up and, when it is
    // installed, opens it; the outcome shows when the system has answered.
    void openATEMSetup();

    // In the window's language.
    std::optional<QString> launchErrorMessage() const;
    bool didLaunch() const { return m_outcome.didLaunch; }
    KitButton* openButton() const { return m_button; }
    QLabel* statusText() const { return m_status; }

private:
    void build();
    void retranslate();
    void showOutcome();
    QCoro::Task<void> launch(QString location);

    std::shared_ptr<ApplicationLauncher> m_launcher;
    const Localization& m_localization;
    SectionHeading* m_heading = nullptr;
    QLabel* m_about = nullptr;
    QLabel* m_remote = nullptr;
    KitButton* m_button = nullptr;
    QLabel* m_status = nullptr;
    struct Outcome {
        std::optional<Message> error;
        bool didLaunch = false;
    };
    Outcome m_outcome;
    LifetimeGuard m_lifetime; // last: expires first
};

} // namespace velvorn
