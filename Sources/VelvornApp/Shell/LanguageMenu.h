#pragma once

#include "Sprache/AppLanguage.h"

#include <QToolButton>

#include <vector>

class QAction;

namespace velvorn {

class Localization;

// The small language menu of the window's toolbar: a globe and the current language's
// name; one item per language, the current one checked. The list opens under the button
// and stays inside the window: at the window's right edge it ends with the button.
class LanguageMenu final : public QToolButton {
    Q_OBJECT

public:
    explicit LanguageMenu(Localization& localization, QWidget* parent = nullptr);
    explicit LanguageMenu(QWidget* parent = nullptr);

    // The item that chooses `language`.
    QAction* actionFor(AppLanguage language) const;

private:
    void refresh();

    Localization& m_localization;
    std::vector<std::pair<AppLanguage, QAction*>> m_actions;
};

} // namespace velvorn
