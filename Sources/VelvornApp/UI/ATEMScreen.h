#pragma once

#include "UI/DeviceScreen.h"

#include <functional>

class QDialog;

namespace velvorn {

// The frame of the switcher pages. A simulated switcher gets the band with the transfer
// button; switchers are added on the connections page, so the empty state only says so.
class ATEMScreen final : public DeviceScreen {
    Q_OBJECT

public:
    // Makes the sheet that transfers the settings of the simulated switcher `quelle` into a
    // real one, as a dialog owned by `parent`.
    using TransferSheet = std::function<QDialog*(const QUuid& quelle, QWidget* parent)>;

    ATEMScreen(DeviceList& atems, TransferSheet transferSheet, Content content, QWidget* parent = nullptr);
};

} // namespace velvorn
