/*
 * Implements the SDK interfaces as thin views of the model kept by FakeSwitcherDevice.
 * makeFakeSwitcher() gives the root object, and iterators and otherInterface() lead from there to
 * inputs, multiviews, macros, streaming, recording and media. A view holds the device and a
 * position, not the data: its reads and writes ask the device for a planned failure, then find
 * their part of the model under the device's lock and work on it. Several views of one part
 * therefore agree, and a view whose part is gone answers E_FAIL. Frames are the exception, as they
 * own their pixel memory.
 */
#include "FakeSwitcherObjects.h"

#include <array>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace velvorn::fake {

namespace {

// The copy comes from malloc(), so whoever receives it has to give it back with free(), not
// delete. The extra byte carries the terminating zero, so an empty text still yields a valid
// one-byte string.
char* copyText(const std::string& text)
{
    char* copy = static_cast<char*>(std::malloc(text.size() + 1));
    std::memcpy(copy, text.c_str(), text.size() + 1);
    return copy;
}

// "%g" keeps six significant digits and drops trailing zeros: 0.5 gives "0.5", 1.0 gives "1" and
// 0.1234567 gives "0.123457". This affects the call log alone; the model stores the full value.
std::string number(double value)
{
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%g", value);
    return buffer;
}

// The overloads are picked by the argument's type, so IDs and counts are logged as whole numbers
// and do not pass through the rounding of the double version.
std::string number(std::int64_t value) { return std::to_string(value); }
std::string number(std::uint32_t value) { return std::to_string(value); }
std::string flag(bool value) { return value ? "1" : "0"; }

// Writes the four bytes as characters, highest first: 0x61626364 becomes "abcd". A code of 0 gives
// four zero characters, not an empty string, which matters when comparing log entries.
std::string fourCC(BMDFourCC code)
{
    return {char(code >> 24), char(code >> 16), char(code >> 8), char(code)};
}

// Runs `f` on the part of the model that `locate` finds, after the failure rules had
// their say; a part that no longer exists answers E_FAIL.
template <typename Locate, typename F>
HRESULT access(FakeSwitcherDevice& device, HRESULT answer, Locate locate, F f)
{
    // `answer` was worked out by the caller before this function began, so the device's mutex is
    // free again when withModel() takes it. Asking for the answer inside the lambda would lock it
    // twice.
    if (answer != S_OK)
        return answer;
    return device.withModel([&](FakeSwitcherModel& model) -> HRESULT {
        // The part is looked up anew in each call, because update() may have resized or replaced
        // the lists since the last one. The pointer must not outlive the lambda, where the lock
        // protects it.
        auto* part = locate(model);
        if (!part)
            return E_FAIL;
        // Runs under the device's lock, so `f` may copy values in or out but must not call the
        // device.
        f(*part);
        return S_OK;
    });
}

template <typename T>
T* at(std::vector<T>& list, std::size_t index)
{
    // An index at or past the end gives null and not an exception: with 4 entries, 3 is the last
    // that is found. Callers turn the null into E_FAIL.
    return index < list.size() ? &list[index] : nullptr;
}

// An object that stands for one part of the model (an input, a multiview, ...).
template <typename I>
class FakePart : public FakeObject<I> {
protected:
    // `position` names the object in failure rules and in the log; it is empty for parts that
    // exist once, such as the macro pool. Finding the part is up to locatePart(), which may need
    // other indices as well.
    FakePart(std::shared_ptr<FakeSwitcherDevice> device, const char* name, std::optional<std::size_t> position)
        : m_device(std::move(device)), m_name(name), m_position(position)
    {
    }

    // Returns the part, or null when the model no longer has it. The result must point to exactly
    // the type the subclass names in read<> and write<>, because the cast back from void* checks
    // nothing.
    virtual void* locatePart(FakeSwitcherModel& model) = 0;

    // A read consults the failure rules but leaves no log entry. `f` is skipped on failure, so the
    // caller's output variables then keep their old values.
    template <typename Part, typename F>
    HRESULT read(const char* method, F f)
    {
        return access(*m_device, m_device->answer(call(method).c_str(), m_position),
                      [this](FakeSwitcherModel& m) { return static_cast<Part*>(locatePart(m)); }, f);
    }

    // Logs the call, then changes the model, with no notification raised. A test that expects one
    // has to raise it on the device. The entry is made even when a rule fails the call or the part
    // is gone.
    template <typename Part, typename F>
    HRESULT write(const char* method, const std::string& arguments, F f)
    {
        return access(*m_device, m_device->answerWrite(call(method).c_str(), m_position, arguments),
                      [this](FakeSwitcherModel& m) { return static_cast<Part*>(locatePart(m)); }, f);
    }

    // Builds the name that failCall() takes: "Input" and "SetLongName" give "Input.SetLongName".
    // The temporary string lives to the end of the full expression, so passing its c_str() on in
    // read() and write() is valid.
    std::string call(const char* method) const { return std::string(m_name) + "." + method; }

    // Shared, so the device lives at least as long as any view of it.
    std::shared_ptr<FakeSwitcherDevice> m_device;
    // The pointer is kept, not the text, so it has to be a string literal or something that lives
    // as long.
    const char* m_name;
    std::optional<std::size_t> m_position;
};

// Walks a list of parts, handing out one new object per part.
template <typename Iterator, typename Item>
class FakeIterator final : public FakeObject<Iterator> {
public:
    // Takes over one reference per item; from here on the iterator must either hand it out or
    // release it.
    explicit FakeIterator(std::vector<Item*> items) : m_items(std::move(items)) {}
    // Releases the items that were not fetched. With three items and two calls to Next(), just the
    // last is released here; the first two belong to the caller.
    ~FakeIterator() override
    {
        for (std::size_t i = m_next; i < m_items.size(); ++i)
            m_items[i]->Release();
    }

    // Passes the iterator's reference on to the caller. At the end the result is E_FAIL with a
    // null item, and further calls repeat that, since m_next stays at the size of the list.
    HRESULT Next(Item** item) override
    {
        if (!item)
            return E_POINTER;
        *item = nullptr;
        if (m_next == m_items.size())
            return E_FAIL;
        *item = m_items[m_next++];
        return S_OK;
    }

private:
    std::vector<Item*> m_items;
    std::size_t m_next = 0;
};

// ---- SuperSource

class FakeSuperSourceBox final : public FakePart<IBMDSwitcherSuperSourceBox> {
public:
    // The box number is the position, while the input is kept for the lookup. A rule for
    // "Box.SetSize" on object 1 thus hits box 1 of any SuperSource, and the log entry
    // "Box[1].SetSize(0.5)" does not say which input it belongs to.
    FakeSuperSourceBox(std::shared_ptr<FakeSwitcherDevice> device, std::size_t input, std::size_t box)
        : FakePart(std::move(device), "Box", box), m_input(input), m_box(box)
    {
    }

