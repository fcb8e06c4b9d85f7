#pragma once

#include <type_traits>

namespace velvorn {

// How a coroutine returns the value of a data member:
//
//     co_return copyOf(m_snapshot);
//
// QCoro 0.8's promise moves from a non-const lvalue handed to co_return, so the plain
// `co_return m_snapshot;` compiles and empties the member. scripts/check-co-return.sh
// (a test of `make test`) refuses that form.
template <typename T>
std::remove_cvref_t<T> copyOf(const T& value)
{
    return value;
}

} // namespace velvorn
