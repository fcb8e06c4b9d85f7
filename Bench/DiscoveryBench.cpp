// The device search taking in services that turn up one at a time, as Avahi reports them,
// each service its own report. Beside it, the floor measured in the same run: the same
// reports handed over the same way (queued onto the main thread) to a receiver that only
// keeps the last one. The figure is the time per service; a time per service that stays
// flat from 100 to 10,000 services means a change costs the same whatever is listed.

#include "Discovery/DeviceDiscovery.h"
#include "Support/Bench.h"

#include <QCoreApplication>
#include <QObject>

#include <cstdio>
#include <functional>
#include <map>
#include <memory>
#include <utility>
#include <vector>

namespace velvorn::bench {

namespace {

// Browses that report what the benchmark says, and resolves that answer at once.
class BenchBackend final : public ServiceBrowserBackend {
public:
    struct Handle final : ServiceBrowse, ServiceResolve {};

    std::unique_ptr<ServiceBrowse> browse(const QString& serviceType, StateHandler onState, ResultsHandler onResults) override
    {
        onState({BrowserState::Kind::ready, std::nullopt});
        reporters[serviceType] = std::move(onResults);
        return std::make_unique<Handle>();
    }

    std::unique_ptr<ServiceResolve> resolve(const BrowseResult& service, ResolveHandler onResolved) override
    {
        onResolved(ResolvedEndpoint {ResolvedEndpoint::Kind::ipv4, QStringLiteral("10.0.%1").arg(service.name.size()), 9990});
        return std::make_unique<Handle>();
    }

    std::map<QString, ResultsHandler> reporters;
};

std::vector<BrowseResult> services(int count)
{
    std::vector<BrowseResult> result;
    for (int i = 0; i < count; ++i)
        result.push_back({QStringLiteral("Smart Videohub %1").arg(i), QStringLiteral("_videohub._tcp"), QStringLiteral("local")});
    return result;
}

// Reports the services one at a time, the first report fresh, and lets the main thread
// take in each report.
void reportOneAtATime(const std::vector<BrowseResult>& all, const std::function<void(const BrowseChanges&)>& report)
{
    bool fresh = true;
    for (const BrowseResult& service : all) {
        report(BrowseChanges {std::exchange(fresh, false), {service}, {}});
        QCoreApplication::sendPostedEvents();
    }
}

Seconds search(const std::vector<BrowseResult>& all)
{
    auto backend = std::make_unique<BenchBackend>();
    BenchBackend& browsers = *backend;
    DeviceDiscovery discovery([](const QString& text) { return text; }, std::move(backend));
    discovery.start();
    QCoreApplication::sendPostedEvents();
    const auto report = browsers.reporters.at(DeviceDiscovery::serviceType(DeviceDiscovery::Kind::videohub));
    const Seconds time = timed([&] { reportOneAtATime(all, report); });
    if (discovery.found().size() != all.size())
        std::fprintf(stderr, "the search lists %zu of %zu services\n", discovery.found().size(), all.size());
    return time;
}

Seconds handover(const std::vector<BrowseResult>& all)
{
    QObject receiver;
    BrowseChanges last;
    const auto report = [&](const BrowseChanges& changes) {
        QMetaObject::invokeMethod(&receiver, [&last, changes] { last = changes; }, Qt::QueuedConnection);
    };
    return timed([&] { reportOneAtATime(all, report); });
}

} // namespace

int run()
{
    std::printf("Device search, services reported one at a time (time per service, median of rounds)\n");
    for (const int count : {100, 1'000, 10'000}) {
        const std::vector<BrowseResult> all = services(count);
        const int rounds = 5;
        std::vector<Seconds> searchRounds, floorRounds;
        for (int round = 0; round < rounds; ++round) {
            floorRounds.push_back(handover(all));
            searchRounds.push_back(search(all));
        }
        printRatio("search, " + QString::number(count).toStdString() + " services", median(searchRounds),
                   median(floorRounds), count, 10.0);
    }
    return 0;
}

} // namespace velvorn::bench
