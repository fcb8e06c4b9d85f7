/*
 * Stands in for service browsing: it records what is started and lets a test fire the callbacks by
 * hand. The log and the returned handle share one record, so the test can still inspect it after
 * the handle is gone. Destroying the handle marks the record cancelled, and from then on its
 * callbacks are held back. Callbacks run directly inside the test's call.
 */
#include "FakeBrowserBackend.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <stdexcept>

namespace velvorn::test {

namespace {

// Implements both handle interfaces, so one template serves browses and resolves alike.
template <typename Record>
class CancellingHandle final : public ServiceBrowse, public ServiceResolve {
public:
    explicit CancellingHandle(std::shared_ptr<Record> record) : m_record(std::move(record)) {}
    ~CancellingHandle() override { m_record->cancelled = true; }

private:
    std::shared_ptr<Record> m_record;
};

} // namespace

void FakeBrowserBackend::Browse::report(const BrowserState& state) const
{
    if (!cancelled)
        onState(state);
}

void FakeBrowserBackend::Browse::results(const QStringList& names)
{
    if (cancelled)
        return;
    // With B, A listed before and A, C, A given now, the set becomes A, C: B is gone and C has
    // appeared.
    BrowseChanges changes;
    changes.fresh = !reported;
    reported = true;
    QStringList now;
    for (const QString& name : names) {
        if (!now.contains(name))
            now << name;
    }
    for (const QString& name : std::as_const(listed)) {
        if (!now.contains(name))
            changes.gone.push_back({name, serviceType, QStringLiteral("local")});
    }
    for (const QString& name : std::as_const(now)) {
        if (!listed.contains(name))
            changes.appeared.push_back({name, serviceType, QStringLiteral("local")});
    }
    // Stored before the callback, so a report made from inside it would be compared with the new
    // set.
    listed = now;
    onResults(changes);
}

void FakeBrowserBackend::Resolve::finish(const std::optional<ResolvedEndpoint>& endpoint)
{
    if (cancelled || finished)
        return;
    // Set before the callback, so a second finish does nothing, even from within it.
    finished = true;
    onResolved(endpoint);
}

FakeBrowserBackend::Browse& FakeBrowserBackend::Log::browse(const QString& serviceType) const
{
    // Searched from the end, because a restart adds another browse of the same type behind the
    // cancelled one.
    for (auto it = browses.rbegin(); it != browses.rend(); ++it) {
        if ((*it)->serviceType == serviceType)
            return **it;
    }
    // An exception ends the test with the missing type named, where a reference could not express
    // "none".
    throw std::runtime_error("no browse of " + serviceType.toStdString());
}

FakeBrowserBackend::Resolve& FakeBrowserBackend::Log::resolve(const QString& name) const
{
    for (auto it = resolves.rbegin(); it != resolves.rend(); ++it) {
        if ((*it)->service.name == name)
            return **it;
    }
    throw std::runtime_error("no resolve of " + name.toStdString());
}

int FakeBrowserBackend::Log::resolveCount(const QString& name) const
{
    return int(std::count_if(resolves.begin(), resolves.end(),
                             [&](const auto& resolve) { return resolve->service.name == name; }));
}

int FakeBrowserBackend::Log::openResolveCount() const
{
    return int(std::count_if(resolves.begin(), resolves.end(),
                             [](const auto& resolve) { return !resolve->cancelled && !resolve->finished; }));
}

std::unique_ptr<ServiceBrowse> FakeBrowserBackend::browse(const QString& serviceType, StateHandler onState,
                                                          ResultsHandler onResults)
{
    auto record = std::make_shared<Browse>();
    record->serviceType = serviceType;
    record->onState = std::move(onState);
    record->onResults = std::move(onResults);
    m_log->browses.push_back(record);
    return std::make_unique<CancellingHandle<Browse>>(record);
}

std::unique_ptr<ServiceResolve> FakeBrowserBackend::resolve(const BrowseResult& service, ResolveHandler onResolved)
{
    auto record = std::make_shared<Resolve>(Resolve {service, std::move(onResolved)});
    m_log->resolves.push_back(record);
    return std::make_unique<CancellingHandle<Resolve>>(record);
}

} // namespace velvorn::test
