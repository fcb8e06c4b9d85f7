#pragma once

#include <QObject>
#include <QString>
#include <QStringList>

#include <chrono>
#include <functional>
#include <map>
#include <mutex>
#include <optional>

namespace velvorn {

// Whether a preferences store could keep what it was given: from the first write that fails
// (or runs so long that it must be told) it names where the store tried, until a write has
// stored everything changed; and from a change the store refused until that key is set to a
// value it accepts, or removed. Writes may come from any thread; the signals are sent from
// the writing one.
class PreferencesWriteStatus final : public QObject {
    Q_OBJECT

public:
    using Clock = std::chrono::steady_clock;

    using QObject::QObject;

    // Where writes failed, or where one is under way for longer than it may take unnoticed;
    // none while everything is written or on its way.
    std::optional<QString> failedAt() const;
    // The outcome of one write: none when it worked, else where it tried. A refusal stays.
    void record(const std::optional<QString>& failedAt);
    // The store refused a change of `key` (it would not come back as it was): told until
    // the key is changed as the store accepts.
    void refused(const QString& key, const QString& where);
    void accepted(const QString& key);

    // The lines of the file the store kept aside when it started, named by their keys, and
    // the key that holds them.
    const QStringList& keptAside() const { return m_keptAside; }
    const QString& keptAsideUnder() const { return m_keptAsideUnder; }
    void setKeptAside(QStringList keys, QString under);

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
    std::optional<QString> failedAtLocked() const;
    // Whether failedAt() now differs from what `changed` told last; it is told now.
    bool newsLocked();

    mutable std::mutex m_mutex;
    std::optional<QString> m_failedAt;
    std::map<QString, QString> m_refused;
    std::optional<QString> m_told;
    QStringList m_keptAside;
    QString m_keptAsideUnder;
    std::optional<Clock::time_point> m_writingSince;
    QString m_writingAt;
    std::chrono::milliseconds m_hangAfter = std::chrono::seconds(3);
    std::function<bool()> m_waiting;
};

} // namespace velvorn