    // The pattern for the accessors in this file: the method name given as text must match the one
    // tests use in failCall(), and the lambda moves a single field between the model and the
    // argument. `v` is written just when the call succeeds.
    HRESULT GetEnabled(bool* v) override { return read<FakeBox>("GetEnabled", [&](FakeBox& b) { *v = b.enabled; }); }
    HRESULT SetEnabled(bool v) override { return write<FakeBox>("SetEnabled", flag(v), [&](FakeBox& b) { b.enabled = v; }); }
    HRESULT GetInputSource(BMDSwitcherInputId* v) override { return read<FakeBox>("GetInputSource", [&](FakeBox& b) { *v = b.inputId; }); }
    // The ID is stored as given, without a check that an input with it exists.
    HRESULT SetInputSource(BMDSwitcherInputId v) override { return write<FakeBox>("SetInputSource", number(v), [&](FakeBox& b) { b.inputId = v; }); }
    HRESULT GetPositionX(double* v) override { return read<FakeBox>("GetPositionX", [&](FakeBox& b) { *v = b.positionX; }); }
    HRESULT SetPositionX(double v) override { return write<FakeBox>("SetPositionX", number(v), [&](FakeBox& b) { b.positionX = v; }); }
    HRESULT GetPositionY(double* v) override { return read<FakeBox>("GetPositionY", [&](FakeBox& b) { *v = b.positionY; }); }
    HRESULT SetPositionY(double v) override { return write<FakeBox>("SetPositionY", number(v), [&](FakeBox& b) { b.positionY = v; }); }
    HRESULT GetSize(double* v) override { return read<FakeBox>("GetSize", [&](FakeBox& b) { *v = b.size; }); }
    // No range is enforced here or in the position and crop setters; a value of 5 is stored and
    // read back as 5.
    HRESULT SetSize(double v) override { return write<FakeBox>("SetSize", number(v), [&](FakeBox& b) { b.size = v; }); }
    HRESULT GetCropped(bool* v) override { return read<FakeBox>("GetCropped", [&](FakeBox& b) { *v = b.cropped; }); }
    HRESULT SetCropped(bool v) override { return write<FakeBox>("SetCropped", flag(v), [&](FakeBox& b) { b.cropped = v; }); }
    HRESULT GetCropLeft(double* v) override { return read<FakeBox>("GetCropLeft", [&](FakeBox& b) { *v = b.cropLeft; }); }
    HRESULT SetCropLeft(double v) override { return write<FakeBox>("SetCropLeft", number(v), [&](FakeBox& b) { b.cropLeft = v; }); }
    HRESULT GetCropRight(double* v) override { return read<FakeBox>("GetCropRight", [&](FakeBox& b) { *v = b.cropRight; }); }
    HRESULT SetCropRight(double v) override { return write<FakeBox>("SetCropRight", number(v), [&](FakeBox& b) { b.cropRight = v; }); }
    HRESULT GetCropTop(double* v) override { return read<FakeBox>("GetCropTop", [&](FakeBox& b) { *v = b.cropTop; }); }
    HRESULT SetCropTop(double v) override { return write<FakeBox>("SetCropTop", number(v), [&](FakeBox& b) { b.cropTop = v; }); }
    HRESULT GetCropBottom(double* v) override { return read<FakeBox>("GetCropBottom", [&](FakeBox& b) { *v = b.cropBottom; }); }
    HRESULT SetCropBottom(double v) override { return write<FakeBox>("SetCropBottom", number(v), [&](FakeBox& b) { b.cropBottom = v; }); }

private:
    void* locatePart(FakeSwitcherModel& m) override
    {
        FakeInput* input = at(m.inputs, m_input);
        // A box is lost when its input is gone, when the input stops being a SuperSource, or when
        // the box list gets shorter. In all three cases its methods answer E_FAIL.
        if (!input || !input->superSource)
            return nullptr;
        return at(input->superSource->boxes, m_box);
    }

    std::size_t m_input;
    std::size_t m_box;
};

// The SuperSource side of an input, reached through FakeInputObject::otherInterface(). It shares
// the input's position, so the third input's SuperSource is object 2 in rules and log.
class FakeInputSuperSource final : public FakePart<IBMDSwitcherInputSuperSource> {
public:
    FakeInputSuperSource(std::shared_ptr<FakeSwitcherDevice> device, std::size_t input)
        : FakePart(std::move(device), "SuperSource", input), m_input(input)
    {
    }

    HRESULT GetInputFill(BMDSwitcherInputId* v) override { return read<FakeSuperSource>("GetInputFill", [&](FakeSuperSource& s) { *v = s.fillInputId; }); }
    HRESULT SetInputFill(BMDSwitcherInputId v) override { return write<FakeSuperSource>("SetInputFill", number(v), [&](FakeSuperSource& s) { s.fillInputId = v; }); }
    HRESULT GetInputCut(BMDSwitcherInputId* v) override { return read<FakeSuperSource>("GetInputCut", [&](FakeSuperSource& s) { *v = s.cutInputId; }); }
    HRESULT SetInputCut(BMDSwitcherInputId v) override { return write<FakeSuperSource>("SetInputCut", number(v), [&](FakeSuperSource& s) { s.cutInputId = v; }); }
    HRESULT GetArtOption(BMDSwitcherSuperSourceArtOption* v) override { return read<FakeSuperSource>("GetArtOption", [&](FakeSuperSource& s) { *v = s.artOption; }); }
    // The option is logged as its four characters and stored as the number, with no check against
    // a list of known options.
    HRESULT SetArtOption(BMDSwitcherSuperSourceArtOption v) override { return write<FakeSuperSource>("SetArtOption", fourCC(v), [&](FakeSuperSource& s) { s.artOption = v; }); }
    HRESULT GetPreMultiplied(bool* v) override { return read<FakeSuperSource>("GetPreMultiplied", [&](FakeSuperSource& s) { *v = s.preMultiplied; }); }
    HRESULT SetPreMultiplied(bool v) override { return write<FakeSuperSource>("SetPreMultiplied", flag(v), [&](FakeSuperSource& s) { s.preMultiplied = v; }); }

