#pragma once

#include "UI/LanguageFollow.h"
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
// the sheet's main button (or the button that has the focus), Escape cancels. The content
// is built once by aufbauen(); a change of language changes its words in place (the parts
// follow the language, and uebersetzen() re-reads what the subclass fills in itself), so
// what is typed and chosen in the sheet, and its focus, stay.
class SimulatorBlatt : public Sheet {
    Q_OBJECT

public:
    const Localization& texte() const { return m_texte; }

protected:
    SimulatorBlatt(const Localization& texte, int breite, QWidget* parent);

    // Fills `spalte` (16 points between items) and sets the button row. Called once, through
    // inhaltAufbauen() from the subclass's constructor.
    virtual void aufbauen(QVBoxLayout* spalte) = 0;
    void inhaltAufbauen();
    // After a change of language: the texts the subclass put together itself (menus,
    // summaries) in the new language.
    virtual void uebersetzen() {}
    // `widget` shows the German `deutsch` in the current language, now and after each change.
    template <typename Widget>
    Widget* wort(Widget* widget, const QString& deutsch) const;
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

// The parts of the sheets. Texts given as German keys follow the language in place.
namespace BlattTeile {

// A label or note of the sheets: 11 points, secondary colour, wrapping.
QLabel* notiz(const QString& text, QWidget* parent);
QLabel* notiz(const Localization& texte, const QString& deutsch, QWidget* parent);
// A column of `abstand` points without margins, inside `parent`'s layout.
QVBoxLayout* spalte(int abstand, QWidget* parent);
// A labelled block: label over `feld`, 4 points apart.
QWidget* beschriftet(const Localization& texte, const QString& deutsch, QWidget* feld, QWidget* parent,
                     int abstand = 4);
// A text field in the dark look, `breite` wide, with the placeholder given (none when empty).
QLineEdit* feld(const QString& text, const Localization& texte, const QString& platzhalter, int breite,
                QWidget* parent);
// A pop-up menu `breite` wide.
QComboBox* menue(int breite, QWidget* parent);
// The button row: flexible space, the secondary close button, the primary action. An empty
// title is left to the caller.
struct Knopfzeile {
    QHBoxLayout* zeile;
    KitButton* schliessen;
    KitButton* haupt;
};
Knopfzeile knopfzeile(const Localization& texte, const QString& schliessen, const QString& haupt, QWidget* parent);

} // namespace BlattTeile

template <typename Widget>
Widget* SimulatorBlatt::wort(Widget* widget, const QString& deutsch) const
{
    return worded(m_texte, widget, deutsch);
}

} // namespace velvorn
