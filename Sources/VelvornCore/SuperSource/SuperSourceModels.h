#pragma once

#include <QJsonObject>
#include <QString>

#include <cstdint>
#include <optional>
#include <vector>

namespace velvorn {

// The visible part of a box as fractions of the frame: origin top left, y downwards.
struct SuperSourceRect {
    double x = 0;
    double y = 0;
    double width = 0;  // never negative
    double height = 0; // never negative

    friend bool operator==(const SuperSourceRect&, const SuperSourceRect&) = default;
};

// One box of a SuperSource in the switcher's own units: a frame 32 wide and 18 high,
// origin at the centre, y upwards. Values pass to and from the switcher unchanged; a box
// may lie partly or wholly outside the picture.
struct SuperSourceBox {
    static constexpr double frameWidth = 32;
    static constexpr double frameHeight = 18;

    std::int64_t index = 0;            // position within its SuperSource from 0; its identity
    bool isEnabled = false;
    std::optional<QString> sourceName; // "Camera<n>" or an input's long or short name
    double size = 0;                   // 1 = the whole frame
    double x = 0;                      // centre of the uncropped box
    double y = 0;
    bool isCropped = false;            // the four crops apply
    double cropLeft = 0;               // frame units of a full-size box, scaled by size
    double cropRight = 0;
    double cropTop = 0;
    double cropBottom = 0;

    std::int64_t id() const { return index; }

    // The visible rectangle for drawing; width and height are held at 0 or more, the
    // position is not held inside the frame.
    SuperSourceRect unitRect() const;

    // All eleven members; the source name canonically.
    friend bool operator==(const SuperSourceBox& a, const SuperSourceBox& b);

    // Short keys ("i", "on", "src", ...); an absent source name leaves "src" out.
    // Refuses a non-finite number.
    QJsonObject toJson() const;
    static SuperSourceBox fromJson(const QJsonValue& value, const QString& where = QStringLiteral("Box"));
};

// One SuperSource of a switcher with its source numbers, art settings and boxes.
struct SuperSourceState {
    std::int64_t index = 0;       // from 0; its identity
    std::int64_t inputId = 0;     // the number under which it is offered as a source
    std::int64_t fillInputId = 0; // art fill
    std::int64_t cutInputId = 0;  // art key
    bool artIsForeground = false; // the art lies in front of the boxes
    bool artPreMultiplied = false;
    std::vector<SuperSourceBox> boxes; // in the switcher's order

    std::int64_t id() const { return index; }

    friend bool operator==(const SuperSourceState&, const SuperSourceState&) = default;

    QJsonObject toJson() const;
    static SuperSourceState fromJson(const QJsonValue& value, const QString& where = QStringLiteral("SuperSource"));
};

// One step of a SuperSource macro to be recorded: set the fill (when given), apply the
// box changes in order, then wait. It is never stored.
struct SuperSourceRecordingStep {
    // The changes of one box; an absent member leaves that property unchanged.
    struct BoxChange {
        std::int64_t index = 0;
        std::optional<bool> isEnabled;
        std::optional<std::int64_t> inputId; // the box's source by number, not by name
        std::optional<double> size;
        std::optional<double> x;
        std::optional<double> y;
        std::optional<bool> isCropped;
        std::optional<double> cropLeft;
        std::optional<double> cropRight;
        std::optional<double> cropTop;
        std::optional<double> cropBottom;

        // Every property of `box` (its source name excepted) and exactly the given source.
        static BoxChange full(const SuperSourceBox& box, std::optional<std::int64_t> inputId = std::nullopt);

        friend bool operator==(const BoxChange&, const BoxChange&) = default;
    };

    std::vector<BoxChange> changes;
    std::optional<std::int64_t> fillInputId; // absent leaves the art fill unchanged
    std::int64_t pauseFrames = 0;           // 0 or less records no pause

    friend bool operator==(const SuperSourceRecordingStep&, const SuperSourceRecordingStep&) = default;
};

} // namespace velvorn