    HRESULT CreateIterator(const BMDInterfaceID& iid, void** iterator) override
    {
        if (!iterator)
            return E_POINTER;
        *iterator = nullptr;
        // An unknown interface is turned down before the failure rules are asked, so a planned
        // failure of "SuperSource.CreateIterator" shows up for the box iterator alone.
        if (!(iid == IBMDSwitcherSuperSourceBoxIterator::kInterfaceId))
            return E_NOINTERFACE;
        std::size_t count = 0;
        // Just the number is taken under the lock; the box objects are made afterwards. Boxes
        // added later are missing from this iterator, and boxes removed later answer E_FAIL.
        const HRESULT result = read<FakeSuperSource>("CreateIterator", [&](FakeSuperSource& s) { count = s.boxes.size(); });
        if (result != S_OK)
            return result;
        // One new object per box, whose reference goes to the iterator. The iterator is cast to
        // its interface before it becomes a void*, because the caller casts back to that interface
        // and a pointer to another base could have a different address.
        std::vector<IBMDSwitcherSuperSourceBox*> boxes;
        for (std::size_t i = 0; i < count; ++i)
            boxes.push_back(new FakeSuperSourceBox(m_device, m_input, i));
        *iterator = static_cast<IBMDSwitcherSuperSourceBoxIterator*>(
            new FakeIterator<IBMDSwitcherSuperSourceBoxIterator, IBMDSwitcherSuperSourceBox>(std::move(boxes)));
        return S_OK;
    }

private:
    void* locatePart(FakeSwitcherModel& m) override
    {
        FakeInput* input = at(m.inputs, m_input);
        // `&*` turns the optional's content into a plain pointer, after the check that there is
        // content.
        return input && input->superSource ? &*input->superSource : nullptr;
    }

    std::size_t m_input;
};

// ---- Inputs

class FakeInputAux final : public FakePart<IBMDSwitcherInputAux> {
public:
    // Shares the position of its input, so the aux output at input 5 is logged as "Aux[5]" and not
    // by a count of its own.
    FakeInputAux(std::shared_ptr<FakeSwitcherDevice> device, std::size_t input)
        : FakePart(std::move(device), "Aux", input), m_input(input)
    {
    }

    // The part is the bare ID inside the optional, hence std::int64_t as the part type.
    HRESULT GetInputSource(BMDSwitcherInputId* v) override { return read<std::int64_t>("GetInputSource", [&](std::int64_t& s) { *v = s; }); }
    HRESULT SetInputSource(BMDSwitcherInputId v) override { return write<std::int64_t>("SetInputSource", number(v), [&](std::int64_t& s) { s = v; }); }

private:
    void* locatePart(FakeSwitcherModel& m) override
    {
        FakeInput* input = at(m.inputs, m_input);
        // Once a test clears auxSource the lookup fails. SetInputSource() can therefore not turn
        // the input back into an aux output; it answers E_FAIL.
        return input && input->auxSource ? &*input->auxSource : nullptr;
    }

    std::size_t m_input;
};

// One input, known by its place in the model's list and not by its ID. If a test reorders the
// list, the object stands for whatever input is now at that place.
class FakeInputObject final : public FakePart<IBMDSwitcherInput> {
public:
    FakeInputObject(std::shared_ptr<FakeSwitcherDevice> device, std::size_t input)
        : FakePart(std::move(device), "Input", input), m_input(input)
    {
    }

    HRESULT AddCallback(IBMDSwitcherInputCallback* callback) override
    {
        if (!callback)
            return E_POINTER;
        // The registration is kept by the device under the input's position, not in this object.
        // It outlasts the object, and another object for the same input can remove it.
        m_device->addInputCallback(m_input, callback);
        return S_OK;
    }
    HRESULT RemoveCallback(IBMDSwitcherInputCallback* callback) override
    {
        // Answers S_OK even when the callback was not registered, so a double removal goes
        // unnoticed by the caller.
        m_device->removeInputCallback(m_input, callback);
        return S_OK;
    }

    HRESULT GetInputId(BMDSwitcherInputId* v) override { return read<FakeInput>("GetInputId", [&](FakeInput& i) { *v = i.id; }); }
    HRESULT GetPortType(BMDSwitcherPortType* v) override { return read<FakeInput>("GetPortType", [&](FakeInput& i) { *v = i.portType; }); }
    // The caller gets its own copy of the name and has to free it; later changes in the model do
    // not reach it.
    HRESULT GetLongName(char** v) override { return read<FakeInput>("GetLongName", [&](FakeInput& i) { *v = copyText(i.longName); }); }
    // `v` becomes a std::string for the log and again for the model, so it must point to text and
    // not be null.
    HRESULT SetLongName(const char* v) override { return write<FakeInput>("SetLongName", v, [&](FakeInput& i) { i.longName = v; }); }
    HRESULT GetShortName(char** v) override { return read<FakeInput>("GetShortName", [&](FakeInput& i) { *v = copyText(i.shortName); }); }
    HRESULT SetShortName(const char* v) override { return write<FakeInput>("SetShortName", v, [&](FakeInput& i) { i.shortName = v; }); }
    HRESULT AreNamesDefault(bool* v) override
    {
        // Compares the texts, so a name set by hand to the same text as the default counts as
        // default. Both names have to match.
        return read<FakeInput>("AreNamesDefault", [&](FakeInput& i) {
            *v = i.longName == i.defaultLongName && i.shortName == i.defaultShortName;
        });
    }
    HRESULT ResetNames() override
    {
        // Both names change under one lock, so a reader does not see one reset and the other not.
        // The log entry has no arguments, as in "Input[2].ResetNames()".
        return write<FakeInput>("ResetNames", "", [&](FakeInput& i) {
            i.longName = i.defaultLongName;
            i.shortName = i.defaultShortName;
        });
    }
    HRESULT IsProgramTallied(bool* v) override { return read<FakeInput>("IsProgramTallied", [&](FakeInput& i) { *v = i.programTallied; }); }
    HRESULT IsPreviewTallied(bool* v) override { return read<FakeInput>("IsPreviewTallied", [&](FakeInput& i) { *v = i.previewTallied; }); }

protected:
    // Yields a further interface as a new object, or null when this input does not offer it. Which
    // ones it offers depends on the model at that moment, so an input can become an aux output
    // through update().
    void* otherInterface(const BMDInterfaceID& iid) override
    {
        // Takes a pointer to one of the optional members and tells whether it is set. The lock is
        // gone again when the answer is used, so the new object checks for itself on each call.
        const auto has = [&](auto member) {
            return m_device->withModel([&](FakeSwitcherModel& m) {
                FakeInput* input = at(m.inputs, m_input);
                return input && bool(input->*member);
            });
        };
        if (iid == IBMDSwitcherInputAux::kInterfaceId && has(&FakeInput::auxSource))
            return static_cast<IBMDSwitcherInputAux*>(new FakeInputAux(m_device, m_input));
        if (iid == IBMDSwitcherInputSuperSource::kInterfaceId && has(&FakeInput::superSource))
            return static_cast<IBMDSwitcherInputSuperSource*>(new FakeInputSuperSource(m_device, m_input));
        return nullptr;
    }

private:
    void* locatePart(FakeSwitcherModel& m) override { return at(m.inputs, m_input); }

