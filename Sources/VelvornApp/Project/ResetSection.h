#pragma once

#include <QWidget>

#include <functional>

namespace velvorn {

class KitButton;
class Localization;

// Offers a reset to the device's basic state, with the standing reminder to save first.
// It asks nothing itself; the action does. The texts are German, worded on every change of
// language.
class ResetSection final : public QWidget {
    Q_OBJECT

public:
    ResetSection(const QString& title, const QString& explanation, const QString& buttonTitle, bool isEnabled,
                 std::function<void()> action, const Localization& texts, QWidget* parent = nullptr);

    KitButton* button() const { return m_button; }

private:
    KitButton* m_button;
};

} // namespace velvorn
