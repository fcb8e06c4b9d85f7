#pragma once

#include "HyperDeck/HyperDeckRecorders.h"

namespace velvorn {

class AppState;

// The recorder page's view of the application state. Announces a change of the list or of
// the occasion only when it happened, not at every change of the state.
class AppStateRecorders final : public HyperDeckRecorders {
    Q_OBJECT

public:
    explicit AppStateRecorders(AppState& state, QObject* parent = nullptr);

    std::vector<HyperDeckSession*> hyperDecks() const override;
    DeviceList& deviceList() override;
    void addHyperDeck() override;
    QString occasion() const override;
    void setOccasion(const QString& occasion) override;
    QCoro::Task<void> startAllRecordings() override;
    QCoro::Task<void> stopAllRecordings() override;

private:
    void follow();

    AppState& m_state;
    std::vector<HyperDeckSession*> m_shownList;
    QString m_shownOccasion;
};

} // namespace velvorn
