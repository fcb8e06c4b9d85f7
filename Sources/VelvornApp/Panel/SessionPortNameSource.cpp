/*
 * Turns the listed router and switcher sessions into candidates for panelPortNames and passes on
 * their change signals as its own. The lists are fetched anew on each call, so a lookup sees the
 * current entries, while the signal connections are renewed only in listsChanged. A list function
 * that is not set counts as an empty list.
 */
#include "Panel/SessionPortNameSource.h"

#include "ATEM/ATEMSession.h"
#include "Videohub/VideohubSession.h"

namespace velvorn {

SessionPortNameSource::SessionPortNameSource(Routers routers, Switchers switchers, QObject* parent)
    : PanelPortNameSource(parent)
    , m_routers(std::move(routers))
    , m_switchers(std::move(switchers))
{
    listsChanged();
}

PanelPortNames SessionPortNameSource::portNames(const QString& routerAddress) const
{
    std::vector<PortNameCandidate> routers;
    for (VideohubSession* router : m_routers ? m_routers() : std::vector<VideohubSession*>()) {
        // Host and connection are read now, the labels only if this entry is chosen. The raw
        // pointer is used within this call alone.
        routers.push_back({router->host(), router->state().isConnected(), [router] {
                               PanelPortNames names;
                               for (const VideohubPortLabel& label : router->snapshot().inputLabels)
                                   names.emplace(label.index, label.label);
                               return names;
                           }});
    }
    std::vector<PortNameCandidate> switchers;
    for (ATEMSession* switcher : m_switchers ? m_switchers() : std::vector<ATEMSession*>()) {
        switchers.push_back({switcher->host(), switcher->state().isConnected(), [switcher] {
                                 PanelPortNames names;
                                 // Switcher inputs are numbered by list position: the first gets
                                 // 0, the second 1.
                                 std::int64_t position = 0;
                                 for (const SwitcherInput& input : switcher->inputs())
                                     names.emplace(position++, input.longName);
                                 return names;
                             }});
    }
    return panelPortNames(routerAddress, routers, switchers);
}

void SessionPortNameSource::listsChanged()
{
    // The old connections go first; an entry still listed would otherwise announce each change
    // twice.
    for (const QMetaObject::Connection& connection : m_followed)
        disconnect(connection);
    m_followed.clear();
    if (m_routers) {
        for (VideohubSession* router : m_routers())
            m_followed.push_back(connect(router, &DeviceSession::changed, this, &PanelPortNameSource::changed));
    }
    if (m_switchers) {
        for (ATEMSession* switcher : m_switchers())
            m_followed.push_back(connect(switcher, &ATEMSession::changed, this, &PanelPortNameSource::changed));
    }
    emit changed();
}

} // namespace velvorn
