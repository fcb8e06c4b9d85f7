#pragma once

#include <QProcess>
#include <QString>
#include <QTemporaryDir>

#include <memory>
#include <optional>
#include <vector>

namespace velvorn::test {

// An Avahi daemon for a test. One that runs already is used as it is; otherwise, as root,
// the system bus (when none answers) and avahi-daemon on the loopback interface alone are
// started, and stopped again at the end: nothing else is ever stopped. Test processes that
// use it run one after the other.
class AvahiTestDaemon {
public:
    AvahiTestDaemon();
    ~AvahiTestDaemon();

    AvahiTestDaemon(const AvahiTestDaemon&) = delete;
    AvahiTestDaemon& operator=(const AvahiTestDaemon&) = delete;

    bool available() const { return m_unavailable.isEmpty(); }
    // Why no daemon could be had, for the skip message.
    const QString& whyUnavailable() const { return m_unavailable; }
    // The daemon is this test's own, on the loopback interface only.
    bool ownDaemon() const { return bool(m_avahi); }

    struct Service {
        QString name;
        QString type;
        int port = 0;
        // Another host name than the machine's own, when not empty.
        QString host;
    };

    // A running avahi-publish; destroying it withdraws the service.
    struct Publication {
        struct Stop {
            void operator()(QProcess* process) const;
        };
        std::unique_ptr<QProcess, Stop> process;
        // The name the daemon established (another one when the name was taken).
        QString name;
    };

    // Announces the services all at once and waits until each is established; nothing
    // when one could not be announced.
    std::optional<std::vector<Publication>> publish(const std::vector<Service>& services) const;

private:
    bool systemBusAnswers() const;
    bool daemonRuns() const;
    void bringUp();
    std::unique_ptr<QProcess> startUntil(const QString& program, const QStringList& arguments,
                                         const QByteArray& readyMarker) const;

    int m_lockFd = -1;
    QString m_unavailable;
    QString m_avahiDaemon;
    QTemporaryDir m_directory;
    std::unique_ptr<QProcess> m_dbus;
    std::unique_ptr<QProcess> m_avahi;
};

} // namespace velvorn::test
