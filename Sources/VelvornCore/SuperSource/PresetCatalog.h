#pragma once

#include "SuperSource/SuperSourceModels.h"

#include <QByteArray>
#include <QJsonValue>
#include <QString>

#include <cstdint>
#include <optional>
#include <vector>

namespace velvorn {

// The read-only catalogue of ready-made SuperSource layouts. Its values come only from
// reading a catalogue document (or are the empty catalogue); nothing writes one. Every
// reader is strict: one unreadable record makes the whole document unreadable
// (JsonReadError), unknown keys are ignored.

// What one step of a movement changes on one box; an absent member leaves it as it is.
// A movement never changes which input a box shows, so there is no source here.
struct SuperSourceBoxChange {
    std::int64_t index = 0; // "i"
    std::optional<bool> isEnabled;
    std::optional<double> size;
    std::optional<double> x;
    std::optional<double> y;
    std::optional<bool> isCropped;
    std::optional<double> cropLeft;
    std::optional<double> cropRight;
    std::optional<double> cropTop;
    std::optional<double> cropBottom;

    friend bool operator==(const SuperSourceBoxChange&, const SuperSourceBoxChange&) = default;

    static SuperSourceBoxChange fromJson(const QJsonValue& value, const QString& where = QStringLiteral("Änderung"));
};

// The changes of one step, applied in order, then a wait.
struct SuperSourceStep {
    std::vector<SuperSourceBoxChange> changes; // "b"; may be empty (a pure pause)
    std::int64_t pauseFrames = 0;              // "p"; 0 or less is no pause

    // The longest pause a switcher macro holds (an unsigned 32-bit count of frames);
    // a catalogue step with a longer one is unreadable.
    static constexpr std::int64_t longestPause = 0xFFFFFFFF;

    friend bool operator==(const SuperSourceStep&, const SuperSourceStep&) = default;

    static SuperSourceStep fromJson(const QJsonValue& value, const QString& where = QStringLiteral("Schritt"));
};

// One named movement of an animated preset.
struct SuperSourceMacro {
    QString name;                       // also its identity
    std::vector<SuperSourceStep> steps; // "s"

    const QString& id() const { return name; }
    // The length of the movement in frames: the sum of the pauses above 0.
    std::int64_t totalFrames() const;

    friend bool operator==(const SuperSourceMacro&, const SuperSourceMacro&) = default;

    static SuperSourceMacro fromJson(const QJsonValue& value, const QString& where = QStringLiteral("Bewegung"));
};

struct PresetLayout {
    QString id;                         // unique in the whole catalogue
    std::vector<SuperSourceBox> boxes;  // for an animated preset its starting picture
    std::optional<std::vector<SuperSourceMacro>> macros;

    // Has at least one movement.
    bool isAnimated() const { return macros && !macros->empty(); }
    // Boxes that are switched on.
    std::int64_t activeBoxCount() const;

    friend bool operator==(const PresetLayout&, const PresetLayout&) = default;

    static PresetLayout fromJson(const QJsonValue& value, const QString& where = QStringLiteral("Vorlage"));
};

struct PresetChapter {
    QString id;
    QString title; // German; shown through the text lookup
    std::vector<PresetLayout> presets;

    friend bool operator==(const PresetChapter&, const PresetChapter&) = default;

    static PresetChapter fromJson(const QJsonValue& value, const QString& where = QStringLiteral("Kapitel"));
};

struct PresetPack {
    static constexpr auto animatedKind = "animated";

    QString id;
    QString kind; // exactly "animated" for moving presets, anything else for still ones
    QString title;
    std::vector<PresetChapter> chapters;

    bool isAnimatedKind() const { return kind == QLatin1String(animatedKind); }

    friend bool operator==(const PresetPack&, const PresetPack&) = default;

    static PresetPack fromJson(const QJsonValue& value, const QString& where = QStringLiteral("Paket"));
};

struct PresetCatalog {
    std::int64_t version = 0; // not interpreted
    std::vector<PresetPack> packs;

    // Version 0, no packs: in effect until a catalogue is read, and when none can be.
    static PresetCatalog empty() { return {}; }

    // The first pack of a kind other than "animated", and the first of kind "animated".
    std::optional<PresetPack> staticPack() const;
    std::optional<PresetPack> animatedPack() const;

    friend bool operator==(const PresetCatalog&, const PresetCatalog&) = default;

    static PresetCatalog fromJson(const QJsonValue& value, const QString& where = QStringLiteral("Katalog"));
    // A whole catalogue document; throws JsonReadError when any of it is unreadable.
    static PresetCatalog fromDocument(const QByteArray& document);
};

} // namespace velvorn
