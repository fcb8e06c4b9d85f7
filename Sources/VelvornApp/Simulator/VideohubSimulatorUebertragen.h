#pragma once

#include "Simulator/UebertragenBlatt.h"

namespace velvorn {

class VideohubSession;

// Transfers labels and routing of the simulated router `quelle` into a connected real one;
// its locks never go.
class VideohubSimulatorUebertragen final : public UebertragenBlatt {
    Q_OBJECT

public:
    VideohubSimulatorUebertragen(VideohubSession& quelle, AppState& appState, GeraeteSchreiber& schreiber,
                                 const Localization& texte, QWidget* parent = nullptr);

protected:
    bool quelleDa() const override { return !m_quelle.isNull(); }
    QString quelleName() const override;
    std::vector<Ziel> ziele() const override;
    QWidget* hinweisFuer(const QUuid& ziel, QWidget* parent) const override;
    QCoro::Task<ProjectApplyReport> senden(const QUuid& ziel, const std::set<int>& abschnitte,
                                           ProjectRunProgressListener fortschritt) override;

private:
    QPointer<VideohubSession> m_quelle;
};

} // namespace velvorn
