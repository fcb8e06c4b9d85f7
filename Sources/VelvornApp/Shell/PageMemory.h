#pragma once

#include <any>

namespace velvorn {

// A page that keeps what the user did on it in its own widgets (a file loaded, a result
// shown) hands it to the same page built anew in another language. A visit of another page
// starts afresh, as before.
class PageMemory {
public:
    virtual ~PageMemory() = default;

    virtual std::any memory() const = 0;
    // `memory` comes from the same kind of page; anything else is ignored.
    virtual void takeOverMemory(const std::any& memory) = 0;
};

} // namespace velvorn
