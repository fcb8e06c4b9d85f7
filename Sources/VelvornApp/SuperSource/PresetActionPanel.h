#pragma once

#include "SuperSource/PresetCatalog.h"
#include "SuperSource/PresetSourceAssignment.h"
#include "Text/Message.h"

#include <QWidget>

#include <functional>
#include <optional>

class QComboBox;
class QSpinBox;

namespace velvorn {

class ATEMSession;
class KitButton;
class Localization;
class PresetSourceStore;

// The panel under the preset grid: the sources of the chosen preset, "Jetzt anwenden",
// the macro slot and the record button. It keeps nothing of its own: the owner hands in
// the slot and the note and rebuilds the panel when they change. A change of language only
// changes its words. The source fields wrap onto further lines where the panel is narrow.
class PresetActionPanel final : public QWidget {
    Q_OBJECT

public:
    struct Actions {
        std::function<void(int)> setMacroPlatz;
        std::function<void(const PresetLayout&, const PresetSourceAssignment&)> apply;
        std::function<void(const PresetLayout&, int platz, const PresetSourceAssignment&)> record;
    };

    PresetActionPanel(ATEMSession& session, PresetSourceStore& quellen, const Localization& texts,
                      std::optional<PresetLayout> preset, bool animiert, int macroPlatz,
                      std::optional<Message> hinweis, Actions actions, QWidget* parent = nullptr);

    KitButton* applyButton() const { return m_apply; }
    KitButton* recordButton() const { return m_record; }
    // The slot the record button writes the macro into.
    QSpinBox* macroSlotField() const { return m_slot; }
    // The background field first, then one per enabled box.
    const std::vector<QComboBox*>& sourceFields() const { return m_fields; }
    QWidget* resetLink() const { return m_reset; }

private:
    QWidget* makeSourceBar();
    QWidget* makeField(const Message& label, std::optional<std::int64_t> current,
                       std::function<void(std::optional<std::int64_t>)> choose);
    QWidget* makeActionRow(int macroPlatz, const std::optional<Message>& hinweis);
    void store(const PresetSourceAssignment& assignment);

    ATEMSession& m_session;
    PresetSourceStore& m_quellen;
    const Localization& m_texts;
    std::optional<PresetLayout> m_preset;
    bool m_animiert;
    Actions m_actions;
    std::vector<QComboBox*> m_fields;
    QWidget* m_reset = nullptr;
    KitButton* m_apply = nullptr;
    KitButton* m_record = nullptr;
    QSpinBox* m_slot = nullptr;
};

} // namespace velvorn
