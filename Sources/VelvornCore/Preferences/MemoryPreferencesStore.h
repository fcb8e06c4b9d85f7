#pragma once

#include "Preferences/PreferencesStore.h"

#include <map>
#include <mutex>

namespace velvorn {

// A store that lives only as long as the object: for tests and for anything that must
// not reach the user's real preferences.
class MemoryPreferencesStore final : public PreferencesStore {
public:
    bool contains(const QString& key) const override;
    void remove(const QString& key) override;

protected:
    QVariant value(const QString& key) const override;
    void setValue(const QString& key, const QVariant& value) override;

private:
    mutable std::mutex m_mutex;
    std::map<QString, QVariant> m_values;
};

} // namespace velvorn
