#pragma once

#include <QString>

namespace velvorn {

// Connection state of every device client and session. Reasons compare exactly,
// character for character; `failed` never equals `connectionLost` with the same reason.
struct SwitcherConnectionState {
    enum class Kind { disconnected, connecting, connected, connectionLost, failed };

    Kind kind = Kind::disconnected;
    QString reason; // only for connectionLost and failed

    static SwitcherConnectionState disconnected() { return {Kind::disconnected, {}}; }
    static SwitcherConnectionState connecting() { return {Kind::connecting, {}}; }
    static SwitcherConnectionState connected() { return {Kind::connected, {}}; }
    static SwitcherConnectionState connectionLost(QString reason) { return {Kind::connectionLost, std::move(reason)}; }
    static SwitcherConnectionState failed(QString reason) { return {Kind::failed, std::move(reason)}; }

    bool isConnected() const { return kind == Kind::connected; }

    friend bool operator==(const SwitcherConnectionState& a, const SwitcherConnectionState& b)
    {
        if (a.kind != b.kind)
            return false;
        const bool hasReason = a.kind == Kind::connectionLost || a.kind == Kind::failed;
        return !hasReason || a.reason == b.reason;
    }
};

} // namespace velvorn
