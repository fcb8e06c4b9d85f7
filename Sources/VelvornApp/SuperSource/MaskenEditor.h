#pragma once

#include "Concurrency/LifetimeGuard.h"
#include "Models/SwitcherInput.h"
#include "UI/PanelBackground.h"

#include <QCoroTask>

#include <cstdint>
#include <optional>
#include <vector>

class QCheckBox;
class QComboBox;
class QLabel;

namespace velvorn {

class ATEMSession;
class Formenkatalog;
class Localization;

// The panel "Grafik & Maske": the art fill of the selected SuperSource, whether it lies in
// front of the boxes, and the shape catalogue. Everything it shows comes from the session.
class MaskenEditor final : public PanelBackground {
    Q_OBJECT

public:
    MaskenEditor(ATEMSession& session, const Localization& texts, QWidget* parent = nullptr);
    ~MaskenEditor() override;

    QComboBox* fillPicker() const { return m_fill; }
    QCheckBox* foregroundBox() const { return m_vorne; }
    Formenkatalog* katalog() const { return m_katalog; }

private:
    void refresh();
    void chooseFill(std::int64_t fill);
    void chooseForeground(bool foreground);
    QCoro::Task<void> setArt(std::int64_t fill, std::optional<bool> foreground);

    ATEMSession& m_session;
    const Localization& m_texts;
    QComboBox* m_fill = nullptr;
    QCheckBox* m_vorne = nullptr;
    QLabel* m_lage = nullptr;
    QLabel* m_mediaPlayerHinweis = nullptr;
    Formenkatalog* m_katalog = nullptr;
    std::vector<SwitcherInput> m_angeboten;

    LifetimeGuard m_lifetime; // last: expires first
};

} // namespace velvorn
