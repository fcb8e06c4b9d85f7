#pragma once

#include <QString>

#include <cstdint>

namespace velvorn {

// The models a simulated router, panel or recorder is made from. A session shows the
// model's `name` and hands the model to its simulator; the catalogues of models live with
// the simulators. A model is identified by its name.

struct VideohubModell {
    QString name;
    std::int64_t inputCount = 0;
    std::int64_t outputCount = 0;

    friend bool operator==(const VideohubModell&, const VideohubModell&) = default;
};

struct PanelModell {
    QString name;
    std::int64_t tastenQuer = 0; // buttons across
    std::int64_t tastenHoch = 0; // rows of buttons

    friend bool operator==(const PanelModell&, const PanelModell&) = default;
};

struct HyperDeckModell {
    QString name;
    std::int64_t ssdEinschuebe = 0;
    std::int64_t sdEinschuebe = 0;
    bool hatUsbC = false;
    QString maximal; // the highest video formats, for display

    friend bool operator==(const HyperDeckModell&, const HyperDeckModell&) = default;
};

} // namespace velvorn
