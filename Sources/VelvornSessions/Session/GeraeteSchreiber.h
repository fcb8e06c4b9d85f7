#pragma once

#include "Project/ProjectRunProgress.h"

#include <QObject>
#include <QUuid>

#include <map>
#include <optional>

namespace velvorn {

// The devices being written into right now, and by what. One writer per device: a transfer
// from a simulator's sheet and a restore or reset from the project page never run into the
// same device at once, nor two of one kind. A writer outlives the sheet or page that started
// it, so one made anew still sees the device busy. Main thread only.
class GeraeteSchreiber final : public QObject {
    Q_OBJECT

public:
    enum class Schreiber { uebertragung, projekt };

    // The instance of the process.
    static GeraeteSchreiber& shared();

    std::optional<Schreiber> schreiber(const QUuid& geraet) const;
    bool empfaengt(const QUuid& geraet) const { return m_geraete.contains(geraet); }
    // False when `geraet` is already being written into; then nothing changes.
    bool beginnt(const QUuid& geraet, Schreiber schreiber);
    void endet(const QUuid& geraet);

    // How far the writer of `geraet` is, once it has said so.
    std::optional<ProjectRunProgress> fortschritt(const QUuid& geraet) const;
    // Ignored when nothing writes into `geraet`.
    void fortschreiten(const QUuid& geraet, const ProjectRunProgress& fortschritt);

signals:
    // A writer began or ended.
    void changed();
    // A writer went on.
    void fortschrittGeaendert();

private:
    struct Eintrag {
        Schreiber schreiber;
        std::optional<ProjectRunProgress> fortschritt;
    };
    std::map<QUuid, Eintrag> m_geraete;
};

} // namespace velvorn