    std::size_t m_input;
};

// ---- Multiviews

class FakeMultiView final : public FakePart<IBMDSwitcherMultiView> {
public:
    // A multiview is known by its place in the list. Its windows have no objects of their own and
    // are addressed by an index in each call.
    FakeMultiView(std::shared_ptr<FakeSwitcherDevice> device, std::size_t multiview)
        : FakePart(std::move(device), "MultiView", multiview), m_multiview(multiview)
    {
    }

    HRESULT AddCallback(IBMDSwitcherMultiViewCallback* callback) override
    {
        if (!callback)
            return E_POINTER;
        m_device->addMultiviewCallback(m_multiview, callback);
        return S_OK;
    }
    HRESULT RemoveCallback(IBMDSwitcherMultiViewCallback* callback) override
    {
        m_device->removeMultiviewCallback(m_multiview, callback);
        return S_OK;
    }

    using M = FakeMultiview;
    // Counted from the list itself, so it agrees with the range the window methods accept.
    HRESULT GetWindowCount(std::uint32_t* v) override { return read<M>("GetWindowCount", [&](M& m) { *v = std::uint32_t(m.windows.size()); }); }
    HRESULT GetLayout(BMDSwitcherMultiViewLayout* v) override { return read<M>("GetLayout", [&](M& m) { *v = m.layout; }); }
    // Changes the layout number and nothing else; the window list keeps its length and content, so
    // a test that expects other windows has to set them up.
    HRESULT SetLayout(BMDSwitcherMultiViewLayout v) override { return write<M>("SetLayout", number(v), [&](M& m) { m.layout = v; }); }
    // The capability flags are reported but not enforced: SetLayout() still succeeds when
    // canChangeLayout is false. Code under test has to ask first, and the log shows whether it
    // wrote anyway.
    HRESULT CanChangeLayout(bool* v) override { return read<M>("CanChangeLayout", [&](M& m) { *v = m.canChangeLayout; }); }
    HRESULT SupportsQuadrantLayout(bool* v) override { return read<M>("SupportsQuadrantLayout", [&](M& m) { *v = m.supportsQuadrantLayout; }); }
    HRESULT SupportsVuMeters(bool* v) override { return read<M>("SupportsVuMeters", [&](M& m) { *v = m.supportsVuMeters; }); }
    HRESULT CanToggleSafeAreaEnabled(bool* v) override { return read<M>("CanToggleSafeAreaEnabled", [&](M& m) { *v = m.canToggleSafeArea; }); }
    HRESULT CanChangeOverlayProperties(bool* v) override { return read<M>("CanChangeOverlayProperties", [&](M& m) { *v = m.canChangeOverlayProperties; }); }
    HRESULT SupportsProgramPreviewSwap(bool* v) override { return read<M>("SupportsProgramPreviewSwap", [&](M& m) { *v = m.supportsProgramPreviewSwap; }); }
    HRESULT GetProgramPreviewSwapped(bool* v) override { return read<M>("GetProgramPreviewSwapped", [&](M& m) { *v = m.programPreviewSwapped; }); }
    HRESULT SetProgramPreviewSwapped(bool v) override { return write<M>("SetProgramPreviewSwapped", flag(v), [&](M& m) { m.programPreviewSwapped = v; }); }
    HRESULT CanAdjustVuMeterOpacity(bool* v) override { return read<M>("CanAdjustVuMeterOpacity", [&](M& m) { *v = m.canAdjustVuMeterOpacity; }); }
    HRESULT GetVuMeterOpacity(double* v) override { return read<M>("GetVuMeterOpacity", [&](M& m) { *v = m.vuMeterOpacity; }); }
    HRESULT SetVuMeterOpacity(double v) override { return write<M>("SetVuMeterOpacity", number(v), [&](M& m) { m.vuMeterOpacity = v; }); }
    HRESULT GetSupportedSafeAreaTypes(BMDSwitcherSafeAreaTypeMask* v) override { return read<M>("GetSupportedSafeAreaTypes", [&](M& m) { *v = m.supportedSafeAreaTypes; }); }
    // Reads the four channels under one lock, so they come from the same write and are not a mix
    // of two.
    HRESULT GetBorderColor(double* r, double* g, double* b, double* a) override
    {
        return read<M>("GetBorderColor", [&](M& m) {
            *r = m.borderRed;
            *g = m.borderGreen;
            *b = m.borderBlue;
            *a = m.borderAlpha;
        });
    }
    HRESULT SetBorderColor(double r, double g, double b, double a) override
    {
        // The channels are joined in the order of the parameters: the model's default colour would
        // be logged as "MultiView[0].SetBorderColor(1,0,0,1)".
        const std::string arguments = number(r) + "," + number(g) + "," + number(b) + "," + number(a);
        return write<M>("SetBorderColor", arguments, [&](M& m) {
            m.borderRed = r;
            m.borderGreen = g;
            m.borderBlue = b;
            m.borderAlpha = a;
        });
    }

