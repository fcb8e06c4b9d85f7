/*
 * Keeps the published fields of a device entry and picks the name shown for it. The setters for
 * address and names store through publishAndReport(), which calls onChange even for an equal
 * value, while state and error text go through publish() alone and stay quiet unless they differ.
 * displayName() is worked out afresh on every call, so it needs no update when a field changes.
 */
#include "Session/DeviceSession.h"

#include "Error.h"
#include "Sprache/Localization.h"
#include "Text/Whitespace.h"

namespace velvorn {

DeviceSession::DeviceSession(QUuid id, QString host, QString customName, QString discoveredName,
                             const Localization& localization, QObject* parent)
    : QObject(parent)
    , m_id(id)
    , m_host(std::move(host))
    , m_customName(std::move(customName))
    , m_discoveredName(std::move(discoveredName))
    , m_localization(localization)
{
}

DeviceSession::~DeviceSession() = default;

void DeviceSession::setHost(QString host)
{
    publishAndReport(m_host, std::move(host));
}

void DeviceSession::setCustomName(QString name)
{
    publishAndReport(m_customName, std::move(name));
}

void DeviceSession::setDiscoveredName(QString name)
{
    publishAndReport(m_discoveredName, std::move(name));
}

void DeviceSession::setState(SwitcherConnectionState state)
{
    // changed() is emitted inside publish(), before the callback reads the field. A directly
    // connected slot that sets another state therefore makes this callback receive the newer one.
    if (publish(m_state, std::move(state)) && m_onStateChanged)
        m_onStateChanged(m_state);
}

void DeviceSession::setErrorMessage(std::optional<Message> message)
{
    publish(m_errorMessage, std::move(message));
}

void DeviceSession::reportChange() const
{
    if (m_onChange)
        m_onChange();
}

Message DeviceSession::failureMessage(const std::exception& error)
{
    return messageOf(error);
}

QString DeviceSession::displayName() const
{
    const QString custom = trimmingWhitespaceAndNewlines(m_customName);
    if (!custom.isEmpty())
        return custom;
    // Reached also when the custom name holds nothing but blanks or line breaks, since it was
    // trimmed first.
    if (const auto model = simulatedModelName())
        return *model;
    const QString reported = reportedDeviceName();
    if (!reported.isEmpty())
        return reported;
    if (!m_discoveredName.isEmpty())
        return m_discoveredName;
    // Line breaks count as content here: only blanks make an address empty.
    if (!trimmingWhitespace(m_host).isEmpty())
        return m_host;
    return m_localization.text(newEntryText());
}

} // namespace velvorn
