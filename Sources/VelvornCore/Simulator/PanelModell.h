#pragma once

#include <QString>

#include <cstdint>

namespace velvorn {

// A Smart Control panel that can be simulated: its button grid. The name is its identity.
struct PanelModell {
    QString name;
    std::int64_t tastenQuer = 0; // buttons across
    std::int64_t tastenHoch = 0; // rows of buttons

    const QString& id() const { return name; }
    std::int64_t tastenZahl() const { return tastenQuer * tastenHoch; }

    friend bool operator==(const PanelModell& a, const PanelModell& b);
};

size_t qHash(const PanelModell& modell, size_t seed = 0);

} // namespace velvorn
