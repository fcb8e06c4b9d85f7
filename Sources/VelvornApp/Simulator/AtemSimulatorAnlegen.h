#pragma once

#include "Simulator/AtemAusstattung.h"
#include "Simulator/AtemModell.h"
#include "Simulator/SimulatorBlatt.h"

#include <QUuid>

#include <functional>
#include <optional>
#include <vector>

class QComboBox;
class QLabel;
class QLineEdit;

namespace velvorn {

class AppState;
class ATEMSession;

// The sheet that creates a simulated switcher from a model of the list or with the
// equipment of a connected real switcher (a template). Follows the application state's
// switchers while open; hands equipment and trimmed name to `anlegen` and closes.
class AtemSimulatorAnlegen final : public SimulatorBlatt {
    Q_OBJECT

public:
    using Anlegen = std::function<void(const AtemAusstattung& ausstattung, const QString& name)>;

    AtemSimulatorAnlegen(AppState& appState, Anlegen anlegen, const Localization& texte, QWidget* parent = nullptr);

    // The equipment "Anlegen" would hand over now.
    std::optional<AtemAusstattung> gewaehlt() const;

    QWidget* vorlagenBlock() const { return m_vorlagenBlock; }
    QComboBox* vorlagenMenue() const { return m_vorlagenMenue; }
    QComboBox* modellMenue() const { return m_modellMenue; }
    QLabel* nachgebautNotiz() const { return m_nachgebaut; }
    QLineEdit* nameFeld() const { return m_nameFeld; }
    QLabel* zusammenfassung() const { return m_zusammenfassung; }
    KitButton* abbrechenKnopf() const { return m_abbrechen; }
    KitButton* anlegenKnopf() const { return m_anlegenKnopf; }

protected:
    void aufbauen(QVBoxLayout* spalte) override;
    void uebersetzen() override;

private:
    std::vector<ATEMSession*> vorlagen() const;
    void zeigen();
    void vorlagenFuellen(const std::vector<ATEMSession*>& vorlagen);

    AppState& m_appState;
    Anlegen m_anlegen;
    AtemModell m_modell;
    QString m_name;
    std::optional<QUuid> m_vonGeraetID;
    // What the template menu lists now: ids and names.
    std::vector<std::pair<QUuid, QString>> m_angeboten;

    QWidget* m_vorlagenBlock = nullptr;
    QComboBox* m_vorlagenMenue = nullptr;
    QComboBox* m_modellMenue = nullptr;
    QLabel* m_nachgebaut = nullptr;
    QLineEdit* m_nameFeld = nullptr;
    QLabel* m_zusammenfassung = nullptr;
    KitButton* m_abbrechen = nullptr;
    KitButton* m_anlegenKnopf = nullptr;
};

} // namespace velvorn
