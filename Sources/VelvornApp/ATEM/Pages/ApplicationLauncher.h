#pragma once

#include "Error.h"

#include <QCoroTask>
#include <QString>

#include <memory>
#include <optional>

namespace velvorn {

// Opening the application failed; the message is the system's own description.
class LaunchError final : public Error {
public:
    using Error::Error;
};

// One installed application that a page opens, found and started through the desktop.
class ApplicationLauncher {
public:
    virtual ~ApplicationLauncher() = default;

    // Where the application is installed, or none when it is not.
    virtual std::optional<QString> locate() const = 0;
    // Starts the application found at `location`, detached from this program; ends once
    // the system has answered, with LaunchError when it refused.
    virtual QCoro::Task<void> open(QString location) = 0;
};

// The vendor's setup utility ATEM Setup, looked up as the desktop entry whose id or name
// the build sets.
std::shared_ptr<ApplicationLauncher> makeAtemSetupLauncher();

} // namespace velvorn
