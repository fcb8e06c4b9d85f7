/*
 * Provides the frame, keyboard handling and building blocks shared by the simulator sheets. A
 * subclass constructor calls inhaltAufbauen(), which prepares the column and the footer, lets the
 * subclass fill them through aufbauen(), and then hands both to the base sheet. During that step
 * the subclass passes its button row to knopfzeileSetzen(), which also remembers the button that
 * Return falls back to. The functions in BlattTeile create parts under a given parent and tie
 * translated words to the language.
 */
#include "Simulator/SimulatorBlatt.h"

#include "Sprache/Localization.h"
#include "UI/DarkFieldAppearance.h"
#include "UI/KitButton.h"
#include "UI/PlainLabel.h"
#include "UI/SystemFont.h"
#include "UI/Theme.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

namespace velvorn {

SimulatorBlatt::SimulatorBlatt(const Localization& texte, int breite, QWidget* parent)
    : Sheet(parent)
    , m_texte(texte)
    , m_breite(breite)
{
    setWindowModality(Qt::WindowModal);
    setAutoFillBackground(true);
    QPalette palette = this->palette();
    palette.setColor(QPalette::Window, Theme::background());
    setPalette(palette);
    // With the sheet as context the connection ends when the sheet is destroyed. The virtual call
    // happens when the signal arrives, so it reaches the subclass.
    connect(&m_texte, &Localization::changed, this, [this] { uebersetzen(); });
}

void SimulatorBlatt::inhaltAufbauen()
{
    clearParts();
    auto* inhalt = new QWidget(this);
    inhalt->setFixedWidth(m_breite);
    auto* spalte = new QVBoxLayout(inhalt);
    // No margin at the bottom: the footer brings 16 points of its own at the top, the same as the
    // spacing in the column.
    spalte->setContentsMargins(20, 20, 20, 0);
    spalte->setSpacing(16);
    m_fuss = new QWidget(this);
    m_fuss->setFixedWidth(m_breite);
    auto* fuss = new QVBoxLayout(m_fuss);
    fuss->setContentsMargins(20, 16, 20, 20);
    // The footer must exist by now, because aufbauen() adds the button row to it through
    // knopfzeileSetzen().
    aufbauen(spalte);
    setParts(inhalt, m_fuss);
}

void SimulatorBlatt::knopfzeileSetzen(QLayout* zeile, KitButton* haupt)
{
    m_haupt = haupt;
    // The cast relies on inhaltAufbauen() having given the footer a QVBoxLayout. addLayout() also
    // takes ownership of the row.
    static_cast<QVBoxLayout*>(m_fuss->layout())->addLayout(zeile);
}

QString SimulatorBlatt::text(const QString& deutsch) const
{
    return m_texte.text(deutsch);
}

void SimulatorBlatt::keyPressEvent(QKeyEvent* event)
{
    // Reaches the sheet from a field, a menu or a check box, which leave Return alone, and
    // from the look's buttons, which leave it to the sheet: a focused button is pressed as
    // a default button would be, so Return never creates from "Abbrechen".
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        auto* knopf = qobject_cast<KitButton*>(focusWidget());
        // A focused button counts only if it lies inside this sheet; with any other focus the main
        // button is used. It may be null, if none was set or it has been deleted.
        if (!knopf || !isAncestorOf(knopf))
            knopf = m_haupt;
        if (knopf && knopf->isVisible() && knopf->isEnabled())
            knopf->click();
        // Accepted even when the button was hidden or disabled, so Return ends here and does not
        // reach QDialog's own default-button handling.
        event->accept();
        return;
    }
    QDialog::keyPressEvent(event);
}

namespace BlattTeile {

QLabel* notiz(const QString& text, QWidget* parent)
{
    QLabel* label = plainLabel(text, systemFont(11), Theme::textSecondary(), parent);
    label->setWordWrap(true);
    return label;
}

QLabel* notiz(const Localization& texte, const QString& deutsch, QWidget* parent)
{
    return worded(texte, notiz(QString(), parent), deutsch);
}

QVBoxLayout* spalte(int abstand, QWidget* parent)
{
    auto* layout = new QVBoxLayout(parent);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(abstand);
    return layout;
}

QWidget* beschriftet(const Localization& texte, const QString& deutsch, QWidget* feld, QWidget* parent, int abstand)
{
    auto* block = new QWidget(parent);
    QVBoxLayout* layout = spalte(abstand, block);
    layout->addWidget(notiz(texte, deutsch, block));
    // Callers may create the field under another parent; from here on it belongs to the block and
    // is deleted with it.
    feld->setParent(block);
    layout->addWidget(feld, 0, Qt::AlignLeft);
    return block;
}

QLineEdit* feld(const QString& text, const Localization& texte, const QString& platzhalter, int breite,
                QWidget* parent)
{
    auto* field = new QLineEdit(text, parent);
    field->setFixedWidth(breite);
    DarkFieldAppearance::apply(field);
    if (!platzhalter.isEmpty()) {
        followLanguage(texte, field, [field, &texte, platzhalter] {
            field->setPlaceholderText(texte.text(platzhalter));
            DarkFieldAppearance::fitPlaceholder(field);
        });
    }
    return field;
}

QComboBox* menue(int breite, QWidget* parent)
{
    auto* menu = new QComboBox(parent);
    menu->setFixedWidth(breite);
    return menu;
}

Knopfzeile knopfzeile(const Localization& texte, const QString& schliessen, const QString& haupt, QWidget* parent)
{
    auto* zeile = new QHBoxLayout;
    zeile->setSpacing(10);
    zeile->addStretch(1);
    auto* close = new KitButton(QString(), SecondaryButtonStyle{}, parent);
    if (!schliessen.isEmpty())
        worded(texte, close, schliessen);
    auto* action = worded(texte, new KitButton(QString(), PrimaryButtonStyle{Theme::accent(), false}, parent), haupt);
    zeile->addWidget(close);
    zeile->addWidget(action);
    // The row layout has no owner yet, so the caller has to add it to a layout. The buttons
    // already belong to `parent`.
    return {zeile, close, action};
}

} // namespace BlattTeile

} // namespace velvorn
