#pragma once

#include "Project/ProjectApplyReport.h"
#include "Project/ProjectRunProgress.h"
#include "Simulator/SimulatorBlatt.h"
#include "Simulator/UebertragungsRegeln.h"

#include <QCoroTask>
#include <QPointer>
#include <QUuid>

#include <optional>
#include <set>
#include <vector>

class QCheckBox;
class QComboBox;
class QLabel;

namespace velvorn {

class AppState;
class BerichtTafel;
class GeraeteSchreiber;

// What the two transfer sheets share: the target list and choice, the section toggles,
// the four states and the transfer task with its report. The subclass names the
// source, the targets, the hint, and how a record is built and applied.
//
// The transfer goes only to the target the user chose (or, while nothing was ever chosen,
// the first one): a target that drops out leaves the sheet without a target. It outlives
// the sheet: closing the sheet while it runs lets it finish against the device, and the
// sheet's state is touched only while the sheet still exists.
class UebertragenBlatt : public SimulatorBlatt {
    Q_OBJECT

public:
    struct Zeile {
        QString titel;       // German
        QString erklaerung;  // German
        bool gesperrt = false; // always off and disabled
    };
    // What tells the two sheets apart; texts are German keys.
    struct Art {
        int breite;
        int menueBreite;
        QString keinZielTitel;
        QString keinZielText;
        std::vector<Zeile> zeilen; // by section index
        std::set<int> anfangs;
    };
    struct Ziel {
        QUuid id;
        QString displayName;
        QString host;
    };

    UebertragungsRegeln::Zustand zustand() const;
    const std::optional<QUuid>& zielID() const { return m_zielID; }
    const std::set<int>& abschnitte() const { return m_abschnitte; }
    const std::optional<ProjectApplyReport>& bericht() const { return m_bericht; }
    bool laeuft() const { return m_laeuft; }

    // The target a click would send to, or none.
    std::optional<Ziel> ziel() const;

    QWidget* keinZielTafel() const { return m_keinZiel; }
    QComboBox* zielMenue() const { return m_zielMenue; }
    const std::vector<QCheckBox*>& schalter() const { return m_schalter; }
    QWidget* hinweis() const { return m_hinweis; }
    // What the sheet says while the chosen target is being written into: how far a transfer
    // is and whether it waits for the device, or that another writer holds it; or none.
    QWidget* lage() const { return m_lage; }
    BerichtTafel* berichtTafel() const { return m_berichtTafel; }
    KitButton* schliessenKnopf() const { return m_schliessen; }
    KitButton* uebertragenKnopf() const { return m_uebertragen; }

    // Starts the transfer to the current target; does nothing without one.
    void uebertragen();

protected:

    UebertragenBlatt(AppState& appState, GeraeteSchreiber& schreiber, Art art, const Localization& texte,
                     QWidget* parent);

    // Call from the subclass's constructor, once the subclass can answer the reads below.
    void beginnen();
    // Draws the sheet's state again; the subclass calls it when its source changed.
    void zeigen();

    // False once the source session has gone.
    virtual bool quelleDa() const = 0;
    virtual QString quelleName() const = 0;
    virtual std::vector<Ziel> ziele() const = 0;
    // The hint for the chosen target, or none.
    virtual QWidget* hinweisFuer(const QUuid& ziel, QWidget* parent) const = 0;
    // Builds the record of `abschnitte` from the source now and returns the target's apply,
    // which tells `fortschritt` how far it is where the target's apply can.
    virtual QCoro::Task<ProjectApplyReport> senden(const QUuid& ziel, const std::set<int>& abschnitte,
                                                   ProjectRunProgressListener fortschritt) = 0;

    AppState& appState() const { return m_appState; }
    // `sessions` as the targets the sheet offers.
    template <typename Sessions>
    static std::vector<Ziel> alsZiele(const Sessions& sessions)
    {
        std::vector<Ziel> liste;
        for (const auto* session : sessions)
            liste.push_back({session->id(), session->displayName(), session->host()});
        return liste;
    }

    void aufbauen(QVBoxLayout* spalte) override;
    void uebersetzen() override { zeigen(); }

private:
    static QCoro::Task<void> lauf(QPointer<UebertragenBlatt> blatt, GeraeteSchreiber* schreiber, QUuid ziel,
                                  QCoro::Task<ProjectApplyReport> sendung);
    void fertig(std::optional<ProjectApplyReport> bericht);
    void lageZeigen();
    void zieleFuellen(const std::vector<Ziel>& ziele);

    AppState& m_appState;
    GeraeteSchreiber& m_schreiber;
    Art m_art;
    std::optional<QUuid> m_zielID;
    std::set<int> m_abschnitte;
    std::optional<ProjectApplyReport> m_bericht;
    bool m_laeuft = false;
    std::vector<std::pair<QUuid, QString>> m_angeboten;

    QWidget* m_keinZiel = nullptr;
    QWidget* m_auswahlBereich = nullptr;
    QWidget* m_quellKarte = nullptr;
    QComboBox* m_zielMenue = nullptr;
    std::vector<QCheckBox*> m_schalter;
    QWidget* m_hinweisPlatz = nullptr;
    QWidget* m_hinweis = nullptr;
    QWidget* m_lagePlatz = nullptr;
    QWidget* m_lage = nullptr;
    QWidget* m_berichtPlatz = nullptr;
    BerichtTafel* m_berichtTafel = nullptr;
    KitButton* m_schliessen = nullptr;
    KitButton* m_uebertragen = nullptr;
};

// One row of a hint: the symbol, the figures in monospace, the text, a flexible space.
QWidget* hinweisZeile(const QString& zeichen, const QColor& farbe, const QString& zahlen, const QString& text,
                      QWidget* parent);
QWidget* hinweisZeile(const UebertragungsRegeln::Hinweis& hinweis, QWidget* parent);

} // namespace velvorn
