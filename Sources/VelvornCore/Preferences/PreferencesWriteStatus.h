#pragma once

#include <QObject>
#include <QString>

#include <mutex>
#include <optional>

namespace velvorn {

// Whether a preferences store could keep what it was given: from the first write that fails
// it names where the store tried, until a later write works. Writes may come from any
// thread; `changed` is sent from the writing one.
class PreferencesWriteStatus final : public QObject {
    Q_OBJECT

public:
    using QObject::QObject;

    // Where the last write failed; none while writes work.
    std::optional<QString> failedAt() const;
    // The outcome of one write: none when it worked, else where it tried.
    void record(const std::optional<QString>& failedAt);

signals:
    void changed();

private:
    mutable std::mutex m_mutex;
    std::optional<QString> m_failedAt;
};

} // namespace velvorn
