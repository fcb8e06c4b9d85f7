#pragma once

#include "UI/DeviceScreen.h"

#include <functional>

namespace velvorn {

// The frame of the recorder pages. Its tabs wrap onto further rows; a simulated recorder
// gets the band without transfer; with no recorder the empty state offers to add one.
class HyperDeckScreen final : public DeviceScreen {
    Q_OBJECT

public:
    // `addHyperDeck` adds a real recorder with an empty address, names and short label
    // (which selects it).
    HyperDeckScreen(DeviceList& hyperDecks, std::function<void()> addHyperDeck, Content content,
                    QWidget* parent = nullptr);
};

} // namespace velvorn
