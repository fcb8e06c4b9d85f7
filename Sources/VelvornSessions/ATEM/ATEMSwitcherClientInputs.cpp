// Inputs, their names, aux routing, macros and tally.
#include "ATEM/ATEMSwitcherClient.h"
#include "ATEM/ATEMValueConversion.h"

namespace velvorn {

QCoro::Task<std::vector<SwitcherInput>> ATEMSwitcherClient::fetchInputs()
{
    // A throw here is kept in the task, so the caller meets notConnected on awaiting it, and the
    // bridge is not called.
    requireConnected();
    const auto inputs = co_await call(&ATEMBridgeConnection::fetchInputsWithCompletion);
    co_return convertedList(inputs, toSwitcherInput);
}

QCoro::Task<void> ATEMSwitcherClient::setInputLongName(std::int64_t inputId, QString name)
{
    // Not a coroutine itself: the task of setInputName is handed straight on. Validator and setter
    // must be for the same kind of name, since setInputName cannot tell a mismatched pair.
    return setInputName(inputId, std::move(name), &SwitcherLabelValidator::validateLongName,
                        &ATEMBridgeConnection::setLongName);
}

QCoro::Task<void> ATEMSwitcherClient::setInputShortName(std::int64_t inputId, QString name)
{
    return setInputName(inputId, std::move(name), &SwitcherLabelValidator::validateShortName,
                        &ATEMBridgeConnection::setShortName);
}

QCoro::Task<void> ATEMSwitcherClient::setInputName(std::int64_t inputId, QString name, NameValidation validate,
                                                   NameSetter setter)
{
    // A refused name is reported as such even while not connected.
    QString accepted = acceptedLabelOrThrow(validate(name));
    requireConnected();
    co_await call(setter, std::move(accepted), inputId);
    // Reached only when the bridge call returned normally. A failure, or the end of the client
    // during the wait, throws past this line, so m_updates is not touched after destruction.
    yield(SwitcherClientEvent::inputsChanged());
}

QCoro::Task<std::vector<SwitcherAuxOutput>> ATEMSwitcherClient::fetchAuxOutputs()
{
    requireConnected();
    const auto outputs = co_await call(&ATEMBridgeConnection::fetchAuxOutputsWithCompletion);
    co_return convertedList(outputs, toSwitcherAuxOutput);
}

QCoro::Task<void> ATEMSwitcherClient::setAuxSource(std::int64_t auxId, std::int64_t to)
{
    requireConnected();
    // The bridge takes the source first and the output second, the reverse of this method:
    // setAuxSource(8001, 3) passes 3, then 8001. Both are std::int64_t, so the compiler would not
    // notice a swap.
    co_await call(&ATEMBridgeConnection::setAuxSource, to, auxId);
    yield(SwitcherClientEvent::inputsChanged());
}

QCoro::Task<std::int64_t> ATEMSwitcherClient::resetInputNames()
{
    requireConnected();
    const std::uint64_t count = co_await call(&ATEMBridgeConnection::resetAllInputNamesWithCompletion);
    co_return signedFromBridge(count);
}

QCoro::Task<std::vector<MacroDescriptor>> ATEMSwitcherClient::fetchMacros()
{
    requireConnected();
    const auto macros = co_await call(&ATEMBridgeConnection::fetchMacrosWithCompletion);
    co_return convertedList(macros, toMacroDescriptor);
}

QCoro::Task<MacroPlaybackState> ATEMSwitcherClient::macroPlaybackState()
{
    requireConnected();
    auto status = co_await call(&ATEMBridgeConnection::fetchMacroRunStatusWithCompletion);
    co_return toMacroPlaybackState(requiredValue(std::move(status), QStringLiteral("Kein Makro-Status erhalten.")));
}

QCoro::Task<void> ATEMSwitcherClient::runMacro(std::int64_t index)
{
    requireConnected();
    co_await call(&ATEMBridgeConnection::runMacroAtIndex, std::uint64_t(macroIndexToBridge(index)));
    // The bridge has completed the command by now, yet an error from here on still fails the task:
    // a failed runMacro does not prove that the macro was not started.
    co_await announceMacroPlayback();
}

QCoro::Task<void> ATEMSwitcherClient::stopMacro()
{
    requireConnected();
    co_await call(&ATEMBridgeConnection::stopMacroWithCompletion);
    co_await announceMacroPlayback();
}

QCoro::Task<void> ATEMSwitcherClient::announceMacroPlayback()
{
    // Should the read fail, the command has still been carried out; nothing is announced.
    auto state = co_await macroPlaybackState();
    // macroPlaybackState checks the connection again, so a connection lost after the command ends
    // in notConnected instead of an event.
    yield(SwitcherClientEvent::macroPlaybackChanged(std::move(state)));
}

QCoro::Task<std::vector<TallyState>> ATEMSwitcherClient::fetchTallyStates()
{
    requireConnected();
    // The input list carries the tally flags.
    const auto inputs = co_await call(&ATEMBridgeConnection::fetchInputsWithCompletion);
    // The same bridge read as in fetchInputs, so calling both costs two round trips.
    co_return convertedList(inputs, toTallyState);
}

} // namespace velvorn
