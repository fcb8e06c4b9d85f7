/*
 * Sets out the binary contract through which the bridge drives a switcher library that is opened
 * at run time. Work starts at a discovery object, whose ConnectTo() yields the switcher; its
 * iterators then yield inputs, multiviews and media players, while its other parts are asked for
 * by identifier. The Notify() callbacks bring back event codes rather than new values, so a
 * receiver reads the value again through a getter. Calls go through virtual tables shared with a
 * separately built library, so the order and signatures of the virtual methods must stay exactly
 * as they are.
 */
#pragma once

// The switcher SDK as Velvorn sees it: the interfaces the bridge calls, and the callback
// interfaces it implements. Any shared library that implements these and exports the
// discovery entry (see BMDSwitcherLoader.h) can drive real switchers.
//
// Conventions of every interface:
// - Objects are reference-counted. A method that hands out an object (out-parameter or
//   QueryInterface) has added a reference for the receiver, who releases it.
// - Further interfaces of an object are asked for by a 16-byte identifier.
// - Every method answers a 32-bit result; 0 is success.
// - Enumerated values are four-character codes packed big-endian into 32 bits.
// - Texts go in as UTF-8 and come out as UTF-8 strings allocated with malloc() that the
//   receiver owns and frees with free(); a successful read may hand out no text (null).
// - Callbacks may arrive on any thread of the library.

#include <cstdint>

namespace velvorn {

using HRESULT = std::int32_t;
using BMDFourCC = std::uint32_t;

// The failure constants below have the top bit set, which does not fit a positive int32_t, so they
// are written unsigned and cast: 0x80000003u becomes -2147483645. Some differ from the Windows
// codes of the same name, where E_NOINTERFACE is 0x80004002, so compare with these constants and
// not with numbers from there.
inline constexpr HRESULT S_OK = 0;
inline constexpr HRESULT E_INVALIDARG = static_cast<HRESULT>(0x80000003u);
inline constexpr HRESULT E_NOINTERFACE = static_cast<HRESULT>(0x80000004u);
inline constexpr HRESULT E_POINTER = static_cast<HRESULT>(0x80000005u);
inline constexpr HRESULT E_FAIL = static_cast<HRESULT>(0x80000008u);
inline constexpr HRESULT E_UNEXPECTED = static_cast<HRESULT>(0x8000FFFFu);

// Takes an array of exactly five chars, four letters and the closing null, so a literal of another
// length does not compile. The first letter lands in the highest byte: "cfnr" is 0x63, 0x66, 0x6E,
// 0x72 and gives 0x63666E72, whatever the byte order of the machine.
constexpr BMDFourCC bmdFourCC(const char (&code)[5])
{
    // The cast to unsigned char keeps a character above 0x7F from sign-extending into the bytes
    // beside it. Widening to 32 bits before the shift keeps the shift by 24 out of signed int
    // arithmetic.
    return (BMDFourCC(static_cast<unsigned char>(code[0])) << 24)
        | (BMDFourCC(static_cast<unsigned char>(code[1])) << 16)
        | (BMDFourCC(static_cast<unsigned char>(code[2])) << 8)
        | BMDFourCC(static_cast<unsigned char>(code[3]));
}

// The bytes stand in the order in which the identifier is written as text, not as integer fields,
// so byte order plays no part in comparing them. In IUnknown, for example, the text group C000 is
// bytes 8 and 9.
struct BMDInterfaceID {
    std::uint8_t bytes[16];

    friend constexpr bool operator==(const BMDInterfaceID& a, const BMDInterfaceID& b)
    {
        for (int i = 0; i < 16; ++i) {
            if (a.bytes[i] != b.bytes[i])
                return false;
        }
        return true;
    }
};

// Ids and enumerated values.
using BMDSwitcherInputId = std::int64_t;
using BMDSwitcherPortType = BMDFourCC;
using BMDSwitcherVideoMode = BMDFourCC;
using BMDSwitcherConnectToFailure = BMDFourCC;
using BMDSwitcherEventType = BMDFourCC;
using BMDSwitcherInputEventType = BMDFourCC;
using BMDSwitcherMultiViewEventType = BMDFourCC;
using BMDSwitcherMediaPoolEventType = BMDFourCC;
using BMDSwitcherPixelFormat = BMDFourCC;
using BMDSwitcherMediaPlayerSourceType = BMDFourCC;
using BMDSwitcherSuperSourceArtOption = BMDFourCC;
using BMDSwitcherStreamRTMPState = BMDFourCC;
using BMDSwitcherStreamRTMPError = BMDFourCC;
using BMDSwitcherRecordAVState = BMDFourCC;
using BMDSwitcherRecordAVError = BMDFourCC;
using BMDSwitcherMultiViewLayout = std::uint32_t;   // bit mask of split quadrants
using BMDSwitcherSafeAreaType = std::uint32_t;      // 0 off, 1 16:9, 2 9:16
using BMDSwitcherSafeAreaTypeMask = std::uint32_t;  // bit 0 16:9, bit 1 9:16
using BMDSwitcherMacroRunStatus = std::uint32_t;

// Run statuses are small numbers, unlike the four-character codes of the streaming and recording
// states. Waiting for the user is a value of its own, so a macro under way is recognised by "not
// idle"; a test for running alone would miss one that waits.
inline constexpr BMDSwitcherMacroRunStatus bmdMacroRunStatusIdle = 0;
inline constexpr BMDSwitcherMacroRunStatus bmdMacroRunStatusRunning = 1;
inline constexpr BMDSwitcherMacroRunStatus bmdMacroRunStatusWaitingForUser = 2;

// ---------------------------------------------------------------------------------------
// Base of every interface.

class IUnknown {
public:
    // 00000000-0000-0000-C000-000000000046
    static constexpr BMDInterfaceID kInterfaceId{
        {0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0xC0, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x46}};