    using W = FakeMultiviewWindow;
    // The window methods differ from the ones above in taking the index first and going through
    // readWindow() or writeWindow(), which check it.
    HRESULT GetWindowInput(std::uint32_t w, BMDSwitcherInputId* v) override { return readWindow("GetWindowInput", w, [&](W& x) { *v = x.inputId; }); }
    HRESULT SetWindowInput(std::uint32_t w, BMDSwitcherInputId v) override { return writeWindow("SetWindowInput", w, number(v), [&](W& x) { x.inputId = v; }); }
    HRESULT GetSafeAreaEnabled(std::uint32_t w, bool* v) override { return readWindow("GetSafeAreaEnabled", w, [&](W& x) { *v = x.safeAreaEnabled; }); }
    // Succeeds even if the window's supportsSafeArea is false; the per-window capability flags are
    // for reporting, like those of the multiview.
    HRESULT SetSafeAreaEnabled(std::uint32_t w, bool v) override { return writeWindow("SetSafeAreaEnabled", w, flag(v), [&](W& x) { x.safeAreaEnabled = v; }); }
    HRESULT GetVuMeterEnabled(std::uint32_t w, bool* v) override { return readWindow("GetVuMeterEnabled", w, [&](W& x) { *v = x.vuMeterEnabled; }); }
    HRESULT SetVuMeterEnabled(std::uint32_t w, bool v) override { return writeWindow("SetVuMeterEnabled", w, flag(v), [&](W& x) { x.vuMeterEnabled = v; }); }
    HRESULT GetLabelVisible(std::uint32_t w, bool* v) override { return readWindow("GetLabelVisible", w, [&](W& x) { *v = x.labelVisible; }); }
    HRESULT SetLabelVisible(std::uint32_t w, bool v) override { return writeWindow("SetLabelVisible", w, flag(v), [&](W& x) { x.labelVisible = v; }); }
    HRESULT GetBorderVisible(std::uint32_t w, bool* v) override { return readWindow("GetBorderVisible", w, [&](W& x) { *v = x.borderVisible; }); }
    HRESULT SetBorderVisible(std::uint32_t w, bool v) override { return writeWindow("SetBorderVisible", w, flag(v), [&](W& x) { x.borderVisible = v; }); }
    HRESULT GetSafeAreaType(std::uint32_t w, BMDSwitcherSafeAreaType* v) override { return readWindow("GetSafeAreaType", w, [&](W& x) { *v = x.safeAreaType; }); }
    HRESULT SetSafeAreaType(std::uint32_t w, BMDSwitcherSafeAreaType v) override { return writeWindow("SetSafeAreaType", w, number(v), [&](W& x) { x.safeAreaType = v; }); }
    HRESULT SupportsVuMeter(std::uint32_t w, bool* v) override { return readWindow("SupportsVuMeter", w, [&](W& x) { *v = x.supportsVuMeter; }); }
    HRESULT SupportsSafeArea(std::uint32_t w, bool* v) override { return readWindow("SupportsSafeArea", w, [&](W& x) { *v = x.supportsSafeArea; }); }
    HRESULT SupportsLabelOverlay(std::uint32_t w, bool* v) override { return readWindow("SupportsLabelOverlay", w, [&](W& x) { *v = x.supportsLabelOverlay; }); }

private:
    // Finds the multiview alone; the window is picked later, so a missing multiview and a missing
    // window can give different errors.
    void* locatePart(FakeSwitcherModel& m) override { return at(m.multiviews, m_multiview); }

    // A window index the multiview does not have answers E_INVALIDARG, as a switcher would.
    template <typename F>
    HRESULT readWindow(const char* method, std::uint32_t window, F f)
    {
        // Starts as the error and turns to S_OK when the window is found. With 10 windows, index 9
        // works and index 10 leaves E_INVALIDARG.
        HRESULT result = E_INVALIDARG;
        // The failure rules see the multiview's position and not the window, so a planned failure
        // hits all windows of that multiview.
        const HRESULT outer = read<M>(method, [&](M& m) {
            if (window < m.windows.size()) {
                f(m.windows[window]);
                result = S_OK;
            }
        });
        // An error from the rules or from a missing multiview goes first, because then the lambda
        // did not run and `result` says nothing.
        return outer != S_OK ? outer : result;
    }

    template <typename F>
    HRESULT writeWindow(const char* method, std::uint32_t window, const std::string& value, F f)
    {
        HRESULT result = E_INVALIDARG;
        // The window leads the logged arguments: input 1000 on window 3 gives
        // "MultiView[0].SetWindowInput(3,1000)". The entry is made before the index is checked, so
        // a rejected write is logged as well.
        const HRESULT outer = write<M>(method, std::to_string(window) + "," + value, [&](M& m) {
            if (window < m.windows.size()) {
                f(m.windows[window]);
                result = S_OK;
            }
        });
        return outer != S_OK ? outer : result;
    }

    std::size_t m_multiview;
};

// ---- Macros

class FakeMacroPool final : public FakePart<IBMDSwitcherMacroPool> {
public:
    // There is one pool per switcher, so it has no position, and the slots are addressed by index.
    explicit FakeMacroPool(std::shared_ptr<FakeSwitcherDevice> device) : FakePart(std::move(device), "MacroPool", {}) {}

    using P = std::vector<FakeMacro>;
    // The number of slots, empty ones included. Whether a slot holds a macro is told by IsValid().
    HRESULT GetMaxCount(std::uint32_t* v) override { return read<P>("GetMaxCount", [&](P& p) { *v = std::uint32_t(p.size()); }); }
    HRESULT IsValid(std::uint32_t i, bool* v) override { return readSlot("IsValid", i, [&](FakeMacro& m) { *v = m.valid; }); }
    HRESULT HasUnsupportedOps(std::uint32_t i, bool* v) override { return readSlot("HasUnsupportedOps", i, [&](FakeMacro& m) { *v = m.hasUnsupportedOps; }); }
    // An empty slot still answers S_OK with whatever text it holds, which is an empty string by
    // default; the valid flag is not consulted.
    HRESULT GetName(std::uint32_t i, char** v) override { return readSlot("GetName", i, [&](FakeMacro& m) { *v = copyText(m.name); }); }
    HRESULT GetDescription(std::uint32_t i, char** v) override { return readSlot("GetDescription", i, [&](FakeMacro& m) { *v = copyText(m.description); }); }

private:
    void* locatePart(FakeSwitcherModel& m) override { return m.macroPool ? &*m.macroPool : nullptr; }

    // Asks the failure rules twice: first with the slot as the object, then inside read() without
    // one. A rule for "MacroPool.GetName" on object 3 thus fails that slot and leaves the others
    // readable.
    template <typename F>
    HRESULT readSlot(const char* method, std::uint32_t index, F f)
    {
        // Failure rules may name a slot as the object.
        if (const HRESULT answer = m_device->answer(call(method).c_str(), index); answer != S_OK)
            return answer;
        HRESULT result = E_INVALIDARG;
        // The second question cannot bring up a new failure of its own: a rule without an object
        // has already matched above, and a rule with a slot does not fit a call without a
        // position.
        const HRESULT outer = read<P>(method, [&](P& p) {
            if (index < p.size()) {
                f(p[index]);
                result = S_OK;
            }
        });
        return outer != S_OK ? outer : result;
    }
};

class FakeMacroControlObject final : public FakePart<IBMDSwitcherMacroControl> {
public:
    explicit FakeMacroControlObject(std::shared_ptr<FakeSwitcherDevice> device)
        : FakePart(std::move(device), "MacroControl", {})
    {
    }

