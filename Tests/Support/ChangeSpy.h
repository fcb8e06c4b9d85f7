#pragma once

#include "Support/AsyncTest.h"

#include <QObject>
#include <QSignalSpy>

namespace velvorn::test {

// Counts the `changed()` signals of an observable object and waits for more of them.
class ChangeSpy {
public:
    template <typename Object>
    explicit ChangeSpy(Object* object)
        : m_spy(object, &Object::changed)
    {
    }

    int count() const { return int(m_spy.count()); }

    // Waits until at least `total` signals were seen since the spy was made.
    bool waitForCount(int total, std::chrono::milliseconds deadline = generousDeadline)
    {
        return waitUntil([&] { return count() >= total; }, deadline);
    }

    // Waits until the observed state satisfies `condition`, checking after each signal.
    bool waitFor(const std::function<bool()>& condition, std::chrono::milliseconds deadline = generousDeadline)
    {
        return waitUntil(condition, deadline);
    }

private:
    QSignalSpy m_spy;
};

} // namespace velvorn::test
