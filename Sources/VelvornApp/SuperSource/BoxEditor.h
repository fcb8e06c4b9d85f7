#pragma once

#include "Models/SwitcherInput.h"
#include "SuperSource/SuperSourceModels.h"
#include "UI/Binding.h"
#include "UI/PanelBackground.h"

#include <functional>
#include <vector>

class QCheckBox;
class QComboBox;
class QLabel;

namespace velvorn {

class EditSlider;
class Localization;

// The panel of one box in the builder's right column: on/off, source, size, position and
// crops. It edits the box in place and reports a finished edit (a checkbox, a source, a
// slider let go) through onChange, once per edit, never a slider still moving.
class BoxEditor final : public PanelBackground {
    Q_OBJECT

public:
    BoxEditor(Binding<SuperSourceBox> box, const Localization& texts, std::function<void()> onSelect,
              std::function<void()> onChange, QWidget* parent = nullptr);

    // Re-reads the box, the selection and the inputs after they changed elsewhere.
    void refresh(bool istGewaehlt, const std::vector<SwitcherInput>& inputs);

    struct NumberRow {
        QString label; // German
        double SuperSourceBox::*field;
        double minimum;
        double maximum;
        double step;
        bool crop;
        EditSlider* slider = nullptr;
        QLabel* value = nullptr;
        QWidget* row = nullptr;
    };
    const std::vector<NumberRow>& numberRows() const { return m_rows; }
    QComboBox* sourceMenu() const { return m_source; }
    QCheckBox* enabledBox() const { return m_enabled; }
    QCheckBox* cropBox() const { return m_crop; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;

private:
    void edit(const std::function<void(SuperSourceBox&)>& change, bool finished);
    void showValues();

    Binding<SuperSourceBox> m_box;
    const Localization& m_texts;
    std::function<void()> m_onSelect;
    std::function<void()> m_onChange;
    bool m_istGewaehlt = false;
    std::vector<SwitcherInput> m_inputs;
    bool m_menuFilled = false;

    QWidget* m_header = nullptr;
    QWidget* m_dot = nullptr;
    QLabel* m_title = nullptr;
    QCheckBox* m_enabled = nullptr;
    QWidget* m_sourceRow = nullptr;
    QComboBox* m_source = nullptr;
    QCheckBox* m_crop = nullptr;
    std::vector<NumberRow> m_rows;
};

// The source tag a box gets for an input: "Camera" and its number.
QString cameraTag(std::int64_t inputId);

} // namespace velvorn
