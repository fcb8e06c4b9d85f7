#pragma once

#include <QString>

#include <cstdint>

namespace velvorn {

// One still slot of a switcher's media pool.
struct MediaPoolSlot {
    std::int64_t index = 0; // position in the still store from 0
    bool isValid = false;   // the slot holds a picture
    QString name;           // may be empty

    // The identity stays the index whatever the name or the flag.
    std::int64_t id() const { return index; }

    // The name compares canonically.
    friend bool operator==(const MediaPoolSlot& a, const MediaPoolSlot& b);
};

} // namespace velvorn
