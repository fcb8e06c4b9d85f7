/*
 * Supplies the types, texts and actions by which a panel template adapts to a switcher or a
 * router. Both structs offer the same static names and signatures, so DeviceProjectPanel can be
 * written once and take either as its template argument. They hold no state: the session to act on
 * is passed in with each reset. A name added to one struct for generic code is needed in the other
 * as well.
 */
#pragma once

#include "ATEM/ATEMSession.h"
#include "Videohub/VideohubSession.h"

#include <QCoroTask>
#include <QString>

#include <set>

namespace velvorn {

// What differs between the switcher and the router panel of the project page.
struct ATEMProjectKind {
    using Session = ATEMSession;
    using Record = ATEMProject;
    using Section = ATEMProjectSection;

    static const auto& sections() { return allATEMProjectSections(); }
    static std::optional<Section> section(const QString& raw) { return atemProjectSectionFromRawValue(raw); }
    // A compile-time constant, so generic code can leave out the routing choice altogether for
    // this kind.
    static constexpr bool hasRoutingReset = false;
    static QString title() { return QStringLiteral("ATEM Switcher"); }
    static QString fileKind() { return QStringLiteral("ATEM"); }
    static QString resetExplanation()
    {
        return QStringLiteral("Setzt die Beschriftungen aller Eingänge auf die Werksnamen des Switchers zurück. "
                              "Multiview, Macros und die übrigen Einstellungen bleiben unberührt — dafür bietet der "
                              "ATEM keine Rücksetzfunktion.");
    }
    static QString resetButton() { return QStringLiteral("Beschriftungen zurücksetzen"); }
    static QString alertTitle() { return QStringLiteral("Beschriftungen zurücksetzen?"); }
    // The flag is unnamed because there is no routing reset here; it stays in the signature to
    // match the router's. "%@" is the place for the device name, to be filled in by the caller.
    static QString alertMessage(bool)
    {
        return QStringLiteral("Alle Eingangsnamen von „%@“ werden auf die Werksnamen gesetzt. Das lässt sich nur mit "
                              "einem vorher gesicherten Projekt rückgängig machen.");
    }
    // Depends on whether the record has a macros section at all; a section that is present but
    // empty still counts.
    static bool showsMacroNote(const Record& record) { return record.macros.has_value(); }
    static QCoro::Task<ProjectApplyReport> reset(Session& session, bool) { return session.resetLabelsToDefaults(); }
};

struct VideohubProjectKind {
    using Session = VideohubSession;
    using Record = VideohubProject;
    using Section = VideohubProjectSection;

    static const auto& sections() { return allVideohubProjectSections(); }
    static std::optional<Section> section(const QString& raw) { return videohubProjectSectionFromRawValue(raw); }
    static constexpr bool hasRoutingReset = true;
    static QString title() { return QStringLiteral("Videohub"); }
    static QString fileKind() { return QStringLiteral("Videohub"); }
    static QString resetExplanation()
    {
        return QStringLiteral("Benennt alle Ein- und Ausgänge in „Input 1 …“ und „Output 1 …“ um. Das "
                              "Videohub-Protokoll kennt keinen Werksreset — die App schreibt diesen Grundzustand, "
                              "statt ihn vom Gerät anzufordern.");
    }
    static QString resetButton() { return QStringLiteral("Grundzustand herstellen"); }
    static QString alertTitle() { return QStringLiteral("Grundzustand herstellen?"); }
    // Pass the same flag here and to reset(), or the question the user confirms will not describe
    // what is then done. With true it warns that pictures switch at once; with false it promises
    // unchanged routing.
    static QString alertMessage(bool withRouting)
    {
        return withRouting ? QStringLiteral("Beschriftungen und Routing von „%@“ werden zurückgesetzt. Das Routing zu "
                                            "ändern schaltet sofort die Bilder an allen Ausgängen um.")
                           : QStringLiteral("Alle Beschriftungen von „%@“ werden zurückgesetzt. Das Routing bleibt "
                                            "unverändert.");
    }
    static bool showsMacroNote(const Record&) { return false; }
    static QCoro::Task<ProjectApplyReport> reset(Session& session, bool withRouting)
    {
        // Hands on the session's own task without awaiting it, so the report arrives only when the
        // caller awaits the result.
        return session.restoreDefaults(withRouting);
    }
};

} // namespace velvorn