    using C = FakeMacroControl;
    // Marks the macro as running and leaves it so until StopRunning() or a test changes it, as
    // nothing here plays a macro to its end. The index is not compared with the pool.
    HRESULT Run(std::uint32_t index) override
    {
        return write<C>("Run", number(index), [&](C& c) {
            c.runStatus = bmdMacroRunStatusRunning;
            c.runningIndex = index;
        });
    }
    // Leaves runningIndex and the loop setting as they were, so GetRunStatus() still names the
    // last macro after a stop.
    HRESULT StopRunning() override { return write<C>("StopRunning", "", [&](C& c) { c.runStatus = bmdMacroRunStatusIdle; }); }
    HRESULT SetLoop(bool loop) override { return write<C>("SetLoop", flag(loop), [&](C& c) { c.loop = loop; }); }
    HRESULT GetRunStatus(BMDSwitcherMacroRunStatus* status, bool* loop, std::uint32_t* index) override
    {
        // The three values are copied under one lock, so the index belongs to the status it is
        // returned with.
        return read<C>("GetRunStatus", [&](C& c) {
            *status = c.runStatus;
            *loop = c.loop;
            *index = c.runningIndex;
        });
    }
    // Recording exists in the log alone: the pool gets no new macro and the run status stays the
    // same. A test that needs the recorded macro adds it through update().
    HRESULT Record(std::uint32_t index, const char* name, const char* description) override
    {
        // Gives, for example, "MacroControl.Record(4,Intro,Opening titles)". The texts are joined
        // as they are, so a comma inside a name looks like a separator. Both must point to text.
        return write<C>("Record", number(index) + "," + name + "," + description, [](C&) {});
    }
    HRESULT RecordPause(std::uint32_t frames) override { return write<C>("RecordPause", number(frames), [](C&) {}); }
    HRESULT StopRecording() override { return write<C>("StopRecording", "", [](C&) {}); }

private:
    void* locatePart(FakeSwitcherModel& m) override { return m.macroControl ? &*m.macroControl : nullptr; }
};

// ---- Streaming and recording

class FakeStreamRTMP final : public FakePart<IBMDSwitcherStreamRTMP> {
public:
    // There is one streaming output at most, so calls are logged without a position, as in
    // "Stream.StartStreaming()".
    explicit FakeStreamRTMP(std::shared_ptr<FakeSwitcherDevice> device) : FakePart(std::move(device), "Stream", {}) {}

    using S = FakeStreaming;
    HRESULT GetServiceName(char** v) override { return read<S>("GetServiceName", [&](S& s) { *v = copyText(s.serviceName); }); }
    HRESULT SetServiceName(const char* v) override { return write<S>("SetServiceName", v, [&](S& s) { s.serviceName = v; }); }
    HRESULT GetUrl(char** v) override { return read<S>("GetUrl", [&](S& s) { *v = copyText(s.url); }); }
    HRESULT SetUrl(const char* v) override { return write<S>("SetUrl", v, [&](S& s) { s.url = v; }); }
    HRESULT GetKey(char** v) override { return read<S>("GetKey", [&](S& s) { *v = copyText(s.key); }); }
    HRESULT SetKey(const char* v) override { return write<S>("SetKey", v, [&](S& s) { s.key = v; }); }
    // Low and high are read together, so they come from the same write.
    HRESULT GetVideoBitrates(std::uint32_t* low, std::uint32_t* high) override
    {
        return read<S>("GetVideoBitrates", [&](S& s) {
            *low = s.lowVideoBitrate;
            *high = s.highVideoBitrate;
        });
    }
    HRESULT SetVideoBitrates(std::uint32_t low, std::uint32_t high) override
    {
        // Stored as given; nothing checks that low is not above high.
        return write<S>("SetVideoBitrates", number(low) + "," + number(high), [&](S& s) {
            s.lowVideoBitrate = low;
            s.highVideoBitrate = high;
        });
    }
    HRESULT GetAudioBitrates(std::uint32_t* low, std::uint32_t* high) override
    {
        return read<S>("GetAudioBitrates", [&](S& s) {
            *low = s.lowAudioBitrate;
            *high = s.highAudioBitrate;
        });
    }
    HRESULT SetAudioBitrates(std::uint32_t low, std::uint32_t high) override
    {
        return write<S>("SetAudioBitrates", number(low) + "," + number(high), [&](S& s) {
            s.lowAudioBitrate = low;
            s.highAudioBitrate = high;
        });
    }
    // Sets one state and stays there. Steps that would follow on a real switcher have to be played
    // by the test, which changes `state` through update().
    HRESULT StartStreaming() override { return write<S>("StartStreaming", "", [](S& s) { s.state = bmdFourCC("rtsc"); }); }
    // Sets its own state code, not the one a fresh model starts with. The duration and the bitrate
    // are left alone.
    HRESULT StopStreaming() override { return write<S>("StopStreaming", "", [](S& s) { s.state = bmdFourCC("rtst"); }); }
    HRESULT GetStatus(BMDSwitcherStreamRTMPState* state, BMDSwitcherStreamRTMPError* error) override
    {
        return read<S>("GetStatus", [&](S& s) {
            *state = s.state;
            *error = s.error;
        });
    }
    // The model's number as it stands; no clock runs, so the duration changes when a test changes
    // it.
    HRESULT GetDuration(std::uint64_t* v) override { return read<S>("GetDuration", [&](S& s) { *v = s.durationSeconds; }); }
    HRESULT GetEncodingBitrate(std::uint32_t* v) override { return read<S>("GetEncodingBitrate", [&](S& s) { *v = s.encodingBitrate; }); }

private:
    // Without streaming in the model, an object obtained earlier answers E_FAIL to its calls.
    void* locatePart(FakeSwitcherModel& m) override { return m.streaming ? &*m.streaming : nullptr; }
};

// Built like the streaming object: the setters and the start and stop calls change plain fields,
// and no file is written.
class FakeRecordAV final : public FakePart<IBMDSwitcherRecordAV> {
public:
    explicit FakeRecordAV(std::shared_ptr<FakeSwitcherDevice> device) : FakePart(std::move(device), "Record", {}) {}

    using R = FakeRecording;
    HRESULT GetFilename(char** v) override { return read<R>("GetFilename", [&](R& r) { *v = copyText(r.filename); }); }
    HRESULT SetFilename(const char* v) override { return write<R>("SetFilename", v, [&](R& r) { r.filename = v; }); }
    // Like StartStreaming(), this jumps to one state without any check of the current state, so
    // starting twice succeeds twice and is logged twice.
    HRESULT StartRecording() override { return write<R>("StartRecording", "", [](R& r) { r.state = bmdFourCC("rasr"); }); }
    HRESULT StopRecording() override { return write<R>("StopRecording", "", [](R& r) { r.state = bmdFourCC("rass"); }); }
    HRESULT GetStatus(BMDSwitcherRecordAVState* state, BMDSwitcherRecordAVError* error) override
    {
        // State and error are independent fields: stopping or starting does not clear an error
        // that a test has set.
        return read<R>("GetStatus", [&](R& r) {
            *state = r.state;
            *error = r.error;
        });
    }
    HRESULT GetDuration(std::uint64_t* v) override { return read<R>("GetDuration", [&](R& r) { *v = r.durationSeconds; }); }

private:
    void* locatePart(FakeSwitcherModel& m) override { return m.recording ? &*m.recording : nullptr; }
};

// ---- Media pool

class FakeStills final : public FakePart<IBMDSwitcherStills> {
public:
    // The still slots. Reading goes through the model as elsewhere, while locking and uploading
    // are handled by the device, which keeps the lock state and the delayed answers.
    explicit FakeStills(std::shared_ptr<FakeSwitcherDevice> device) : FakePart(std::move(device), "Stills", {}) {}

