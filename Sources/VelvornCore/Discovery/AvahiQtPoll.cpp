/*
 * Runs Avahi's watches and time-outs on the Qt event loop. Avahi reaches this code through the
 * function table in m_api, whose userdata leads back to the poll object, and gets a pair of socket
 * notifiers or a timer for each request. When one of these fires, the stored callback runs with
 * Avahi's own userdata. Freeing an object only silences it and hands it to retire(); a queued
 * purge() deletes it once no callback of its own can still be on the stack.
 */
#include "Discovery/AvahiQtPoll.h"

#include <avahi-common/timeval.h>

#include <QSocketNotifier>
#include <QTimer>

#include <sys/time.h>

#include <algorithm>

using velvorn::AvahiQtPoll;

// Avahi names these types but leaves their contents to the main loop.
struct AvahiWatch final : QObject {
    AvahiWatch(AvahiQtPoll* poll, int fd, AvahiWatchEvent wanted, AvahiWatchCallback callback, void* userdata)
        : poll(poll)
        , fd(fd)
        , callback(callback)
        , userdata(userdata)
        , reading(fd, QSocketNotifier::Read, this)
        , writing(fd, QSocketNotifier::Write, this)
    {
        QObject::connect(&reading, &QSocketNotifier::activated, this, [this] { fire(AVAHI_WATCH_IN); });
        QObject::connect(&writing, &QSocketNotifier::activated, this, [this] { fire(AVAHI_WATCH_OUT); });
        // Socket notifiers start enabled, so the direction Avahi did not ask for has to be
        // switched off here.
        update(wanted);
    }

    void update(AvahiWatchEvent wanted)
    {
        reading.setEnabled(!retired && (wanted & AVAHI_WATCH_IN));
        writing.setEnabled(!retired && (wanted & AVAHI_WATCH_OUT));
    }

    void fire(AvahiWatchEvent event)
    {
        if (retired)
            return;
        // Set before the callback, because Avahi may ask watchGetEvents() from inside it what
        // happened. Each notifier reports its own direction, so this holds one flag at a time.
        happened = event;
        // The callback may free this watch; it stays allocated, retired, until later.
        callback(this, fd, event, userdata);
        if (!retired)
            happened = AvahiWatchEvent(0);
    }

    AvahiQtPoll* poll;
    int fd;
    AvahiWatchCallback callback;
    void* userdata;
    AvahiWatchEvent happened = AvahiWatchEvent(0);
    bool retired = false;
    // The notifiers are members as well as children of this watch: they are destroyed before the
    // QObject base, which then finds no child left to delete.
    QSocketNotifier reading;
    QSocketNotifier writing;
};

struct AvahiTimeout final : QObject {
    AvahiTimeout(AvahiQtPoll* poll, const struct timeval* when, AvahiTimeoutCallback callback, void* userdata)
        : poll(poll)
        , callback(callback)
        , userdata(userdata)
    {
        timer.setSingleShot(true);
        QObject::connect(&timer, &QTimer::timeout, this, [this] {
            if (!retired)
                this->callback(this, this->userdata);
        });
        update(when);
    }

    // Avahi gives an absolute time of day, or none to disarm.
    void update(const struct timeval* when)
    {
        timer.stop();
        if (!when || retired)
            return;
        struct timeval now {};
        gettimeofday(&now, nullptr);
        const AvahiUsec left = avahi_timeval_diff(when, &now);
        // Rounded up, so that the timer does not run out early: 1500 µs left give 2 ms. A time
        // already past gives 0 and fires on the next pass of the event loop.
        const AvahiUsec milliseconds = std::max<AvahiUsec>(0, (left + 999) / 1000);
        // The cap of 86,400,000 ms keeps the value within int.
        timer.start(int(std::min<AvahiUsec>(milliseconds, 24 * 3600 * 1000)));
    }

    AvahiQtPoll* poll;
    AvahiTimeoutCallback callback;
    void* userdata;
    bool retired = false;
    QTimer timer;
};

namespace velvorn {

namespace {

AvahiQtPoll* pollOf(const AvahiPoll* api) { return static_cast<AvahiQtPoll*>(api->userdata); }

AvahiWatch* watchNew(const AvahiPoll* api, int fd, AvahiWatchEvent event, AvahiWatchCallback callback, void* userdata)
{
    return new AvahiWatch(pollOf(api), fd, event, callback, userdata);
}

void watchUpdate(AvahiWatch* watch, AvahiWatchEvent event) { watch->update(event); }

AvahiWatchEvent watchGetEvents(AvahiWatch* watch) { return watch->happened; }

void watchFree(AvahiWatch* watch)
{
    // Must come before update(), which keeps both notifiers off once the watch is retired.
    watch->retired = true;
    watch->update(AvahiWatchEvent(0));
    watch->poll->retire(watch);
}

AvahiTimeout* timeoutNew(const AvahiPoll* api, const struct timeval* when, AvahiTimeoutCallback callback, void* userdata)
{
    return new AvahiTimeout(pollOf(api), when, callback, userdata);
}

void timeoutUpdate(AvahiTimeout* timeout, const struct timeval* when) { timeout->update(when); }

void timeoutFree(AvahiTimeout* timeout)
{
    timeout->retired = true;
    timeout->timer.stop();
    timeout->poll->retire(timeout);
}

} // namespace

AvahiQtPoll::AvahiQtPoll()
{
    m_api.userdata = this;
    m_api.watch_new = watchNew;
    m_api.watch_update = watchUpdate;
    m_api.watch_get_events = watchGetEvents;
    m_api.watch_free = watchFree;
    m_api.timeout_new = timeoutNew;
    m_api.timeout_update = timeoutUpdate;
    m_api.timeout_free = timeoutFree;
}

// Objects still waiting in m_retired are deleted with it; the queued purge is dropped along with
// this object.
AvahiQtPoll::~AvahiQtPoll() = default;

void AvahiQtPoll::retire(QObject* object)
{
    // Takes ownership. One queued purge serves all objects retired before it runs.
    m_retired.emplace_back(object);
    if (m_purgeQueued)
        return;
    m_purgeQueued = true;
    QMetaObject::invokeMethod(this, [this] { purge(); }, Qt::QueuedConnection);
}

void AvahiQtPoll::purge()
{
    m_purgeQueued = false;
    m_retired.clear();
}

} // namespace velvorn
