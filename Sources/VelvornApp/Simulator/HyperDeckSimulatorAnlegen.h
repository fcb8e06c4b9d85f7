#pragma once

#include "Simulator/HyperDeckModell.h"
#include "Simulator/SimulatorBlatt.h"

#include <functional>
#include <utility>
#include <vector>

class QComboBox;
class QLabel;
class QLineEdit;

namespace velvorn {

// The sheet that creates a simulated recorder from the model list, with a name and a short
// code. Hands them trimmed to `anlegen` and closes; creates nothing itself.
class HyperDeckSimulatorAnlegen final : public SimulatorBlatt {
    Q_OBJECT

public:
    using Anlegen = std::function<void(const HyperDeckModell& modell, const QString& name, const QString& kuerzel)>;

    HyperDeckSimulatorAnlegen(Anlegen anlegen, const Localization& texte, QWidget* parent = nullptr);

    const HyperDeckModell& modell() const { return m_modell; }
    QComboBox* modellMenue() const { return m_menue; }
    QLineEdit* nameFeld() const { return m_nameFeld; }
    QLineEdit* kuerzelFeld() const { return m_kuerzelFeld; }
    QLabel* zusammenfassung() const { return m_zusammenfassung; }
    KitButton* abbrechenKnopf() const { return m_abbrechen; }
    KitButton* anlegenKnopf() const { return m_anlegenKnopf; }

protected:
    void aufbauen(QVBoxLayout* spalte) override;
    void uebersetzen() override;

private:
    Anlegen m_anlegen;
    HyperDeckModell m_modell;
    QString m_name;
    QString m_kuerzel;

    QComboBox* m_menue = nullptr;
    // The menu's section titles: where they stand, and their German text.
    std::vector<std::pair<int, QString>> m_abschnitte;
    QLineEdit* m_nameFeld = nullptr;
    QLineEdit* m_kuerzelFeld = nullptr;
    QLabel* m_zusammenfassung = nullptr;
    KitButton* m_abbrechen = nullptr;
    KitButton* m_anlegenKnopf = nullptr;
};

} // namespace velvorn
