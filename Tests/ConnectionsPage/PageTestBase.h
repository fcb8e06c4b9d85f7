#pragma once

#include "FakeBrowserBackend.h"
#include "FakeConnectionsModel.h"
#include "Preferences/MemoryPreferencesStore.h"
#include "Sprache/Localization.h"
#include "Support/AsyncTest.h"

#include <QCoreApplication>
#include <QWidget>

#include <gtest/gtest.h>

namespace velvorn::test {

inline const QString atemType = QStringLiteral("_switcher_ctrl._udp");
inline const QString videohubType = QStringLiteral("_videohub._tcp");

// A German interface, a model of real sessions, a search driven by hand, and a window to
// put widgets in.
class PageTestBase : public ::testing::Test {
protected:
    static Localization localizationIn(const char* language)
    {
        return Localization(std::make_shared<MemoryPreferencesStore>(), {QString::fromLatin1(language)});
    }

    std::unique_ptr<DeviceDiscovery> makeDiscovery(std::chrono::milliseconds wartezeit = std::chrono::hours(24))
    {
        return std::make_unique<DeviceDiscovery>([this](const QString& german) { return german_.text(german); },
                                                 std::make_unique<FakeBrowserBackend>(log), wartezeit);
    }

    // Lets the search take in what the backend reported.
    static void deliver() { QCoreApplication::processEvents(); }

    void found(const QString& type, const QStringList& names)
    {
        log->browse(type).results(names);
        deliver();
    }

    void resolve(const QString& name, const QString& host)
    {
        log->resolve(name).finish(ResolvedEndpoint {ResolvedEndpoint::Kind::ipv4, host, 9990});
        deliver();
    }

    // The same for a name that several service types carry.
    void resolveIn(const QString& type, const QString& name, const QString& host)
    {
        for (const auto& pending : log->resolves) {
            if (pending->service.name == name && pending->service.type == type)
                pending->finish(ResolvedEndpoint {ResolvedEndpoint::Kind::ipv4, host, 9990});
        }
        deliver();
    }

    // The widgets go, then the sessions, whose tasks end on the event loop's next turns.
    void TearDown() override
    {
        qDeleteAll(window.findChildren<QWidget*>(Qt::FindDirectChildrenOnly));
        model.clear();
        spinFor(std::chrono::milliseconds(50));
    }

    Localization german_ = localizationIn("de");
    std::shared_ptr<FakeBrowserBackend::Log> log = std::make_shared<FakeBrowserBackend::Log>();
    FakeConnectionsModel model {german_};
    QWidget window;
};

} // namespace velvorn::test
