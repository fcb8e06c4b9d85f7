// Inputs, aux outputs and macros.

#include "ATEMBridgeConnection.h"
#include "ATEMBridgeTasks.h"
#include "ATEMSDKReads.h"

namespace velvorn {

namespace {

// Maps the library's four-character port type to a fixed word. A code without a case becomes
// "unknown", so a new port type needs its own line here to be told apart.
QString portTypeText(BMDSwitcherPortType type)
{
    switch (type) {
    case bmdFourCC("extn"): return QStringLiteral("external");
    case bmdFourCC("blak"): return QStringLiteral("black");
    case bmdFourCC("colb"): return QStringLiteral("colorBars");
    case bmdFourCC("colg"): return QStringLiteral("colorGenerator");
    case bmdFourCC("mpfl"): return QStringLiteral("mediaPlayerFill");
    case bmdFourCC("mpct"): return QStringLiteral("mediaPlayerCut");
    case bmdFourCC("ssrc"): return QStringLiteral("superSource");
    case bmdFourCC("mebo"): return QStringLiteral("meOutput");
    case bmdFourCC("auxo"): return QStringLiteral("auxOutput");
    case bmdFourCC("kcto"): return QStringLiteral("keyCutOutput");
    case bmdFourCC("mlvw"): return QStringLiteral("multiview");
    case bmdFourCC("audm"): return QStringLiteral("audioMonitor");
    case bmdFourCC("edir"): return QStringLiteral("externalDirect");
    default: return QStringLiteral("unknown");
    }
}

// Resolves an input id to the library's object for the setters below, or throws code 5 with the
// caller's wording, since the same lookup serves inputs and aux outputs. The returned pointer is
// borrowed: use it within the task and do not release it.
IBMDSwitcherInput* inputWithId(const ATEMBridgeState& state, std::int64_t inputId, const char* unknownText)
{
    ATEMInputMonitor* monitor = state.monitorForInputId(inputId);
    // A missing monitor yields an empty reference, so the one check below covers both an unknown
    // id and a monitor without an input.
    BMDRef<IBMDSwitcherInput> input = monitor ? monitor->input() : BMDRef<IBMDSwitcherInput>();
    if (!input)
        throw ATEMErrorWithCode(ATEMBridgeErrorCodeUnknownPort, QString::fromUtf8(unknownText));
    // The monitor keeps the input for as long as the state keeps the monitor.
    return input.get();
}

// Gives the macro tasks a borrowed pointer to the control, or throws code 4 before they would call
// through null. It is separate from the macro pool, so listing macros does not depend on it.
IBMDSwitcherMacroControl* macroControlOf(const ATEMBridgeState& state)
{
    if (!state.macroControl)
        throw ATEMErrorFeatureUnavailable(QStringLiteral("Makro-Wiedergabe"));
    return state.macroControl.get();
}

} // namespace

void ATEMBridgeConnection::fetchInputsWithCompletion(ATEMBridgeCompletion<std::vector<ATEMBridgeInput>> completion)
{
    submit(readTask(std::move(completion), [](ATEMBridgeState& state) {
        std::vector<ATEMBridgeInput> inputs;
        for (const auto& monitor : state.inputMonitors) {
            const BMDRef<IBMDSwitcherInput> input = monitor->input();
            using I = IBMDSwitcherInput;
            ATEMBridgeInput entry;
            entry.inputId = sdkValueOr<BMDSwitcherInputId>(0, input.get(), &I::GetInputId);
            // The fallback is the external type, so it comes out as "external"; "unknown" stands
            // for a type that has no case in portTypeText.
            entry.portType = portTypeText(sdkValueOr<BMDSwitcherPortType>(bmdFourCC("extn"), input.get(), &I::GetPortType));
            entry.longName = sdkText(input.get(), &I::GetLongName);
            entry.shortName = sdkText(input.get(), &I::GetShortName);
            entry.isProgramTallied = sdkValueOr(false, input.get(), &I::IsProgramTallied);
            entry.isPreviewTallied = sdkValueOr(false, input.get(), &I::IsPreviewTallied);
            inputs.push_back(std::move(entry));
        }
        return inputs;
    }));
}

void ATEMBridgeConnection::setLongName(QString name, std::int64_t inputId, ATEMBridgeCommandCompletion completion)
{
    // The name moves into the task because the task may run after this method has returned.
    submit(commandTask(std::move(completion), [name = std::move(name), inputId](ATEMBridgeState& state) {
        IBMDSwitcherInput* input = inputWithId(state, inputId, "Unbekannter Eingang.");
        // The UTF-8 bytes are a temporary that lives until the end of this statement, so the
        // pointer is valid only during the call.
        throwIfFailed(input->SetLongName(name.toUtf8().constData()), "Langname setzen");
    }));
}

void ATEMBridgeConnection::setShortName(QString name, std::int64_t inputId, ATEMBridgeCommandCompletion completion)
{
    submit(commandTask(std::move(completion), [name = std::move(name), inputId](ATEMBridgeState& state) {
        IBMDSwitcherInput* input = inputWithId(state, inputId, "Unbekannter Eingang.");
        throwIfFailed(input->SetShortName(name.toUtf8().constData()), "Kurzname setzen");
    }));
}

void ATEMBridgeConnection::resetAllInputNamesWithCompletion(ATEMBridgeCountCompletion completion)
{
    // Goes to submit directly because this completion takes a count together with an error. The
    // connection check and the catch are therefore written out here. With 20 inputs, 3 already at
    // their defaults and 1 failing, it reports 16 and an error.
    submit([completion = std::move(completion)](ATEMBridgeState& state) {
        std::uint64_t count = 0;
        std::optional<ATEMBridgeError> error;
        try {
            state.requireConnected();
            ATEMFirstFailure failure;
            for (const auto& monitor : state.inputMonitors) {
                const BMDRef<IBMDSwitcherInput> input = monitor->input();
                bool isDefault = false;
                // Skips an input only when the query succeeds and says the names are default; if
                // the query itself fails, the reset is tried anyway. Skipped inputs are not
                // counted.
                if (input->AreNamesDefault(&isDefault) == S_OK && isDefault)
                    continue;
                const HRESULT result = input->ResetNames();
                if (result == S_OK)
                    ++count;
                // The loop goes on after a failed reset, so one refusing input does not keep the
                // later ones from being reset.
                failure.note(result, "Beschriftungen zurücksetzen");
            }
            error = failure.error();
        } catch (const ATEMBridgeError& notConnected) {
            // If the connection check threw, no input was touched and the count is still 0.
            error = notConnected;
        }
        // Placed after the try block so that both paths meet in a single call, and an exception
        // from the completion is not caught above and reported a second time.
        if (completion)
            completion(count, std::move(error));
    });
}

void ATEMBridgeConnection::fetchAuxOutputsWithCompletion(ATEMBridgeCompletion<std::vector<ATEMBridgeAuxOutput>> completion)
{
    submit(readTask(std::move(completion), [](ATEMBridgeState& state) {
        std::vector<ATEMBridgeAuxOutput> outputs;
        for (const auto& monitor : state.inputMonitors) {
            const BMDRef<IBMDSwitcherInput> input = monitor->input();
            // Aux outputs are recognised by whether the input offers the aux interface, not by
            // port type; the others are skipped. Id and names then come from the input, the
            // current source from the aux interface.
            const auto aux = bmdQueryInterface<IBMDSwitcherInputAux>(input.get());
            if (!aux)
                continue;
            using I = IBMDSwitcherInput;
            ATEMBridgeAuxOutput entry;
            entry.inputId = sdkValueOr<BMDSwitcherInputId>(0, input.get(), &I::GetInputId);
            entry.longName = sdkText(input.get(), &I::GetLongName);
            entry.shortName = sdkText(input.get(), &I::GetShortName);
            entry.sourceInputId = sdkValueOr<BMDSwitcherInputId>(0, aux.get(), &IBMDSwitcherInputAux::GetInputSource);
            outputs.push_back(std::move(entry));
        }
        return outputs;
    }));
}

void ATEMBridgeConnection::setAuxSource(std::int64_t sourceInputId, std::int64_t auxInputId,
                                        ATEMBridgeCommandCompletion completion)
{
    // Two errors are kept apart: an id that is not found gives code 5, while a known input without
    // the aux interface gives code 4.
    submit(commandTask(std::move(completion), [sourceInputId, auxInputId](ATEMBridgeState& state) {
        IBMDSwitcherInput* input = inputWithId(state, auxInputId, "Unbekannter Ausgang.");
        const auto aux = bmdQueryInterface<IBMDSwitcherInputAux>(input);
        if (!aux)
            throw ATEMErrorWithCode(ATEMBridgeErrorCodeFeatureUnavailable,
                                    QStringLiteral("Dieser Anschluss ist kein Aux-Ausgang."));
        // The source id is not looked up among the monitors; it goes to the switcher as given, and
        // a refusal shows only in this call's result.
        throwIfFailed(aux->SetInputSource(sourceInputId), "Aux-Quelle setzen");
    }));
}

void ATEMBridgeConnection::fetchMacrosWithCompletion(ATEMBridgeCompletion<std::vector<ATEMBridgeMacro>> completion)
{
    submit(readTask(std::move(completion), [](ATEMBridgeState& state) {
        if (!state.macroPool)
            throw ATEMErrorFeatureUnavailable(QStringLiteral("Makros"));
        using P = IBMDSwitcherMacroPool;
        IBMDSwitcherMacroPool* pool = state.macroPool.get();
        std::vector<ATEMBridgeMacro> macros;
        // This is the number of slots, not of stored macros. The fallback of 0 skips the loop and
        // yields an empty list.
        const std::uint32_t count = sdkValueOr<std::uint32_t>(0, pool, &P::GetMaxCount);
        for (std::uint32_t i = 0; i < count; ++i) {
            bool valid = false;
            // A slot whose check fails is treated like an empty one, so a single bad slot does not
            // end the listing.
            if (pool->IsValid(i, &valid) != S_OK || !valid)
                continue;
            ATEMBridgeMacro macro;
            // The slot number, which can differ from the position in the list: with only slots 0
            // and 3 filled, the second entry has index 3. Running a macro takes this number.
            macro.index = i;
            macro.hasUnsupportedOps = sdkValueOr(false, pool, &P::HasUnsupportedOps, i);
            macro.name = sdkText(pool, &P::GetName, i);
            macro.macroDescription = sdkText(pool, &P::GetDescription, i);
            macro.isValid = true;
            macros.push_back(std::move(macro));
        }
        return macros;
    }));
}

void ATEMBridgeConnection::fetchMacroRunStatusWithCompletion(ATEMBridgeCompletion<ATEMBridgeMacroRunStatus> completion)
{
    submit(readTask(std::move(completion), [](ATEMBridgeState& state) {
        IBMDSwitcherMacroControl* control = macroControlOf(state);
        BMDSwitcherMacroRunStatus status = 0;
        bool loop = false;
        std::uint32_t index = 0;
        // A failed read is not reported as an error. The three values are set back to zero because
        // the call may have written some of them before failing.
        if (control->GetRunStatus(&status, &loop, &index) != S_OK) {
            status = 0;
            loop = false;
            index = 0;
        }
        // The fields are filled by position, so their order must match the struct. A macro waiting
        // for the user sets both of the first two flags, as waiting is also not idle.
        return ATEMBridgeMacroRunStatus{status != bmdMacroRunStatusIdle, status == bmdMacroRunStatusWaitingForUser,
                                        loop, index};
    }));
}

void ATEMBridgeConnection::runMacroAtIndex(std::uint64_t index, ATEMBridgeCommandCompletion completion)
{
    submit(commandTask(std::move(completion), [index](ATEMBridgeState& state) {
        throwIfFailed(macroControlOf(state)->Run(static_cast<std::uint32_t>(index)), "Makro starten");
    }));
}

void ATEMBridgeConnection::stopMacroWithCompletion(ATEMBridgeCommandCompletion completion)
{
    submit(commandTask(std::move(completion), [](ATEMBridgeState& state) {
        throwIfFailed(macroControlOf(state)->StopRunning(), "Makro stoppen");
    }));
}

void ATEMBridgeConnection::setMacroLoop(bool loop, ATEMBridgeCommandCompletion completion)
{
    // The loop setting belongs to the macro control and not to a single macro, hence no index; the
    // run status above reads it back.
    submit(commandTask(std::move(completion), [loop](ATEMBridgeState& state) {
        throwIfFailed(macroControlOf(state)->SetLoop(loop), "Makro-Schleife setzen");
    }));
}

} // namespace velvorn
