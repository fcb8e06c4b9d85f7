// SuperSource: reading, art, box layouts and recording them as a macro.

#include "ATEMBridgeConnection.h"
#include "ATEMBridgeTasks.h"
#include "ATEMSDKReads.h"

namespace velvorn {

namespace {

// A label must outlive the run of writes, as a string literal does: ATEMFirstFailure stores just
// the pointer and makes text of it when it throws.
constexpr const char* kFillOperation = "Fuellquelle setzen";
constexpr const char* kBoxOperation = "SuperSource-Box setzen";

using Box = IBMDSwitcherSuperSourceBox;

// The position in this list is the box index used by both the fetched info and the specs, so the
// iterator's order has to be kept. A failed iterator gives an empty list, not an error.
std::vector<BMDRef<Box>> ATEMBoxesOf(IBMDSwitcherInputSuperSource* superSource)
{
    return sdkItems<Box>(sdkIterator<IBMDSwitcherSuperSourceBoxIterator>(superSource).get());
}

// Sets the instruction's fields on the box in a fixed order, every one even after a failure.
void ATEMApplySpec(Box* box, const ATEMBridgeSuperSourceBoxSpec& spec, ATEMFirstFailure& failure)
{
    if (!box)
        return;
    // Tests whether the optional holds a value, not the value itself: enabled = false still calls
    // SetEnabled(false), and a size of 0.0 is written too, while an unset field makes no call.
    const auto set = [&](const auto& value, auto method) {
        if (value)
            failure.note((box->*method)(*value), kBoxOperation);
    };
    set(spec.enabled, &Box::SetEnabled);
    set(spec.inputId, &Box::SetInputSource);
    set(spec.size, &Box::SetSize);
    set(spec.positionX, &Box::SetPositionX);
    set(spec.positionY, &Box::SetPositionY);
    set(spec.cropped, &Box::SetCropped);
    set(spec.cropLeft, &Box::SetCropLeft);
    set(spec.cropRight, &Box::SetCropRight);
    set(spec.cropTop, &Box::SetCropTop);
    set(spec.cropBottom, &Box::SetCropBottom);
}

// Specs run in list order, so if two address box 0, the first with size 0.5 and the second with
// 0.3, the box ends at 0.3.
void applySpecs(const std::vector<BMDRef<Box>>& boxes, const std::vector<ATEMBridgeSuperSourceBoxSpec>& specs,
                ATEMFirstFailure& failure)
{
    for (const ATEMBridgeSuperSourceBoxSpec& spec : specs) {
        // An index past the list is skipped without noting a failure: with four boxes, index 4
        // changes nothing.
        if (spec.index < boxes.size())
            ATEMApplySpec(boxes[spec.index].get(), spec, failure);
    }
}

// The pointer is borrowed from the state, so callers must not release it. An index past the end
// throws, which commandTask catches and hands to the completion; with no SuperSource at all, even
// index 0 throws.
IBMDSwitcherInputSuperSource* superSourceAt(const ATEMBridgeState& state, std::uint64_t index)
{
    if (index >= state.superSources.size())
        throw ATEMErrorFeatureUnavailable(QStringLiteral("SuperSource"));
    return state.superSources[index].get();
}

} // namespace

// Property reads go through sdkValueOr, so one that fails leaves its fallback in the entry and the
// fetch still succeeds. The caller cannot tell such a 0 or false from a real one. Without any
// SuperSource the result is an empty list.
void ATEMBridgeConnection::fetchSuperSourcesWithCompletion(
    ATEMBridgeCompletion<std::vector<ATEMBridgeSuperSourceInfo>> completion)
{
    submit(readTask(std::move(completion), [](ATEMBridgeState& state) {
        using SS = IBMDSwitcherInputSuperSource;
        std::vector<ATEMBridgeSuperSourceInfo> infos;
        for (std::size_t i = 0; i < state.superSources.size(); ++i) {
            SS* superSource = state.superSources[i].get();
            ATEMBridgeSuperSourceInfo info;
            info.index = i;
            const auto boxes = ATEMBoxesOf(superSource);
            for (std::size_t j = 0; j < boxes.size(); ++j) {
                Box* box = boxes[j].get();
                ATEMBridgeSuperSourceBox entry;
                entry.index = j;
                entry.enabled = sdkValueOr(false, box, &Box::GetEnabled);
                entry.inputId = sdkValueOr<BMDSwitcherInputId>(0, box, &Box::GetInputSource);
                entry.positionX = sdkValueOr(0.0, box, &Box::GetPositionX);
                entry.positionY = sdkValueOr(0.0, box, &Box::GetPositionY);
                entry.size = sdkValueOr(0.0, box, &Box::GetSize);
                entry.cropped = sdkValueOr(false, box, &Box::GetCropped);
                entry.cropLeft = sdkValueOr(0.0, box, &Box::GetCropLeft);
                entry.cropRight = sdkValueOr(0.0, box, &Box::GetCropRight);
                entry.cropTop = sdkValueOr(0.0, box, &Box::GetCropTop);
                entry.cropBottom = sdkValueOr(0.0, box, &Box::GetCropBottom);
                info.boxes.push_back(entry);
            }
            // superSourceInputIds runs parallel to superSources: both need the same order and
            // length, since this access relies on the loop bound of the other list.
            info.inputId = state.superSourceInputIds[i];
            info.fillInputId = sdkValueOr<BMDSwitcherInputId>(0, superSource, &SS::GetInputFill);
            info.cutInputId = sdkValueOr<BMDSwitcherInputId>(0, superSource, &SS::GetInputCut);
            info.artIsForeground = sdkValueOr<BMDSwitcherSuperSourceArtOption>(bmdSuperSourceArtBackground, superSource,
                                                                              &SS::GetArtOption)
                == bmdSuperSourceArtForeground;
            info.artPreMultiplied = sdkValueOr(false, superSource, &SS::GetPreMultiplied);
            infos.push_back(std::move(info));
        }
        return infos;
    }));
}

// Writes the fill first, then the boxes, and goes on after a failure. If the fill and a box both
// fail, the completion gets the fill's error; writes that succeeded stay in place.
void ATEMBridgeConnection::applySuperSourceBoxes(std::vector<ATEMBridgeSuperSourceBoxSpec> boxes,
                                                 std::optional<std::int64_t> fillInputId,
                                                 std::uint64_t superSourceIndex, ATEMBridgeCommandCompletion completion)
{
    submit(commandTask(std::move(completion),
                       [specs = std::move(boxes), fillInputId, superSourceIndex](ATEMBridgeState& state) {
                           IBMDSwitcherInputSuperSource* superSource = superSourceAt(state, superSourceIndex);
                           ATEMFirstFailure failure;
                           if (fillInputId)
                               failure.note(superSource->SetInputFill(*fillInputId), kFillOperation);
                           applySpecs(ATEMBoxesOf(superSource), specs, failure);
                           failure.throwIfAny();
                       }));
}

// Unlike the box writes, this stops at the first failure and undoes nothing: if the cut source is
// refused, the new fill stays, while premultiplication and art option are not touched.
void ATEMBridgeConnection::setSuperSourceArtFill(std::int64_t fillInputId, std::int64_t cutInputId, bool foreground,
                                                 bool preMultiplied, std::uint64_t superSourceIndex,
                                                 ATEMBridgeCommandCompletion completion)
{
    submit(commandTask(std::move(completion), [=](ATEMBridgeState& state) {
        if (superSourceIndex >= state.superSources.size())
            throw ATEMErrorWithCode(ATEMBridgeErrorCodeFeatureUnavailable,
                                    QStringLiteral("Diesen SuperSource gibt es an diesem Mischer nicht."));
        IBMDSwitcherInputSuperSource* superSource = state.superSources[superSourceIndex].get();
        throwIfFailed(superSource->SetInputFill(fillInputId), kFillOperation);
        throwIfFailed(superSource->SetInputCut(cutInputId), "Stanzquelle setzen");
        throwIfFailed(superSource->SetPreMultiplied(preMultiplied), "Alphaverrechnung setzen");
        throwIfFailed(superSource->SetArtOption(foreground ? bmdSuperSourceArtForeground : bmdSuperSourceArtBackground),
                      "Lage der Grafikebene setzen");
    }));
}

void ATEMBridgeConnection::recordSuperSourceMacroAtIndex(std::uint32_t macroIndex, QString name, QString description,
                                                         std::uint64_t superSourceIndex,
                                                         std::vector<ATEMBridgeSuperSourceStep> steps,
                                                         ATEMBridgeCommandCompletion completion)
{
    submit(commandTask(std::move(completion), [macroIndex, name = std::move(name), description = std::move(description),
                                               superSourceIndex, steps = std::move(steps)](ATEMBridgeState& state) {
        // This check and the SuperSource lookup come before Record, so a missing one throws with
        // no recording started.
        if (!state.macroControl)
            throw ATEMErrorFeatureUnavailable(QStringLiteral("Macros"));
        IBMDSwitcherMacroControl* control = state.macroControl.get();
        IBMDSwitcherInputSuperSource* superSource = superSourceAt(state, superSourceIndex);

        // The toUtf8() temporaries live until the end of this statement, which keeps both pointers
        // valid during the call.
        throwIfFailed(control->Record(macroIndex, name.toUtf8().constData(), description.toUtf8().constData()),
                      "Macro-Aufzeichnung starten");

        // The switcher keeps every change made between start and stop.
        ATEMFirstFailure failure;
        // From here on failed calls are noted, not thrown, so that control still reaches
        // StopRecording and the recording is not left open.
        const auto boxes = ATEMBoxesOf(superSource);
        for (const ATEMBridgeSuperSourceStep& step : steps) {
            if (step.fillInputId)
                failure.note(superSource->SetInputFill(*step.fillInputId), kFillOperation);
            applySpecs(boxes, step.boxes, failure);
            // A step with fill 3, one box spec and 25 pause frames gives the fill write, the box
            // writes, then a pause of 25; with 0 the next step follows without a recorded pause.
            if (step.pauseFrames != 0)
                failure.note(control->RecordPause(step.pauseFrames), "Makro-Pause aufzeichnen");
        }
        // Noted last, so a failed stop is reported only when no earlier call failed.
        failure.note(control->StopRecording(), "Macro-Aufzeichnung beenden");
        failure.throwIfAny();
    }));
}

} // namespace velvorn
