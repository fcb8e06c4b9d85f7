#pragma once

#include <QObject>
#include <QUuid>

#include <set>

namespace velvorn {

// The sessions that are receiving a transfer right now. A transfer outlives its sheet, so
// a sheet opened anew must still see that its target is busy: a second transfer into the
// same device waits until the first has ended. Main thread only.
class LaufendeUebertragungen final : public QObject {
    Q_OBJECT

public:
    // The instance of the process.
    static LaufendeUebertragungen& shared();

    bool empfaengt(const QUuid& ziel) const { return m_ziele.contains(ziel); }
    // False when `ziel` is already receiving one; then nothing changes.
    bool beginnt(const QUuid& ziel);
    void endet(const QUuid& ziel);

signals:
    void changed();

private:
    std::set<QUuid> m_ziele;
};

} // namespace velvorn
