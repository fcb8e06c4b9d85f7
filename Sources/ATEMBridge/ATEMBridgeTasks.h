#pragma once

#include "ATEMBridgeConnection.h"
#include "ATEMBridgeState.h"

#include <functional>
#include <optional>
#include <type_traits>

namespace velvorn {

// The shape every operation's task shares: the connected check, the work, and then the
// completion, exactly once, after the work's references to the switcher are dropped.
// The work throws ATEMBridgeError for a failure.

template <typename T, typename Work>
std::function<void(ATEMBridgeState&)> readTask(ATEMBridgeCompletion<T> completion, Work work)
{
    return [completion = std::move(completion), work = std::move(work)](ATEMBridgeState& state) {
        std::optional<T> result;
        std::optional<ATEMBridgeError> error;
        try {
            state.requireConnected();
            result.emplace(work(state));
        } catch (const ATEMBridgeError& failure) {
            error = failure;
        }
        if (completion)
            completion(std::move(result), std::move(error));
    };
}

template <typename Work>
std::function<void(ATEMBridgeState&)> commandTask(ATEMBridgeCommandCompletion completion, Work work)
{
    return [completion = std::move(completion), work = std::move(work)](ATEMBridgeState& state) {
        std::optional<ATEMBridgeError> error;
        try {
            state.requireConnected();
            work(state);
        } catch (const ATEMBridgeError& failure) {
            error = failure;
        }
        if (completion)
            completion(std::move(error));
    };
}

// Throws the code 7 error for a failed write.
inline void throwIfFailed(HRESULT result, const char* operation)
{
    if (result != S_OK)
        throw ATEMErrorFromHRESULT(result, QString::fromUtf8(operation));
}

// Remembers the first failure of a run of writes that goes on after a failure.
class ATEMFirstFailure {
public:
    void note(HRESULT result, const char* operation)
    {
        if (result != S_OK && !m_result) {
            m_result = result;
            m_operation = operation;
        }
    }
    void throwIfAny() const
    {
        if (m_result)
            throwIfFailed(*m_result, m_operation);
    }
    std::optional<ATEMBridgeError> error() const
    {
        if (!m_result)
            return std::nullopt;
        return ATEMErrorFromHRESULT(*m_result, QString::fromUtf8(m_operation));
    }

private:
    std::optional<HRESULT> m_result;
    const char* m_operation = nullptr;
};

} // namespace velvorn
