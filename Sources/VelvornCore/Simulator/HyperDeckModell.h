#pragma once

#include <QString>

#include <cstdint>

namespace velvorn {

// A recorder model that can be simulated; its name is its identity.
struct HyperDeckModell {
    QString name;
    std::int64_t ssdEinschuebe = 0;
    std::int64_t sdEinschuebe = 0;
    bool hatUsbC = false;
    QString maximal; // the highest video formats, for display

    const QString& id() const { return name; }
    // SSD and SD slots; the USB-C port is not counted.
    std::int64_t einschuebe() const { return ssdEinschuebe + sdEinschuebe; }
    // Slots 1 to ssdEinschuebe are the SSD slots, the following ones the SD card slots.
    bool istSSD(std::int64_t einschub) const { return einschub <= ssdEinschuebe; }

    friend bool operator==(const HyperDeckModell& a, const HyperDeckModell& b);
};

size_t qHash(const HyperDeckModell& modell, size_t seed = 0);

} // namespace velvorn
