#pragma once

#include <QObject>

#include <functional>

namespace velvorn {

// What the window needs of the application's update check: whether a check may start now,
// and starting one. The update check of the application implements it; a build without
// one passes none, and the update controls then stay disabled.
class UpdateService : public QObject {
    Q_OBJECT

public:
    using QObject::QObject;

    virtual bool kannPruefen() const = 0;
    // Starts a check at once; it shows its outcome itself.
    virtual void jetztPruefen() = 0;

signals:
    // After kannPruefen() changed.
    void changed();
};

// Calls `follow` with the current value of kannPruefen at once and with every later value,
// as long as `context` lives. Without a service it is called once, with false.
void followKannPruefen(UpdateService* service, QObject* context, const std::function<void(bool)>& follow);

} // namespace velvorn
