#pragma once

#include <QString>
#include <QVariant>

#include <cstdint>
#include <map>
#include <mutex>

namespace velvorn {

// The values of a preferences store in memory, by kept key, with a count of their changes
// so that a writer can tell whether what it wrote is still all there is. Any thread.
class PreferenceValues {
public:
    using Map = std::map<QString, QVariant>;

    struct Snapshot {
        Map values;
        // The number of changes the values include.
        std::uint64_t changes = 0;
    };

    PreferenceValues() = default;
    explicit PreferenceValues(Map values);

    bool contains(const QString& key) const;
    // Invalid when the key is absent.
    QVariant value(const QString& key) const;
    // A change counts only when it changes something.
    void set(const QString& key, const QVariant& value);
    void remove(const QString& key);

    Snapshot snapshot() const;
    std::uint64_t changes() const;

private:
    mutable std::mutex m_mutex;
    Map m_values;
    std::uint64_t m_changes = 0;
};

} // namespace velvorn
