#pragma once

#include "Sprache/AppLanguage.h"

#include <QToolButton>

#include <vector>

class QAction;

namespace velvorn {

class Localization;

// The small language menu of the window's toolbar: a globe and the current language's
// name; one item per language, the current one checked. The list opens under the button
// with its right edge at the button's, so at the window's right edge it stays inside.
class LanguageMenu final : public QToolButton {
    Q_OBJECT

public:
    explicit LanguageMenu(Localization& localization, QWidget* parent = nullptr);
    explicit LanguageMenu(QWidget* parent = nullptr);

    // The item that chooses `language`.
    QAction* actionFor(AppLanguage language) const;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void refresh();

    Localization& m_localization;
    std::vector<std::pair<AppLanguage, QAction*>> m_actions;
};

} // namespace velvorn
