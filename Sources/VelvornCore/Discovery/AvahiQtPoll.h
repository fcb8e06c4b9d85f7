#pragma once

#include <avahi-common/watch.h>

#include <QObject>

#include <memory>
#include <vector>

namespace velvorn {

// Avahi's main-loop interface on the Qt event loop: file descriptors are watched with
// socket notifiers and time-outs run on timers, so every Avahi callback runs on the
// thread that owns this object. Free everything Avahi made with it (its client) before
// destroying it.
class AvahiQtPoll final : public QObject {
public:
    AvahiQtPoll();
    ~AvahiQtPoll() override;

    AvahiQtPoll(const AvahiQtPoll&) = delete;
    AvahiQtPoll& operator=(const AvahiQtPoll&) = delete;

    const AvahiPoll* api() const { return &m_api; }

    // Avahi may free a watch or time-out from inside its own callback: the object is kept
    // until control is back in the event loop.
    void retire(QObject* object);

private:
    void purge();

    AvahiPoll m_api {};
    std::vector<std::unique_ptr<QObject>> m_retired;
    bool m_purgeQueued = false;
};

} // namespace velvorn