    // The result goes through void**, so the compiler cannot check that the receiving pointer fits
    // `iid`. Pass the kInterfaceId of the very class the pointer is used as: each class declares
    // its own, which hides the one it inherits.
    virtual HRESULT QueryInterface(const BMDInterfaceID& iid, void** object) = 0;
    // An interface pointer received as a plain argument, such as the frame given to a stills
    // callback, brings no reference with it. Whoever keeps it beyond the call adds one here first.
    virtual std::uint32_t AddRef() = 0;
    // The object may be gone when this returns, so neither the pointer nor memory the object owns
    // may be used after the caller's own reference is given up.
    virtual std::uint32_t Release() = 0;

protected:
    // Objects are destroyed by their last Release(), never through an interface.
    ~IUnknown() = default;
};

// ---------------------------------------------------------------------------------------
// Callbacks the library calls.

class IBMDSwitcherCallback : public IUnknown {
public:
    static constexpr BMDInterfaceID kInterfaceId{
        {0x35, 0xB1, 0x6A, 0x94, 0x7B, 0x14, 0x4B, 0x86, 0x82, 0xCE, 0xBE, 0x0A, 0x9B, 0xF7, 0x71, 0xCB}};
    virtual HRESULT Notify(BMDSwitcherEventType event) = 0;
};

class IBMDSwitcherInputCallback : public IUnknown {
public:
    static constexpr BMDInterfaceID kInterfaceId{
        {0xAC, 0xBE, 0x3B, 0xF9, 0x60, 0x26, 0x4F, 0xFB, 0xA4, 0xAA, 0x20, 0x53, 0xB3, 0xF9, 0xB1, 0x13}};
    // The event says what changed but not on which input. The receiving object has to know its
    // input itself; one object added to several inputs could not tell them apart.
    virtual HRESULT Notify(BMDSwitcherInputEventType event) = 0;
};

class IBMDSwitcherMultiViewCallback : public IUnknown {
public:
    static constexpr BMDInterfaceID kInterfaceId{
        {0xC2, 0x58, 0xC8, 0x99, 0x56, 0x58, 0x46, 0x43, 0xAA, 0x50, 0xC8, 0x49, 0xD5, 0x81, 0x8C, 0x55}};
    // As with inputs, the multiview that changed is not passed, so a receiver serving several
    // multiviews needs one callback object for each.
    virtual HRESULT Notify(BMDSwitcherMultiViewEventType event) = 0;
};

// The same object is named in Lock() and again in Unlock() of IBMDSwitcherStills, so the holder
// keeps its pointer from the one call to the other.
class IBMDSwitcherLockCallback : public IUnknown {
public:
    static constexpr BMDInterfaceID kInterfaceId{
        {0x63, 0x23, 0x1B, 0x69, 0x75, 0x83, 0x49, 0x8B, 0xB0, 0xAA, 0x92, 0x48, 0xA3, 0x8A, 0x56, 0x2E}};
    // The lock asked for is now held by the caller of Lock().
    virtual HRESULT Obtained() = 0;
};

// Declared ahead because the stills callback takes a frame pointer before the class itself is
// defined further down.
class IBMDSwitcherFrame;

class IBMDSwitcherStillsCallback : public IUnknown {
public:
    static constexpr BMDInterfaceID kInterfaceId{
        {0x58, 0x67, 0xE7, 0x3C, 0x45, 0xDF, 0x41, 0xFC, 0x9E, 0x19, 0x36, 0xAB, 0x8C, 0xF4, 0x6E, 0x6D}};
    // `index` is signed here, while Upload() and the other stills methods take an unsigned one.
    // Check for a negative value before converting it to match a slot: -1 would turn into
    // 4294967295.
    virtual HRESULT Notify(BMDSwitcherMediaPoolEventType event, IBMDSwitcherFrame* frame, std::int32_t index) = 0;
};

// ---------------------------------------------------------------------------------------
// Inputs, aux outputs and SuperSource.

class IBMDSwitcherInputAux : public IUnknown {
public:
    // No method below hands out this interface; it is reached by passing this identifier to
    // QueryInterface, on an input that is an aux output. A non-zero answer there tells that the
    // input is of another kind.
    static constexpr BMDInterfaceID kInterfaceId{
        {0x33, 0x83, 0x13, 0x69, 0x06, 0xDF, 0x42, 0x80, 0x91, 0xF3, 0x3D, 0x15, 0xFA, 0x14, 0x44, 0x54}};
    virtual HRESULT GetInputSource(BMDSwitcherInputId* source) = 0;
    // The source is named by the id that IBMDSwitcherInput::GetInputId() reports, not by a
    // position in the input iteration.
    virtual HRESULT SetInputSource(BMDSwitcherInputId source) = 0;
};

// Ten properties, each with its own getter and setter, and no call that sets several together.
// Moving a box takes SetPositionX() and then SetPositionY(), so the first can succeed where the
// second fails; each result needs its own check.
class IBMDSwitcherSuperSourceBox : public IUnknown {
public:
    static constexpr BMDInterfaceID kInterfaceId{
        {0xA2, 0xBC, 0xE7, 0x2D, 0x4E, 0x5F, 0x40, 0x55, 0x98, 0xE2, 0x96, 0x5D, 0x01, 0xA4, 0x12, 0xC7}};
    virtual HRESULT GetEnabled(bool* enabled) = 0;
    virtual HRESULT SetEnabled(bool enabled) = 0;
    virtual HRESULT GetInputSource(BMDSwitcherInputId* source) = 0;
    virtual HRESULT SetInputSource(BMDSwitcherInputId source) = 0;
    virtual HRESULT GetPositionX(double* x) = 0;
    virtual HRESULT SetPositionX(double x) = 0;
    virtual HRESULT GetPositionY(double* y) = 0;
    virtual HRESULT SetPositionY(double y) = 0;
    virtual HRESULT GetSize(double* size) = 0;
    virtual HRESULT SetSize(double size) = 0;
    // The crop switch and the four edges are separate values, so a complete crop takes five calls:
    // this switch's setter and one setter for each edge.
    virtual HRESULT GetCropped(bool* cropped) = 0;
    virtual HRESULT SetCropped(bool cropped) = 0;
    virtual HRESULT GetCropLeft(double* crop) = 0;
    virtual HRESULT SetCropLeft(double crop) = 0;
    virtual HRESULT GetCropRight(double* crop) = 0;
    virtual HRESULT SetCropRight(double crop) = 0;
    virtual HRESULT GetCropTop(double* crop) = 0;
    virtual HRESULT SetCropTop(double crop) = 0;
    virtual HRESULT GetCropBottom(double* crop) = 0;
    virtual HRESULT SetCropBottom(double crop) = 0;
};

// There is no way to rewind: a second pass over the boxes needs a new iterator from
// CreateIterator(). Each box handed out has its own reference, to be released inside the loop.
class IBMDSwitcherSuperSourceBoxIterator : public IUnknown {
public:
    static constexpr BMDInterfaceID kInterfaceId{
        {0xC5, 0xB8, 0x14, 0xF9, 0x6D, 0x89, 0x44, 0xF7, 0x92, 0x6C, 0xC9, 0x3D, 0xAA, 0xD9, 0x3A, 0x2E}};
    // Hands out the next box; past the last one it answers non-zero or hands out none.
    virtual HRESULT Next(IBMDSwitcherSuperSourceBox** box) = 0;
};

class IBMDSwitcherInputSuperSource : public IUnknown {
public:
    static constexpr BMDInterfaceID kInterfaceId{
        {0xCB, 0x36, 0x3B, 0x21, 0x4C, 0xDB, 0x4F, 0x3B, 0x9A, 0xBF, 0x18, 0xB5, 0x8C, 0x61, 0x9B, 0xD2}};
    // Fill and cut are two independent input ids, so replacing a fill that comes with its own cut
    // signal takes both setters.
    virtual HRESULT GetInputFill(BMDSwitcherInputId* fill) = 0;
    virtual HRESULT SetInputFill(BMDSwitcherInputId fill) = 0;
    virtual HRESULT GetInputCut(BMDSwitcherInputId* cut) = 0;
    virtual HRESULT SetInputCut(BMDSwitcherInputId cut) = 0;
    // The option is one of the four-character codes, such as bmdSuperSourceArtBackground or
    // bmdSuperSourceArtForeground at the end of this header, not a yes/no value.
    virtual HRESULT GetArtOption(BMDSwitcherSuperSourceArtOption* option) = 0;
    virtual HRESULT SetArtOption(BMDSwitcherSuperSourceArtOption option) = 0;
    virtual HRESULT GetPreMultiplied(bool* preMultiplied) = 0;
    virtual HRESULT SetPreMultiplied(bool preMultiplied) = 0;
    // iid: IBMDSwitcherSuperSourceBoxIterator.
    virtual HRESULT CreateIterator(const BMDInterfaceID& iid, void** iterator) = 0;
};

class IBMDSwitcherInput : public IUnknown {
public:
    static constexpr BMDInterfaceID kInterfaceId{
        {0xD8, 0x0D, 0x36, 0x0F, 0xEE, 0xE1, 0x4A, 0x12, 0x87, 0xB6, 0x1E, 0x93, 0x7C, 0x71, 0xBD, 0xD1}};
    virtual HRESULT AddCallback(IBMDSwitcherInputCallback* callback) = 0;
    virtual HRESULT RemoveCallback(IBMDSwitcherInputCallback* callback) = 0;
    // This id is the key the other interfaces work with: aux outputs, SuperSource boxes, fill and
    // cut, and multiview windows all name their source by it. It is a signed 64-bit number and
    // should not be narrowed on the way.
    virtual HRESULT GetInputId(BMDSwitcherInputId* id) = 0;
    virtual HRESULT GetPortType(BMDSwitcherPortType* type) = 0;
    // Start with a null pointer and test both the result and the text, since success with no text
    // is allowed. The text is freed with free(); delete would not match the malloc() behind it.
    virtual HRESULT GetLongName(char** name) = 0;
    virtual HRESULT SetLongName(const char* name) = 0;
    virtual HRESULT GetShortName(char** name) = 0;
    virtual HRESULT SetShortName(const char* name) = 0;
    // One flag and one reset stand for the long and the short name together; there is no call to
    // reset just one of them.
    virtual HRESULT AreNamesDefault(bool* isDefault) = 0;
    virtual HRESULT ResetNames() = 0;
    // Program and preview tally are read separately, matching the two separate tally events, so a
    // change of one need not lead to reading the other.
    virtual HRESULT IsProgramTallied(bool* tallied) = 0;
    virtual HRESULT IsPreviewTallied(bool* tallied) = 0;
};

class IBMDSwitcherInputIterator : public IUnknown {
public:
    static constexpr BMDInterfaceID kInterfaceId{
        {0xC2, 0x82, 0xB3, 0x20, 0xD4, 0x98, 0x43, 0x98, 0x82, 0xB3, 0xE8, 0x88, 0x5C, 0x8D, 0xFF, 0x33}};
    // Start each turn with a null pointer and stop on a non-zero result or a null input. Checking
    // only one of the two could use a pointer that was never filled in.
    virtual HRESULT Next(IBMDSwitcherInput** input) = 0;
};

// ---------------------------------------------------------------------------------------
// Multiviews.

class IBMDSwitcherMultiView : public IUnknown {
public:
    static constexpr BMDInterfaceID kInterfaceId{
        {0x7E, 0x60, 0x2E, 0xE8, 0x4D, 0xA0, 0x41, 0xCA, 0xB4, 0x5F, 0x2A, 0xFB, 0x80, 0xC7, 0xFB, 0x79}};
    virtual HRESULT AddCallback(IBMDSwitcherMultiViewCallback* callback) = 0;
    virtual HRESULT RemoveCallback(IBMDSwitcherMultiViewCallback* callback) = 0;

