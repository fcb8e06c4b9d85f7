#pragma once

#include "ATEM/Multiview/MultiviewOverlay.h"
#include "Models/MultiviewLayout.h"

#include <QPointer>
#include <QWidget>

#include <functional>
#include <vector>

class QCheckBox;

namespace velvorn {

class ATEMSession;
class BorderColorWell;
class KitButton;
class LayoutQuadrantPicker;
class Localization;

// The row of controls that act on a whole multiview: layout, the three overlays for all
// windows, borders and their colour, and the program/preview swap where the switcher has it.
// It shows the layout it is given; changes appear once the switcher reports them, in the
// same controls.
// The sections stand in one row with a line between neighbours; where the row is too
// narrow they continue on the next line.
class MultiviewGlobalControls final : public QWidget {
    Q_OBJECT

public:
    MultiviewGlobalControls(ATEMSession& session, const MultiviewLayout& layout, const Localization& texts,
                            QWidget* parent = nullptr);

    // Whether these controls can show `layout`: the sections it offers are those built.
    bool fits(const MultiviewLayout& layout) const;
    // Shows the multiview as it is now.
    void showLayout(const MultiviewLayout& layout);

    LayoutQuadrantPicker* picker() const { return m_picker; }
    KitButton* overlayButton(MultiviewOverlay overlay) const;
    KitButton* borderButton() const { return m_borderButton; }
    BorderColorWell* colorWell() const { return m_colorWell; }
    // None when the switcher cannot swap program and preview.
    QCheckBox* swapBox() const { return m_swapBox; }

    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    bool event(QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    // One section where it goes; `divided` when a line stands before it.
    struct Spot {
        QRect rect;
        bool divided = false;
    };
    std::vector<Spot> arrange(int width) const;
    void placeSections();
    void addSection(const QString& title, QWidget* content);
    // A button that offers the opposite of `isAllOn` for the layout shown, and hands that on.
    KitButton* allOnOffButton(std::function<bool(const MultiviewLayout&)> isAllOn, std::function<void(bool)> action);
    QWidget* bordersContent();
    QWidget* swapContent();
    // The words that depend on the layout shown.
    void retranslate();

    std::vector<QWidget*> m_sections;
    QPointer<ATEMSession> m_session;
    const Localization& m_texts;
    MultiviewLayout m_layout;
    // Each all-on/off button with what it reads of the layout.
    std::vector<std::pair<KitButton*, std::function<bool(const MultiviewLayout&)>>> m_allOnOff;
    LayoutQuadrantPicker* m_picker = nullptr;
    KitButton* m_overlayButtons[3] = {};
    KitButton* m_borderButton = nullptr;
    BorderColorWell* m_colorWell = nullptr;
    QCheckBox* m_swapBox = nullptr;
};

} // namespace velvorn
