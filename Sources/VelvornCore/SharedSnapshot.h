#pragma once

#include <memory>

namespace velvorn {

// The snapshot a connection keeps and announces. Announcing shares it; a merge changes
// it in place, and copies it first only while an announced event still holds it.
template <typename Snapshot>
class SharedSnapshot {
public:
    const Snapshot& get() const { return *m_value; }
    Snapshot& edit()
    {
        if (m_value.use_count() > 1)
            m_value = std::make_shared<Snapshot>(*m_value);
        return *m_value;
    }
    std::shared_ptr<const Snapshot> share() const { return m_value; }
    void reset() { m_value = std::make_shared<Snapshot>(); }

private:
    std::shared_ptr<Snapshot> m_value = std::make_shared<Snapshot>();
};

} // namespace velvorn