    // Gives the bound for the `window` argument of the per-window methods in the second half of
    // this class; the methods before them concern the multiview as a whole.
    virtual HRESULT GetWindowCount(std::uint32_t* count) = 0;
    virtual HRESULT GetLayout(BMDSwitcherMultiViewLayout* layout) = 0;
    virtual HRESULT SetLayout(BMDSwitcherMultiViewLayout layout) = 0;
    // The Can... and Supports... methods answer through the out-parameter, not through the result:
    // a result of 0 with `can` false means the question was answered, and the answer is no.
    virtual HRESULT CanChangeLayout(bool* can) = 0;
    virtual HRESULT SupportsQuadrantLayout(bool* supports) = 0;
    // Asks about the multiview as a whole. SupportsVuMeter(), one letter shorter, asks about a
    // single window, and the two are easily mistaken for each other.
    virtual HRESULT SupportsVuMeters(bool* supports) = 0;
    virtual HRESULT CanToggleSafeAreaEnabled(bool* can) = 0;
    virtual HRESULT CanChangeOverlayProperties(bool* can) = 0;
    virtual HRESULT SupportsProgramPreviewSwap(bool* supports) = 0;
    virtual HRESULT GetProgramPreviewSwapped(bool* swapped) = 0;
    virtual HRESULT SetProgramPreviewSwapped(bool swapped) = 0;
    virtual HRESULT CanAdjustVuMeterOpacity(bool* can) = 0;
    virtual HRESULT GetVuMeterOpacity(double* opacity) = 0;
    virtual HRESULT SetVuMeterOpacity(double opacity) = 0;
    // The mask numbers the types differently from BMDSwitcherSafeAreaType: type 1 is bit 0 and
    // type 2 is bit 1, so type t is supported when the mask has 1 << (t - 1) set. A mask of 3
    // means both 16:9 and 9:16, though 3 is no type; type 0, off, has no bit and must be left out
    // of the shift.
    virtual HRESULT GetSupportedSafeAreaTypes(BMDSwitcherSafeAreaTypeMask* types) = 0;
    // The colour belongs to the whole multiview, while GetBorderVisible() tells for each window
    // whether its border shows. All four components are read and written together, so changing
    // only the alpha means reading the other three first.
    virtual HRESULT GetBorderColor(double* red, double* green, double* blue, double* alpha) = 0;
    virtual HRESULT SetBorderColor(double red, double green, double blue, double alpha) = 0;

