#pragma once

#include <functional>

namespace velvorn {

// A two-way binding to a value that someone else owns: a control reads the current value
// when it draws and writes it when the user acts. The control itself keeps no copy.
template <typename T>
struct Binding {
    std::function<T()> get;
    std::function<void(const T&)> set;
};

} // namespace velvorn
