#pragma once

#include <QString>

#include <cstdint>

namespace velvorn {

// A router that can be simulated: its port counts. The name is its identity.
struct VideohubModell {
    QString name;
    std::int64_t inputCount = 0;
    std::int64_t outputCount = 0;

    const QString& id() const { return name; }

    friend bool operator==(const VideohubModell& a, const VideohubModell& b);
};

size_t qHash(const VideohubModell& modell, size_t seed = 0);

} // namespace velvorn
