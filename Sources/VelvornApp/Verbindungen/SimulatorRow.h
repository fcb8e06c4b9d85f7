#pragma once

#include "UI/PanelBackground.h"
#include "Verbindungen/ConnectionRules.h"

#include <functional>
#include <memory>

class QCheckBox;
class QComboBox;
class QLabel;
class QToolButton;

namespace velvorn {

class BoundField;
class Localization;
class MessageLine;
class RowSession;

// The row of a simulated device: badge, name (and a recorder's short label), model
// picker, the kind's second line with a recorder's USB-C disk, and its error. The picker
// and the toggle always show the session's state: a choice starts the change and the
// control goes back to what the session holds until the session has taken it.
class SimulatorRow final : public PanelBackground {
    Q_OBJECT

public:
    SimulatorRow(std::shared_ptr<RowSession> session, const Localization& localization, std::function<void()> remove,
                 QWidget* parent = nullptr);

    void refresh();

    BoundField* nameField() const { return m_name; }
    BoundField* shortLabelField() const { return m_shortLabel; }
    QComboBox* modelPicker() const { return m_models; }
    QLabel* summaryLabel() const { return m_summary; }
    QCheckBox* usbCToggle() const { return m_usbC; }
    QToolButton* removeButton() const { return m_remove; }
    MessageLine* errorLabel() const { return m_error; }

private:
    void modelChosen(int index);
    void refreshModels();
    // The row's words in the current language, in place.
    void retranslate();
    QString text(const QString& german) const;

    std::shared_ptr<RowSession> m_session;
    const Localization& m_localization;
    std::function<void()> m_removeEntry;
    BoundField* m_name;
    BoundField* m_shortLabel = nullptr;
    QComboBox* m_models;
    QToolButton* m_remove;
    QLabel* m_badge;
    QLabel* m_simulated;
    QLabel* m_summary;
    QCheckBox* m_usbC = nullptr;
    MessageLine* m_error;
    ConnectionRules::ModelChoice m_choice;
};

} // namespace velvorn
