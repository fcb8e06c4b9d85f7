#pragma once

#include "Models/MediaTransportState.h"
#include "Models/RecordingStatus.h"
#include "Models/StreamingStatus.h"
#include "Sprache/AppLanguage.h"

#include <QColor>
#include <QString>

#include <cstdint>

namespace velvorn {

class Localization;

// What the streaming and recording panels turn their texts into, and back.
namespace StreamingEntries {

inline constexpr std::int64_t defaultVideoBitsPerSecond = 6'000'000;
inline constexpr std::int64_t defaultAudioBitsPerSecond = 128'000;

// A video entry in Mbit/s ("," counts as the decimal point) as whole bits per second,
// truncated toward zero. Only a plain decimal number parses: optional sign, digits with an
// optional fraction, optional exponent; no blanks around it, no "inf", "nan" or hex. An
// entry that does not parse, or whose bit rate is not finite or does not fit 64 bits,
// gives the default. Negative rates are kept: the switcher refuses them.
std::int64_t videoBitsPerSecond(const QString& entry);

// An audio entry in kbit/s: optional "+" or "-", then digits only. Anything else, or a rate
// that does not fit 64 bits once multiplied by 1000, gives the default.
std::int64_t audioBitsPerSecond(const QString& entry);

// The field texts of stored rates: Mbit/s with one decimal in the language's decimal sign
// (which videoBitsPerSecond() reads back), kbit/s truncated.
QString videoEntry(std::int64_t bitsPerSecond, AppLanguage language);
QString audioEntry(std::int64_t bitsPerSecond);

// "01:05 · 5,8 Mbit/s · 0 Frames verworfen" of an active stream in the chosen language, the
// rate with its decimal sign.
QString streamingStatusLine(const StreamingStatus& status, const Localization& localization);
// The recording time, then "· noch %@ min" when the switcher says how long is left.
QString recordingStatusLine(const RecordingStatus& status, const Localization& localization);

// The light of a stream's or a recording's state.
const QColor& stateColor(MediaTransportState state);

// Whether the panel offers its stop button rather than its start button.
bool streamingOffersStop(MediaTransportState state);
bool recordingOffersStop(MediaTransportState state);

} // namespace StreamingEntries

} // namespace velvorn
