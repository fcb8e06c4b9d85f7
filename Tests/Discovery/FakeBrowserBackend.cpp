#include "FakeBrowserBackend.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <stdexcept>

namespace velvorn::test {

namespace {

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

void FakeBrowserBackend::Browse::results(const QStringList& names) const
{
    if (cancelled)
        return;
    std::vector<BrowseResult> results;
    for (const QString& name : names)
        results.push_back({name, serviceType, QStringLiteral("local")});
    onResults(results);
}

void FakeBrowserBackend::Resolve::finish(const std::optional<ResolvedEndpoint>& endpoint)
{
    if (cancelled || finished)
        return;
    finished = true;
    onResolved(endpoint);
}

FakeBrowserBackend::Browse& FakeBrowserBackend::Log::browse(const QString& serviceType) const
{
    for (auto it = browses.rbegin(); it != browses.rend(); ++it) {
        if ((*it)->serviceType == serviceType)
            return **it;
    }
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
    auto record = std::make_shared<Browse>(Browse {serviceType, std::move(onState), std::move(onResults)});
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
