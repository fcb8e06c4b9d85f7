#pragma once

#include "HyperDeck/HyperDeckModels.h"

#include <QPointer>
#include <QWidget>

class QComboBox;
class QHBoxLayout;
class QLabel;
class QLineEdit;

namespace velvorn {

class HyperDeckSession;
class HyperDeckUsageBar;
class KitButton;
class Localization;

// One slot of a recorder: its number and state, and for a mounted disk its usage, name,
// time left and format, the choice of it for recording and playback, and the first step
// of formatting it. The file system and the name typed stay while the row exists.
class HyperDeckSlotZeile final : public QWidget {
    Q_OBJECT

public:
    HyperDeckSlotZeile(HyperDeckSession& session, const HyperDeckSlot& slot, const Localization& localization,
                       QWidget* parent = nullptr);

    std::int64_t slotId() const { return m_slot.id; }
    // Shows the slot as the latest snapshot has it.
    void setSlot(const HyperDeckSlot& slot);

    QLabel* titelLabel() const { return m_titel; }
    QLabel* zustandLabel() const { return m_zustand; }
    KitButton* auswaehlenButton() const { return m_auswaehlen; }
    HyperDeckUsageBar* usageBar() const { return m_usage; }
    QWidget* infoRow() const { return m_info; }
    QWidget* formatRow() const { return m_format; }
    QComboBox* dateisystemMenu() const { return m_dateisystem; }
    QLineEdit* nameField() const { return m_name; }
    KitButton* formatierenButton() const { return m_formatieren; }

private:
    void refresh();
    void rebuildInfo();

    QPointer<HyperDeckSession> m_session;
    const Localization& m_localization;
    HyperDeckSlot m_slot;
    QLabel* m_titel;
    QLabel* m_zustand;
    KitButton* m_auswaehlen;
    HyperDeckUsageBar* m_usage;
    QWidget* m_info;
    QHBoxLayout* m_infoLayout;
    QWidget* m_format;
    QComboBox* m_dateisystem;
    QLineEdit* m_name;
    KitButton* m_formatieren;
};

} // namespace velvorn
