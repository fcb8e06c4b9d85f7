#pragma once

#include "UI/PanelBackground.h"

#include <QDialog>
#include <QPointer>

#include <functional>

class QHBoxLayout;
class QLabel;

namespace velvorn {

class KitButton;

// What both simulator bands share: the raised band with the pencil symbol, the title and a
// second line (no line limit), and room at the right edge for a button. Its words follow
// the language in place.
class SimulatorBandLayout : public PanelBackground {
    Q_OBJECT

public:
    QLabel* titleLabel() const { return m_title; }
    QLabel* secondLineLabel() const { return m_secondLine; }

protected:
    // `secondLine` is German, looked up here.
    SimulatorBandLayout(const QString& secondLine, QWidget* parent);
    QHBoxLayout* row() const { return m_row; }

private:
    QHBoxLayout* m_row;
    QLabel* m_title;
    QLabel* m_secondLine;
};

// The band above a page whose switcher is a simulator, with the button that opens the
// sheet to transfer its settings into a real switcher.
class SimulatorBand final : public SimulatorBandLayout {
    Q_OBJECT

public:
    // Makes the transfer sheet for the band's switcher, as a dialog owned by `parent`.
    using TransferSheet = std::function<QDialog*(QWidget* parent)>;

    explicit SimulatorBand(TransferSheet sheet, QWidget* parent = nullptr);
    // With its own second line: a German text, looked up here.
    SimulatorBand(TransferSheet sheet, const QString& secondLine, QWidget* parent);

    KitButton* transferButton() const { return m_button; }
    // True while the transfer sheet is shown.
    bool uebertraegt() const { return !m_sheet.isNull(); }
    QDialog* sheet() const { return m_sheet; }

private:
    void openSheet();

    TransferSheet m_makeSheet;
    KitButton* m_button;
    QPointer<QDialog> m_sheet;
};

// The band above a page whose panel or recorder is a simulator: no transfer, and a hint
// (German, looked up here) that says why.
class SimulatorBandOhneUebertragen final : public SimulatorBandLayout {
    Q_OBJECT

public:
    explicit SimulatorBandOhneUebertragen(const QString& hinweis, QWidget* parent = nullptr);
};

} // namespace velvorn
