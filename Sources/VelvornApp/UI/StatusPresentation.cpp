/*
 * Turns connection, transport, lock and port states into words and colours, and durations into
 * digits. The functions keep no state of their own. Fixed words are picked in German and then
 * looked up in the given localization, so the German text doubles as the key and changing it here
 * also changes what is looked up. A group's light is reduced from its members' states to a single
 * state, which can then be coloured like any other.
 */
#include "UI/StatusPresentation.h"

#include "Desktop/PlatformWording.h"
#include "UI/Theme.h"

#include <algorithm>

namespace velvorn {

using Kind = SwitcherConnectionState::Kind;

QString label(const SwitcherConnectionState& state, const Localization& localization)
{
    switch (state.kind) {
    case Kind::disconnected:
        return localization.text(QStringLiteral("Nicht verbunden"));
    case Kind::connecting:
        return localization.text(QStringLiteral("Verbinde …"));
    case Kind::connected:
        return localization.text(QStringLiteral("Verbunden"));
    case Kind::connectionLost:
        // The reason is inserted into the finished sentence, so this text and the one for a
        // failure skip the lookup.
        return QStringLiteral("Verbindung verloren (") + PlatformWording::forThisDesktop(state.reason) + QLatin1Char(')');
    case Kind::failed:
        return QStringLiteral("Fehlgeschlagen (") + PlatformWording::forThisDesktop(state.reason) + QLatin1Char(')');
    }
    // Reached only by a value outside the listed kinds; the switch has no default, which lets
    // compilers warn when a new kind is not handled.
    return {};
}

const QColor& statusColor(const SwitcherConnectionState& state)
{
    switch (state.kind) {
    case Kind::connectionLost:
    case Kind::failed:
        // The result is a reference passed on from Theme, not a copy made here.
        return Theme::danger();
    case Kind::disconnected:
        return Theme::textSecondary();
    case Kind::connecting:
        return Theme::accent();
    case Kind::connected:
        return Theme::success();
    }
    return Theme::textSecondary();
}

std::optional<SwitcherConnectionState> gruppenAmpel(const std::vector<SwitcherConnectionState>& zustaende,
                                                    const std::vector<bool>& simulatoren)
{
    std::vector<SwitcherConnectionState> real;
    // Entry i of both lists describes the same device; stopping at the shorter list keeps the
    // index valid in both.
    const std::size_t count = std::min(zustaende.size(), simulatoren.size());
    for (std::size_t i = 0; i < count; ++i) {
        if (!simulatoren[i])
            real.push_back(zustaende[i]);
    }
    if (real.empty()) {
        // The flag list decides whether the group is empty. With flags {true, true} no real entry
        // is left, but the group still gets the connecting light.
        if (simulatoren.empty())
            return std::nullopt;
        return SwitcherConnectionState::connecting();
    }
    const auto any = [&](Kind kind) {
        return std::any_of(real.begin(), real.end(), [kind](const auto& state) { return state.kind == kind; });
    };
    // The order is the ranking: {failed, connecting, connected} gives connected, and {failed,
    // connecting} gives connecting.
    if (any(Kind::connected))
        return SwitcherConnectionState::connected();
    if (any(Kind::connecting))
        return SwitcherConnectionState::connecting();
    // Only disconnected, lost or failed entries remain, so the order of the list decides: {failed,
    // disconnected} gives failed, with its reason kept.
    return real.front();
}

QString formatDuration(qint64 seconds)
{
    // Clamped before the division, so that no part turns negative: -5 gives "00:00".
    const qint64 total = std::max<qint64>(seconds, 0);
    const qint64 hours = total / 3600;
    const qint64 minutes = total % 3600 / 60;
    const qint64 rest = total % 60;
    const auto twoDigits = [](qint64 value) { return QStringLiteral("%1").arg(value, 2, 10, QLatin1Char('0')); };
    // 75 gives "01:15", 3599 gives "59:59" and 3725 gives "1:02:05". The hours are not padded and
    // may grow beyond two digits.
    if (seconds < 3600)
        return twoDigits(minutes) + QLatin1Char(':') + twoDigits(rest);
    return QString::number(hours) + QLatin1Char(':') + twoDigits(minutes) + QLatin1Char(':') + twoDigits(rest);
}

QString displayName(SwitcherPortType type, const Localization& localization)
{
    // The lambda picks the German word and the lookup happens once, at the end. A new port type
    // needs its case here, or it falls through to "Unbekannt".
    const auto german = [type]() -> QString {
        switch (type) {
        case SwitcherPortType::external: return QStringLiteral("Extern");
        case SwitcherPortType::black: return QStringLiteral("Schwarz");
        case SwitcherPortType::colorBars: return QStringLiteral("Farbbalken");
        case SwitcherPortType::colorGenerator: return QStringLiteral("Farbgenerator");
        case SwitcherPortType::mediaPlayerFill: return QStringLiteral("Media Player (Fill)");
        case SwitcherPortType::mediaPlayerCut: return QStringLiteral("Media Player (Cut)");
        case SwitcherPortType::superSource: return QStringLiteral("Super Source");
        case SwitcherPortType::meOutput: return QStringLiteral("ME-Ausgang");
        case SwitcherPortType::auxOutput: return QStringLiteral("Aux-Ausgang");
        case SwitcherPortType::keyCutOutput: return QStringLiteral("Key-Cut-Ausgang");
        case SwitcherPortType::multiview: return QStringLiteral("Multiview");
        case SwitcherPortType::audioMonitor: return QStringLiteral("Audio-Monitor");
        case SwitcherPortType::externalDirect: return QStringLiteral("Extern (direkt)");
        case SwitcherPortType::unknown: return QStringLiteral("Unbekannt");
        }
        return QStringLiteral("Unbekannt");
    }();
    return localization.text(german);
}

QString label(MediaTransportState state, const Localization& localization)
{
    const auto german = [state]() -> QString {
        switch (state) {
        case MediaTransportState::idle: return QStringLiteral("Inaktiv");
        case MediaTransportState::connecting: return QStringLiteral("Startet …");
        case MediaTransportState::active: return QStringLiteral("Aktiv");
        case MediaTransportState::stopping: return QStringLiteral("Stoppt …");
        case MediaTransportState::error: return QStringLiteral("Fehler");
        }
        // A value outside the enum reads as an error rather than as an idle transport.
        return QStringLiteral("Fehler");
    }();
    return localization.text(german);
}

QString label(VideohubLockState state, const Localization& localization)
{
    const auto german = [state]() -> QString {
        switch (state) {
        case VideohubLockState::unlocked: return QStringLiteral("Frei");
        case VideohubLockState::ownedByUs: return QStringLiteral("Von uns gesperrt");
        case VideohubLockState::lockedByOther: return QStringLiteral("Gesperrt (anderer Client)");
        case VideohubLockState::other: return QStringLiteral("Unbekannt");
        }
        // Values outside the enum share the word of `other`, so an unfamiliar lock state is not
        // shown as free.
        return QStringLiteral("Unbekannt");
    }();
    return localization.text(german);
}

} // namespace velvorn
