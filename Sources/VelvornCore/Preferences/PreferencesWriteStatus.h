#pragma once

#include <QObject>
#include <QString>

#include <chrono>
#include <functional>
#include <mutex>
#include <optional>

namespace velvorn {

// Whether a preferences store could keep what it was given: from the first write that fails
// (or runs so long that it must be told) it names where the store tried, until a write has
// stored everything changed. Writes may come from any thread; the signals are sent from
// the writing one.
class PreferencesWriteStatus final : public QObject {
    Q_OBJECT

public:
    using Clock = std::chrono::steady_clock;

    using QObject::QObject;

    // Where writes failed, or where one is under way for longer than it may take unnoticed;
    // none while everything is written or on its way.
    std::optional<QString> failedAt() const;
    // The outcome of one write: none when it worked, else where it tried.
    void record(const std::optional<QString>& failedAt);

    // The writer's side: a write to `where` begins, and how it ended (none: it worked) and
    // whether everything changed is written with it.
    void writeBegins(const QString& where);
    void writeEnds(const std::optional<QString>& failedAt, bool everythingWritten);
    // When the write under way, if any, counts as hanging.
    std::optional<Clock::time_point> hangingFrom() const;
    // How long a write may take before it counts as hanging (a few seconds).
    void setHangAfter(std::chrono::milliseconds after);

    // Whether every change made is written; a store that cannot fail always has it written.
    bool everythingWritten() const;
    // How a store that writes later tells whether changes wait (main thread; none: nothing waits).
    void setWaiting(std::function<bool()> waiting);

signals:
    // failedAt() changed.
    void changed();
    // A write began or ended.
    void writing();

private:
    mutable std::mutex m_mutex;
    std::optional<QString> m_failedAt;
    std::optional<Clock::time_point> m_writingSince;
    QString m_writingAt;
    std::chrono::milliseconds m_hangAfter = std::chrono::seconds(3);
    std::function<bool()> m_waiting;
};

} // namespace velvorn