    HRESULT AddCallback(IBMDSwitcherStillsCallback* callback) override
    {
        if (!callback)
            return E_POINTER;
        // One list serves the whole pool; the index given in the event tells which slot it is
        // about.
        m_device->addStillsCallback(callback);
        return S_OK;
    }
    HRESULT RemoveCallback(IBMDSwitcherStillsCallback* callback) override
    {
        m_device->removeStillsCallback(callback);
        return S_OK;
    }

    using P = std::vector<FakeStill>;
    // Counts the slots, filled or not, which is the range that Upload() accepts.
    HRESULT GetCount(std::uint32_t* v) override { return read<P>("GetCount", [&](P& p) { *v = std::uint32_t(p.size()); }); }
    HRESULT IsValid(std::uint32_t i, bool* v) override { return readSlot("IsValid", i, [&](FakeStill& s) { *v = s.valid; }); }
    HRESULT GetName(std::uint32_t i, char** v) override { return readSlot("GetName", i, [&](FakeStill& s) { *v = copyText(s.name); }); }
    // Returning S_OK means that the request was taken. The lock is held once Obtained() has been
    // called, which happens on the notifier thread or, if the behaviour says so, not until the
    // test grants it.
    HRESULT Lock(IBMDSwitcherLockCallback* callback) override { return m_device->lockMediaPool(callback); }
    // Must be given the same callback pointer as Lock(), since the device compares it with the
    // owner before it lets the pool go.
    HRESULT Unlock(IBMDSwitcherLockCallback* callback) override { return m_device->unlockMediaPool(callback); }
    // The result covers the start of the transfer; its outcome arrives as a stills event. The
    // device logs the call and asks the failure rules, so neither is done here.
    HRESULT Upload(std::uint32_t index, const char* name, IBMDSwitcherFrame* frame) override
    {
        return m_device->upload(index, name, frame);
    }

private:
    void* locatePart(FakeSwitcherModel& m) override { return m.mediaPool ? &*m.mediaPool : nullptr; }

    // Unlike the slot reader of the macro pool, this one does not offer the slot to the failure
    // rules: a rule for "Stills.GetName" works without an object, and one with a slot number does
    // not match.
    template <typename F>
    HRESULT readSlot(const char* method, std::uint32_t index, F f)
    {
        HRESULT result = E_INVALIDARG;
        const HRESULT outer = read<P>(method, [&](P& p) {
            if (index < p.size()) {
                f(p[index]);
                result = S_OK;
            }
        });
        return outer != S_OK ? outer : result;
    }
};

class FakeMediaPoolObject final : public FakePart<IBMDSwitcherMediaPool> {
public:
    explicit FakeMediaPoolObject(std::shared_ptr<FakeSwitcherDevice> device) : FakePart(std::move(device), "MediaPool", {}) {}

    HRESULT GetStills(IBMDSwitcherStills** stills) override
    {
        if (!stills)
            return E_POINTER;
        *stills = nullptr;
        // Consults the failure rules but not the model. If the pool was removed in the meantime,
        // this still hands out a stills object, whose reads then answer E_FAIL.
        if (const HRESULT answer = m_device->answer("MediaPool.GetStills", {}); answer != S_OK)
            return answer;
        *stills = new FakeStills(m_device);
        return S_OK;
    }

    HRESULT CreateFrame(BMDSwitcherPixelFormat format, std::uint32_t width, std::uint32_t height,
                        IBMDSwitcherFrame** frame) override
    {
        if (!frame)
            return E_POINTER;
        *frame = nullptr;
        // Logged like a write although the model does not change, so tests can see which frame
        // sizes were asked for. The arguments are the format's four characters, the width and the
        // height.
        if (const HRESULT answer = m_device->answerWrite("MediaPool.CreateFrame", {}, fourCC(format) + "," + number(width) + "," + number(height)); answer != S_OK)
            return answer;
        // Checked after the log entry, so a request in another format leaves a trace. ARGB is the
        // one format accepted, as the row length is worked out with 4 bytes per pixel.
        if (format != bmdPixelFormatARGB)
            return E_INVALIDARG;
        return m_device->createFrame(width, height, frame);
    }

private:
    void* locatePart(FakeSwitcherModel& m) override { return m.mediaPool ? &*m.mediaPool : nullptr; }
};

class FakeMediaPlayerObject final : public FakePart<IBMDSwitcherMediaPlayer> {
public:
    // A media player is known by its place in the list, which is also its position in rules and
    // log.
    FakeMediaPlayerObject(std::shared_ptr<FakeSwitcherDevice> device, std::size_t player)
        : FakePart(std::move(device), "MediaPlayer", player), m_player(player)
    {
    }

    HRESULT GetSource(BMDSwitcherMediaPlayerSourceType* type, std::uint32_t* index) override
    {
        // Type and index are read together, since an index means little without the type it
        // belongs to.
        return read<FakeMediaPlayer>("GetSource", [&](FakeMediaPlayer& p) {
            *type = p.sourceType;
            *index = p.sourceIndex;
        });
    }
    HRESULT SetSource(BMDSwitcherMediaPlayerSourceType type, std::uint32_t index) override
    {
        // Neither value is checked, so a player can be pointed at an empty or missing still slot.
        return write<FakeMediaPlayer>("SetSource", fourCC(type) + "," + number(index), [&](FakeMediaPlayer& p) {
            p.sourceType = type;
            p.sourceIndex = index;
        });
    }

private:
    void* locatePart(FakeSwitcherModel& m) override { return at(m.mediaPlayers, m_player); }

    std::size_t m_player;
};

// ---- The switcher

class FakeSwitcherObject final : public FakePart<IBMDSwitcher> {
public:
    // The root of the object tree. Its part is the whole model, so its lookup cannot fail, and its
    // errors come from failure rules and argument checks.
    explicit FakeSwitcherObject(std::shared_ptr<FakeSwitcherDevice> device) : FakePart(std::move(device), "Switcher", {}) {}

    HRESULT AddCallback(IBMDSwitcherCallback* callback) override
    {
        if (!callback)
            return E_POINTER;
        m_device->addSwitcherCallback(callback);
        return S_OK;
    }
    HRESULT RemoveCallback(IBMDSwitcherCallback* callback) override
    {
        m_device->removeSwitcherCallback(callback);
        return S_OK;
    }

