#pragma once

#include "UI/Sheet.h"

#include <QPointer>

class QComboBox;
class QHBoxLayout;
class QLabel;
class QLineEdit;
class QVBoxLayout;

namespace velvorn {

class KitButton;
class Localization;

// What the simulator sheets share: a window-modal sheet over the background colour with
// one column of a fixed width, 20 points inset, and the button row below it. Return presses
// the sheet's main button (or the button that has the focus), Escape cancels. The content is built by aufbauen() and built anew when the language
// changes; the sheet's state lives in the subclass's members, so it survives that.
class SimulatorBlatt : public Sheet {
    Q_OBJECT

public:
    const Localization& texte() const { return m_texte; }

protected:
    SimulatorBlatt(const Localization& texte, int breite, QWidget* parent);

    // Fills `spalte` (16 points between items) and sets the button row. Called by the
    // subclass's constructor once and again after each change of language.
    virtual void aufbauen(QVBoxLayout* spalte) = 0;
    void neuAufbauen();
    // The button row below the column, in view however far the column scrolls, with the
    // main button that Return presses while it is shown and enabled.
    void knopfzeileSetzen(QLayout* zeile, KitButton* haupt);

    QString text(const QString& deutsch) const;

    void keyPressEvent(QKeyEvent* event) override;

private:
    const Localization& m_texte;
    int m_breite;
    QWidget* m_fuss = nullptr;
    QPointer<KitButton> m_haupt;
};

namespace BlattTeile {

// A label or note of the sheets: 11 points, secondary colour, wrapping.
QLabel* notiz(const QString& text, QWidget* parent);
// A column of `abstand` points without margins, inside `parent`'s layout.
QVBoxLayout* spalte(int abstand, QWidget* parent);
// A labelled block: label over `feld`, 4 points apart.
QWidget* beschriftet(const QString& label, QWidget* feld, QWidget* parent, int abstand = 4);
// A text field in the dark look, `breite` wide, with the placeholder given.
QLineEdit* feld(const QString& text, const QString& platzhalter, int breite, QWidget* parent);
// A pop-up menu `breite` wide.
QComboBox* menue(int breite, QWidget* parent);
// The button row: flexible space, the secondary close button, the primary action.
struct Knopfzeile {
    QHBoxLayout* zeile;
    KitButton* schliessen;
    KitButton* haupt;
};
Knopfzeile knopfzeile(const QString& schliessen, const QString& haupt, QWidget* parent);

} // namespace BlattTeile

} // namespace velvorn
