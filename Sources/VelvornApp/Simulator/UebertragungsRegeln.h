#pragma once

#include "ATEM/ATEMSession.h"
#include "Project/ProjectApplyReport.h"
#include "Project/VideohubProject.h"
#include "Session/GeraeteSchreiber.h"
#include "Videohub/VideohubSession.h"

#include <QString>
#include <QUuid>

#include <cstdint>
#include <optional>
#include <vector>

namespace velvorn {

class Localization;

// The rules of the two transfer sheets, kept apart from the widgets.
namespace UebertragungsRegeln {

inline bool istSimulator(const ATEMSession& session) { return session.istSimulator(); }
inline bool istSimulator(const VideohubSession& session) { return session.simuliertesModell().has_value(); }

// The possible targets: the real, connected sessions of the list, in list order.
template <typename Session>
std::vector<Session*> ziele(const std::vector<Session*>& liste)
{
    std::vector<Session*> gefunden;
    for (Session* session : liste) {
        if (!istSimulator(*session) && session->state().isConnected())
            gefunden.push_back(session);
    }
    return gefunden;
}

// The target a transfer goes to. Once a target was chosen, only that one: when it has left
// the list there is none, because settings sent to another device would change what that
// device puts on air. Only while nothing was ever chosen does the first one stand in.
template <typename Session>
Session* ziel(const std::vector<Session*>& ziele, const std::optional<QUuid>& zielID)
{
    if (!zielID)
        return ziele.empty() ? nullptr : ziele.front();
    for (Session* session : ziele) {
        if (session->id() == *zielID)
            return session;
    }
    return nullptr;
}

// The four states of a transfer sheet.
enum class Zustand { keinZiel, bereit, laeuft, berichtet };

Zustand zustand(bool zieleLeer, bool laeuft, bool berichtDa);

// Whether "Übertragen" can be clicked: a target that is not receiving another transfer
// right now, at least one section, nothing running and no report yet.
bool uebertragenMoeglich(bool zielDa, bool zielEmpfaengt, bool abschnitteLeer, bool laeuft, bool berichtDa);

// What the sheet says (German) while the chosen target is being written into by another
// than its own running transfer: a project restore, or a transfer from another sheet.
std::optional<QString> belegtText(std::optional<GeraeteSchreiber::Schreiber> schreiber, bool eigeneLaeuft);

// The progress row of a running transfer: how many commands the target has answered of
// how many ("12 von 40 gesendet") and, while one waits for its answer, that it waits.
struct FortschrittsZeile {
    QString zahlen;
    QString text;
};
FortschrittsZeile fortschrittZeile(const ProjectRunProgress& fortschritt, const Localization& texte);

// The German title of the close button.
QString schliessenTitel(bool berichtDa);

// A picker entry: "%1$@ — %2$@" with the session's name and address.
QString zielEintrag(const QString& displayName, const QString& host, const Localization& texte);

// The hint that compares source and target.
struct Hinweis {
    bool gleich = false;
    QString zahlen; // "20×20 → 40×40" or "8 → 10 Eingänge"
    QString text;   // same size, or what happens to what the target lacks
    QString zeichen() const { return gleich ? QStringLiteral("checkmark.circle") : QStringLiteral("exclamationmark.triangle"); }
};

Hinweis groessenHinweis(const VideohubDevice& quelle, const VideohubDevice& ziel, const Localization& texte);
Hinweis eingaengeHinweis(std::int64_t simulator, std::int64_t ziel, const Localization& texte);

// A router transfer sends nothing the target cannot hold: the routes whose output or input
// lies beyond the target's size are taken out of `projekt`, and a skipped line for each is
// returned. Labels of ports the target lacks are skipped by the restore itself.
std::vector<Message> routenAusserhalbWeglassen(VideohubProject& projekt, const VideohubDevice& ziel);

// The inputs of port type external or externalDirect.
std::int64_t externeEingaenge(const std::vector<SwitcherInput>& inputs);

// One row of the report panel: the line, its symbol and which list it came from.
struct BerichtZeile {
    enum class Art { geaendert, uebersprungen, problem };
    Art art;
    Message text;
};

// Every line of the report in the order changed, skipped, problems.
std::vector<BerichtZeile> berichtZeilen(const ProjectApplyReport& bericht);
QString zeichen(BerichtZeile::Art art);

} // namespace UebertragungsRegeln

} // namespace velvorn