    HRESULT GetProductName(char** name) override
    {
        // With productNameMissing the call succeeds but hands out null, so a caller has to check
        // the pointer as well as the result.
        return read<FakeSwitcherModel>("GetProductName", [&](FakeSwitcherModel& m) {
            *name = m.productNameMissing ? nullptr : copyText(m.productName);
        });
    }
    HRESULT GetVideoMode(BMDSwitcherVideoMode* mode) override
    {
        return read<FakeSwitcherModel>("GetVideoMode", [&](FakeSwitcherModel& m) { *mode = m.videoMode; });
    }

    // Hands out lists of inputs, multiviews or media players. The output is cleared first, so it
    // is null on any error after the null check.
    HRESULT CreateIterator(const BMDInterfaceID& iid, void** iterator) override
    {
        if (!iterator)
            return E_POINTER;
        *iterator = nullptr;
        // The three sizes are taken under one lock and fix the length of the new iterator. A list
        // that grows later needs a new iterator, and an object whose entry has gone answers
        // E_FAIL.
        const auto counts = m_device->withModel([](FakeSwitcherModel& m) {
            return std::array<std::size_t, 3>{m.inputs.size(), m.multiviews.size(), m.mediaPlayers.size()};
        });
        if (iid == IBMDSwitcherInputIterator::kInterfaceId) {
            // Each kind of list has a failure name of its own, so a test can break the inputs and
            // leave the multiviews working. The names have no counterpart among the methods, and
            // creating an iterator is not logged.
            if (const HRESULT answer = m_device->answer("Switcher.CreateInputIterator", {}); answer != S_OK)
                return answer;
            *iterator = static_cast<IBMDSwitcherInputIterator*>(
                makeIterator<IBMDSwitcherInputIterator, IBMDSwitcherInput, FakeInputObject>(counts[0]));
            return S_OK;
        }
        if (iid == IBMDSwitcherMultiViewIterator::kInterfaceId) {
            if (const HRESULT answer = m_device->answer("Switcher.CreateMultiViewIterator", {}); answer != S_OK)
                return answer;
            *iterator = static_cast<IBMDSwitcherMultiViewIterator*>(
                makeIterator<IBMDSwitcherMultiViewIterator, IBMDSwitcherMultiView, FakeMultiView>(counts[1]));
            return S_OK;
        }
        if (iid == IBMDSwitcherMediaPlayerIterator::kInterfaceId) {
            if (const HRESULT answer = m_device->answer("Switcher.CreateMediaPlayerIterator", {}); answer != S_OK)
                return answer;
            *iterator = static_cast<IBMDSwitcherMediaPlayerIterator*>(
                makeIterator<IBMDSwitcherMediaPlayerIterator, IBMDSwitcherMediaPlayer, FakeMediaPlayerObject>(counts[2]));
            return S_OK;
        }
        return E_NOINTERFACE;
    }

protected:
    void* otherInterface(const BMDInterfaceID& iid) override
    {
        // A copy of the model, so the lock is free again while the new object is made. It costs a
        // full copy, stills included, to look at a few optionals.
        const auto model = m_device->model();
        // The interface exists just while the model has the part. A test makes a switcher without
        // macros by leaving macroPool empty, and the request then ends in null.
        if (iid == IBMDSwitcherMacroPool::kInterfaceId && model.macroPool)
            return static_cast<IBMDSwitcherMacroPool*>(new FakeMacroPool(m_device));
        if (iid == IBMDSwitcherMacroControl::kInterfaceId && model.macroControl)
            return static_cast<IBMDSwitcherMacroControl*>(new FakeMacroControlObject(m_device));
        if (iid == IBMDSwitcherStreamRTMP::kInterfaceId && model.streaming)
            return static_cast<IBMDSwitcherStreamRTMP*>(new FakeStreamRTMP(m_device));
        if (iid == IBMDSwitcherRecordAV::kInterfaceId && model.recording)
            return static_cast<IBMDSwitcherRecordAV*>(new FakeRecordAV(m_device));
        if (iid == IBMDSwitcherMediaPool::kInterfaceId && model.mediaPool)
            return static_cast<IBMDSwitcherMediaPool*>(new FakeMediaPoolObject(m_device));
        return nullptr;
    }

private:
    // The base class requires a lookup; here the part is the model itself, matching
    // read<FakeSwitcherModel> above.
    void* locatePart(FakeSwitcherModel& m) override { return &m; }

    // Makes `count` objects for positions 0 to count - 1 and hands their references to a new
    // iterator. A count of 0 gives a valid iterator whose first Next() answers E_FAIL.
    template <typename Iterator, typename Item, typename Object>
    Iterator* makeIterator(std::size_t count)
    {
        std::vector<Item*> items;
        for (std::size_t i = 0; i < count; ++i)
            items.push_back(new Object(m_device, i));
        return new FakeIterator<Iterator, Item>(std::move(items));
    }
};

} // namespace

// Allocates whole rows with their padding: 7744 bytes by 1080 rows make 8363520 bytes. The size is
// computed in std::size_t so that large frames do not overflow 32 bits. The fill value marks bytes
// that nobody has written, and without memory the buffer is empty.
FakeFrame::FakeFrame(std::uint32_t width, std::uint32_t height, std::int32_t memoryRowBytes,
                     std::int32_t reportedRowBytes, bool withMemory)
    : m_width(width)
    , m_height(height)
    , m_memoryRowBytes(memoryRowBytes)
    , m_reportedRowBytes(reportedRowBytes)
    , m_withMemory(withMemory)
    , m_memory(withMemory ? std::size_t(memoryRowBytes) * height : 0, kUntouched)
{
}

// The buffer stays the frame's own and is valid as long as the frame lives. A frame without memory
// answers S_OK with a null buffer, so a caller has to check both.
HRESULT FakeFrame::GetBytes(void** buffer)
{
    if (!buffer)
        return E_POINTER;
    *buffer = m_withMemory ? m_memory.data() : nullptr;
    return S_OK;
}

// Gives the reported length, which may differ from the real one when a test asks for it. The
// device's upload copies by the real length, so a wrong report misleads the caller and not the
// fake.
HRESULT FakeFrame::GetRowBytes(std::int32_t* rowBytes)
{
    if (!rowBytes)
        return E_POINTER;
    *rowBytes = m_reportedRowBytes;
    return S_OK;
}

// The new object shares ownership of the device, as do the objects reached through it. The pointer
// is raw, so the caller has to release it like any other SDK object.
IBMDSwitcher* makeFakeSwitcher(std::shared_ptr<FakeSwitcherDevice> device)
{
    return new FakeSwitcherObject(std::move(device));
}

} // namespace velvorn::fake
