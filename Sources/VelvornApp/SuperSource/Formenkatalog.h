#pragma once

#include "Concurrency/LifetimeGuard.h"
#include "MediaPool/MediaPoolInfo.h"
#include "SuperSource/Maskenentwurf.h"
#include "Text/Message.h"

#include <QCoroTask>
#include <QWidget>

#include <optional>

class QCheckBox;
class QComboBox;
class QLabel;
class QProgressBar;
class QPushButton;
class QSlider;

namespace velvorn {

class ATEMSession;
class KitButton;
class Localization;
class MessageLine;

// Designs a mask (a plate with one shape cut out), previews it, and loads it as a still
// into a media-pool slot, the first media player and the art in front of the boxes.
class Formenkatalog final : public QWidget {
    Q_OBJECT

public:
    Formenkatalog(ATEMSession& session, const Localization& texts, QWidget* parent = nullptr);
    ~Formenkatalog() override;

    // The design as drawn and uploaded: the shape settings with the two chosen colours.
    Maskenentwurf aktuellerEntwurf() const;
    void laden();

    bool laeuft() const { return m_laeuft; }
    // In the window's language.
    std::optional<QString> hinweis() const;
    KitButton* ladenButton() const { return m_button; }
    QComboBox* platzPicker() const { return m_platz; }

protected:
    void showEvent(QShowEvent* event) override;

private:
    void retranslate();
    void refresh();
    void showState();
    QCoro::Task<void> hochladen(Maskenentwurf entwurf, std::int64_t platz);
    QCoro::Task<void> poolLesen();

    ATEMSession& m_session;
    const Localization& m_texts;
    Maskenentwurf m_entwurf;
    QColor m_flaeche;
    QColor m_rahmen;
    std::int64_t m_platzIndex = 0;
    bool m_laeuft = false;
    std::optional<Message> m_hinweis;
    std::optional<MediaPoolInfo> m_pool; // what the slot picker was filled from

    QWidget* m_vorschau = nullptr;
    QComboBox* m_form = nullptr;
    QPushButton* m_flaecheKnopf = nullptr;
    QCheckBox* m_mitRahmen = nullptr;
    QPushButton* m_rahmenKnopf = nullptr;
    QSlider* m_groesse = nullptr;
    QWidget* m_rahmenZeile = nullptr;
    QLabel* m_groesseWert = nullptr;
    QComboBox* m_platz = nullptr;
    QLabel* m_titel = nullptr;
    QLabel* m_flaecheText = nullptr;
    QLabel* m_rahmenText = nullptr;
    QLabel* m_groesseText = nullptr;
    KitButton* m_button = nullptr;
    QProgressBar* m_fortschritt = nullptr;
    MessageLine* m_hinweisLabel = nullptr;

    LifetimeGuard m_lifetime; // last: expires first
};

} // namespace velvorn