    virtual HRESULT GetWindowInput(std::uint32_t window, BMDSwitcherInputId* input) = 0;
    virtual HRESULT SetWindowInput(std::uint32_t window, BMDSwitcherInputId input) = 0;
    // Whether the safe area is on and which type it has are read through separate methods; the
    // type from GetSafeAreaType() has a value for off of its own.
    virtual HRESULT GetSafeAreaEnabled(std::uint32_t window, bool* enabled) = 0;
    virtual HRESULT SetSafeAreaEnabled(std::uint32_t window, bool enabled) = 0;
    virtual HRESULT GetVuMeterEnabled(std::uint32_t window, bool* enabled) = 0;
    virtual HRESULT SetVuMeterEnabled(std::uint32_t window, bool enabled) = 0;
    virtual HRESULT GetLabelVisible(std::uint32_t window, bool* visible) = 0;
    virtual HRESULT SetLabelVisible(std::uint32_t window, bool visible) = 0;
    virtual HRESULT GetBorderVisible(std::uint32_t window, bool* visible) = 0;
    virtual HRESULT SetBorderVisible(std::uint32_t window, bool visible) = 0;
    virtual HRESULT GetSafeAreaType(std::uint32_t window, BMDSwitcherSafeAreaType* type) = 0;
    virtual HRESULT SetSafeAreaType(std::uint32_t window, BMDSwitcherSafeAreaType type) = 0;
    virtual HRESULT SupportsVuMeter(std::uint32_t window, bool* supports) = 0;
    virtual HRESULT SupportsSafeArea(std::uint32_t window, bool* supports) = 0;
    virtual HRESULT SupportsLabelOverlay(std::uint32_t window, bool* supports) = 0;
};

class IBMDSwitcherMultiViewIterator : public IUnknown {
public:
    static constexpr BMDInterfaceID kInterfaceId{
        {0x0C, 0xF7, 0xC7, 0x06, 0x9B, 0xE0, 0x40, 0x82, 0x86, 0xED, 0x3E, 0x49, 0x2F, 0xB4, 0xBC, 0x9A}};
    virtual HRESULT Next(IBMDSwitcherMultiView** multiView) = 0;
};

// ---------------------------------------------------------------------------------------
// Macros.

class IBMDSwitcherMacroPool : public IUnknown {
public:
    static constexpr BMDInterfaceID kInterfaceId{
        {0xC8, 0x3D, 0x68, 0xBC, 0xC2, 0x64, 0x42, 0xA5, 0xAC, 0x41, 0x0A, 0x32, 0xCE, 0x50, 0x67, 0xE4}};
    // Counts the slots, not the macros stored in them. To list the macros, go through the indexes
    // below this count and keep those for which IsValid() sets `valid`.
    virtual HRESULT GetMaxCount(std::uint32_t* count) = 0;
    virtual HRESULT IsValid(std::uint32_t index, bool* valid) = 0;
    // A stored macro can hold operations the switcher does not support, so a valid slot is not yet
    // one that runs in full.
    virtual HRESULT HasUnsupportedOps(std::uint32_t index, bool* unsupported) = 0;
    virtual HRESULT GetName(std::uint32_t index, char** name) = 0;
    virtual HRESULT GetDescription(std::uint32_t index, char** description) = 0;
};

class IBMDSwitcherMacroControl : public IUnknown {
public:
    static constexpr BMDInterfaceID kInterfaceId{
        {0x10, 0xBA, 0x22, 0x0E, 0xE1, 0xC7, 0x49, 0xE0, 0x86, 0x34, 0x24, 0x14, 0xF9, 0x27, 0xAE, 0x2E}};
    virtual HRESULT Run(std::uint32_t index) = 0;
    virtual HRESULT StopRunning() = 0;
    virtual HRESULT SetLoop(bool loop) = 0;
    // Fills three values in one call, so status, loop and index belong to the same answer. It
    // reports running only; recording has no status method in this class.
    virtual HRESULT GetRunStatus(BMDSwitcherMacroRunStatus* status, bool* loop, std::uint32_t* index) = 0;
    virtual HRESULT Record(std::uint32_t index, const char* name, const char* description) = 0;
    // The pause is counted in frames, so its length depends on the video mode: at 1080p50, 100
    // frames last two seconds.
    virtual HRESULT RecordPause(std::uint32_t frames) = 0;
    virtual HRESULT StopRecording() = 0;
};

// ---------------------------------------------------------------------------------------
// Streaming and recording.

class IBMDSwitcherStreamRTMP : public IUnknown {
public:
    static constexpr BMDInterfaceID kInterfaceId{
        {0xB4, 0x0A, 0x4E, 0xAD, 0xB2, 0xCF, 0x41, 0x43, 0xA3, 0x99, 0x63, 0x8E, 0x6B, 0x23, 0xF6, 0x87}};
    virtual HRESULT GetServiceName(char** name) = 0;
    virtual HRESULT SetServiceName(const char* name) = 0;
    virtual HRESULT GetUrl(char** url) = 0;
    virtual HRESULT SetUrl(const char* url) = 0;
    virtual HRESULT GetKey(char** key) = 0;
    virtual HRESULT SetKey(const char* key) = 0;
    // Low and high travel as a pair, in that order. To change one limit, read both and write both
    // back.
    virtual HRESULT GetVideoBitrates(std::uint32_t* low, std::uint32_t* high) = 0;
    virtual HRESULT SetVideoBitrates(std::uint32_t low, std::uint32_t high) = 0;
    virtual HRESULT GetAudioBitrates(std::uint32_t* low, std::uint32_t* high) = 0;
    virtual HRESULT SetAudioBitrates(std::uint32_t low, std::uint32_t high) = 0;
    // A result of 0 answers the call, not the stream. This interface has no callback registration,
    // so whether streaming got under way is found by asking GetStatus() again.
    virtual HRESULT StartStreaming() = 0;
    virtual HRESULT StopStreaming() = 0;
    // State and error are separate codes: an idle stream may still carry the error that ended it,
    // so idle alone does not tell a normal stop from a failure.
    virtual HRESULT GetStatus(BMDSwitcherStreamRTMPState* state, BMDSwitcherStreamRTMPError* error) = 0;
    // Whole seconds in 64 bits, to be split up for display: 3661 is 1 hour, 1 minute and 1 second.
    virtual HRESULT GetDuration(std::uint64_t* seconds) = 0;
    virtual HRESULT GetEncodingBitrate(std::uint32_t* bitsPerSecond) = 0;
};

class IBMDSwitcherRecordAV : public IUnknown {
public:
    static constexpr BMDInterfaceID kInterfaceId{
        {0x63, 0x78, 0xB2, 0x38, 0xDF, 0x23, 0x4B, 0xFF, 0x98, 0xF8, 0xA8, 0xE6, 0x49, 0x8D, 0xD8, 0xD4}};
    virtual HRESULT GetFilename(char** filename) = 0;
    virtual HRESULT SetFilename(const char* filename) = 0;
    virtual HRESULT StartRecording() = 0;
    virtual HRESULT StopRecording() = 0;
    // Works like the streaming status but with codes of its own: idle is "rasi" here and "rtsi"
    // there. Both types are aliases of the same integer, so the compiler does not notice when they
    // are mixed up.
    virtual HRESULT GetStatus(BMDSwitcherRecordAVState* state, BMDSwitcherRecordAVError* error) = 0;
    virtual HRESULT GetDuration(std::uint64_t* seconds) = 0;
};

// ---------------------------------------------------------------------------------------
// Media pool, stills and media players.

class IBMDSwitcherFrame : public IUnknown {
public:
    static constexpr BMDInterfaceID kInterfaceId{
        {0xA9, 0xC1, 0xE7, 0x34, 0x7C, 0xCF, 0x48, 0xF7, 0x82, 0x9E, 0xEB, 0x28, 0x25, 0xF4, 0x98, 0xD0}};
    // Pixel memory, GetRowBytes() bytes per row, rows from the top; owned by the frame.
    virtual HRESULT GetBytes(void** buffer) = 0;
    // Step from row to row by this value, not by the width, as rows may be padded. In an ARGB
    // frame with four bytes per pixel, pixel x of row y starts at y * rowBytes + x * 4.
    virtual HRESULT GetRowBytes(std::int32_t* rowBytes) = 0;
};

// An upload is a sequence over several threads: add a stills callback, call Lock(), wait for
// Obtained(), call Upload(), wait for the event that ends the transfer, then call Unlock(). Lock()
// answering 0 only means the request was taken, so uploading before Obtained() would be too early.
class IBMDSwitcherStills : public IUnknown {
public:
    static constexpr BMDInterfaceID kInterfaceId{
        {0x50, 0xC5, 0xE6, 0x4A, 0x5E, 0x2F, 0x41, 0xBB, 0x9C, 0xE5, 0x1E, 0x11, 0xE8, 0x2F, 0x45, 0x0B}};
    // Add the callback before Upload() is called, since the end of the transfer may be reported on
    // another thread before that call returns.
    virtual HRESULT AddCallback(IBMDSwitcherStillsCallback* callback) = 0;
    virtual HRESULT RemoveCallback(IBMDSwitcherStillsCallback* callback) = 0;
    virtual HRESULT GetCount(std::uint32_t* count) = 0;
    virtual HRESULT IsValid(std::uint32_t index, bool* valid) = 0;
    virtual HRESULT GetName(std::uint32_t index, char** name) = 0;
    // Asks for the media-pool lock; Obtained() is called on the callback once it is held.
    virtual HRESULT Lock(IBMDSwitcherLockCallback* callback) = 0;
    // Belongs on every way out once the lock is held, a failed or cancelled transfer included;
    // otherwise the media pool stays locked for others.
    virtual HRESULT Unlock(IBMDSwitcherLockCallback* callback) = 0;
    // Starts a transfer; its end is reported to the registered stills callbacks.
    virtual HRESULT Upload(std::uint32_t index, const char* name, IBMDSwitcherFrame* frame) = 0;
};

class IBMDSwitcherMediaPool : public IUnknown {
public:
    static constexpr BMDInterfaceID kInterfaceId{
        {0x81, 0x97, 0xCD, 0x97, 0x0D, 0x54, 0x4E, 0x8A, 0xBD, 0x60, 0x03, 0xC5, 0xE1, 0x5E, 0x49, 0xD9}};
    virtual HRESULT GetStills(IBMDSwitcherStills** stills) = 0;
    // Makes an empty frame to be filled through GetBytes() and then given to
    // IBMDSwitcherStills::Upload(). Format and size are fixed here; the frame has no method to
    // change them.
    virtual HRESULT CreateFrame(BMDSwitcherPixelFormat format, std::uint32_t width, std::uint32_t height,
                                IBMDSwitcherFrame** frame) = 0;
};

class IBMDSwitcherMediaPlayer : public IUnknown {
public:
    static constexpr BMDInterfaceID kInterfaceId{
        {0x73, 0xD6, 0x85, 0x31, 0x0A, 0x24, 0x4C, 0x63, 0x82, 0x1A, 0x8A, 0x88, 0x8A, 0x38, 0x7B, 0xED}};
    // `index` is to be read together with `type`: it names a still only when the type is
    // bmdMediaPlayerSourceStill, so check the type before looking the still up.
    virtual HRESULT GetSource(BMDSwitcherMediaPlayerSourceType* type, std::uint32_t* index) = 0;
    virtual HRESULT SetSource(BMDSwitcherMediaPlayerSourceType type, std::uint32_t index) = 0;
};

class IBMDSwitcherMediaPlayerIterator : public IUnknown {
public:
    static constexpr BMDInterfaceID kInterfaceId{
        {0x4A, 0x03, 0x77, 0xA4, 0x20, 0xFF, 0x4A, 0xD7, 0xA9, 0x0E, 0x3C, 0x7F, 0x2F, 0x73, 0xA0, 0x72}};
    virtual HRESULT Next(IBMDSwitcherMediaPlayer** player) = 0;
};

// ---------------------------------------------------------------------------------------
// The switcher and the discovery that connects to it.

class IBMDSwitcher : public IUnknown {
public:
    static constexpr BMDInterfaceID kInterfaceId{
        {0x26, 0x8D, 0xE2, 0x1F, 0x98, 0xCA, 0x44, 0x50, 0xA4, 0xDE, 0x01, 0x04, 0x3F, 0xDF, 0x4C, 0x38}};
    // Keep the pointer given here, since RemoveCallback() needs the same one to end the
    // notifications.
    virtual HRESULT AddCallback(IBMDSwitcherCallback* callback) = 0;
    virtual HRESULT RemoveCallback(IBMDSwitcherCallback* callback) = 0;
    virtual HRESULT GetProductName(char** name) = 0;
    virtual HRESULT GetVideoMode(BMDSwitcherVideoMode* mode) = 0;
    // iid: IBMDSwitcherInputIterator, IBMDSwitcherMultiViewIterator or
    // IBMDSwitcherMediaPlayerIterator. The macro-pool, macro-control, streaming,
    // recording and media-pool interfaces come from QueryInterface.
    virtual HRESULT CreateIterator(const BMDInterfaceID& iid, void** iterator) = 0;
};

// The entry point of the whole interface family. Set `failReason` to a known value before
// ConnectTo(), since the library fills it only when it has a reason to give, and read it only
// after a non-zero result.
class IBMDSwitcherDiscovery : public IUnknown {
public:
    static constexpr BMDInterfaceID kInterfaceId{
        {0x79, 0x9D, 0xAC, 0x7D, 0x10, 0xC9, 0x44, 0x07, 0x9E, 0x6B, 0x3D, 0xB0, 0xA9, 0x7A, 0xD9, 0x5A}};
    // On failure `failReason` tells why, when the library knows.
    virtual HRESULT ConnectTo(const char* address, IBMDSwitcher** switcher, BMDSwitcherConnectToFailure* failReason) = 0;
};

// Codes the bridge acts on.
inline constexpr BMDSwitcherConnectToFailure bmdConnectFailureNoResponse = bmdFourCC("cfnr");
// Arrives through IBMDSwitcherCallback::Notify(), possibly on a library thread, so work on state
// owned by another thread has to be passed over to it.
inline constexpr BMDSwitcherEventType bmdSwitcherEventDisconnected = bmdFourCC("sedi");
// Each of these four input events has its own getter in IBMDSwitcherInput: long name, short name,
// program tally and preview tally, in this order.
inline constexpr BMDSwitcherInputEventType bmdInputEventLongNameChanged = bmdFourCC("lgnm");
inline constexpr BMDSwitcherInputEventType bmdInputEventShortNameChanged = bmdFourCC("shnm");
inline constexpr BMDSwitcherInputEventType bmdInputEventProgramTallyChanged = bmdFourCC("iprt");
inline constexpr BMDSwitcherInputEventType bmdInputEventPreviewTallyChanged = bmdFourCC("ipgt");
// Completed, cancelled and failed are the three ends of a transfer. Code waiting for an upload
// must finish on each of them, or a cancelled one would leave it waiting and the lock held.
inline constexpr BMDSwitcherMediaPoolEventType bmdStillsEventTransferCompleted = bmdFourCC("cmpt");
inline constexpr BMDSwitcherMediaPoolEventType bmdStillsEventTransferCancelled = bmdFourCC("cncl");
inline constexpr BMDSwitcherMediaPoolEventType bmdStillsEventTransferFailed = bmdFourCC("fail");
inline constexpr BMDSwitcherPixelFormat bmdPixelFormatARGB = bmdFourCC("argb");
inline constexpr BMDSwitcherMediaPlayerSourceType bmdMediaPlayerSourceStill = bmdFourCC("smps");
inline constexpr BMDSwitcherSuperSourceArtOption bmdSuperSourceArtBackground = bmdFourCC("bkgd");
inline constexpr BMDSwitcherSuperSourceArtOption bmdSuperSourceArtForeground = bmdFourCC("frgd");
// A code, not a number to calculate with: "10p5" packs to 0x31307035. Compare it with the constant
// and do not derive size or frame rate from its letters.
inline constexpr BMDSwitcherVideoMode bmdVideoMode1080p50 = bmdFourCC("10p5");
// Idle and no-error are non-zero codes, so a variable set to 0 equals neither; start from these
// constants where a resting state is meant.
inline constexpr BMDSwitcherStreamRTMPState bmdStreamStateIdle = bmdFourCC("rtsi");
inline constexpr BMDSwitcherStreamRTMPError bmdStreamErrorNone = bmdFourCC("rten");
inline constexpr BMDSwitcherRecordAVState bmdRecordStateIdle = bmdFourCC("rasi");
inline constexpr BMDSwitcherRecordAVError bmdRecordErrorNone = bmdFourCC("renn");

} // namespace velvorn
