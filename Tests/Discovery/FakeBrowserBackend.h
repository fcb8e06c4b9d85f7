#pragma once

#include "Discovery/ServiceBrowserBackend.h"

#include <QString>
#include <QStringList>

#include <memory>
#include <vector>

namespace velvorn::test {

// A browser backend that the test drives by hand. It keeps the contract of a real one:
// a browse or resolve whose handle was destroyed never calls back.
class FakeBrowserBackend final : public ServiceBrowserBackend {
public:
    struct Browse {
        QString serviceType;
        StateHandler onState;
        ResultsHandler onResults;
        bool cancelled = false;

        void report(const BrowserState& state) const;
        // Reports what changed from the set it reported before to `names` (the complete set
        // now): gone names, then new ones in their order. The first report is fresh.
        void results(const QStringList& names);

        QStringList listed;
        bool reported = false;
    };

    struct Resolve {
        BrowseResult service;
        ResolveHandler onResolved;
        bool cancelled = false;
        bool finished = false;

        void finish(const std::optional<ResolvedEndpoint>& endpoint);
    };

    // What the test sees: every browse and resolve ever started, also after the backend
    // itself was handed to a discovery.
    struct Log {
        std::vector<std::shared_ptr<Browse>> browses;
        std::vector<std::shared_ptr<Resolve>> resolves;

        // The newest browse of a service type.
        Browse& browse(const QString& serviceType) const;
        // The newest resolve of a service name.
        Resolve& resolve(const QString& name) const;
        int resolveCount(const QString& name) const;
        int openResolveCount() const;
    };

    explicit FakeBrowserBackend(std::shared_ptr<Log> log) : m_log(std::move(log)) {}

    std::unique_ptr<ServiceBrowse> browse(const QString& serviceType, StateHandler onState,
                                          ResultsHandler onResults) override;
    std::unique_ptr<ServiceResolve> resolve(const BrowseResult& service, ResolveHandler onResolved) override;

private:
    std::shared_ptr<Log> m_log;
};

} // namespace velvorn::test
