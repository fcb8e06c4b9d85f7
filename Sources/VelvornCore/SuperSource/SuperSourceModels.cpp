/*
 * Converts SuperSource boxes into drawing rectangles, into JSON and back, and into complete
 * recording changes. A state nests its boxes in its own JSON object and reads them back through
 * SuperSourceBox::fromJson, so a box has one format wherever it appears. The key strings of each
 * toJson and fromJson pair must stay in step, or stored data no longer reads back.
 */
#include "SuperSource/SuperSourceModels.h"

#include "Json/JsonObjectReader.h"
#include "Text/CanonicalText.h"

namespace velvorn {

// Works in switcher units first and converts to fractions last. An uncropped box with size 0.5 at
// x 8, y 4.5 spans 0 to 16 across and 0 to 9 upwards, which gives x 0.5, y 0, width 0.5 and height
// 0.5: the top right quarter.
SuperSourceRect SuperSourceBox::unitRect() const
{
    const double s = size;
    const double halfWidth = frameWidth / 2;
    const double halfHeight = frameHeight / 2;
    const double cl = isCropped ? cropLeft : 0;
    const double cr = isCropped ? cropRight : 0;
    const double ct = isCropped ? cropTop : 0;
    const double cb = isCropped ? cropBottom : 0;

    // Each crop moves its edge inwards by crop times size, so a cropLeft of 4 at size 0.5 shifts
    // the left edge by 2 units, or 0.0625 of the width.
    const double left = x - halfWidth * s + cl * s;
    const double right = x + halfWidth * s - cr * s;
    const double top = y + halfHeight * s - ct * s;
    const double bottom = y - halfHeight * s + cb * s;

    // The y axis flips here: the distance is measured down from the upper frame edge at +9. Crops
    // that meet or cross give a zero extent, while x and y still come from the cropped left and
    // top edges.
    return {
        .x = (left + halfWidth) / frameWidth,
        .y = (halfHeight - top) / frameHeight,
        .width = right - left > 0 ? (right - left) / frameWidth : 0,
        .height = top - bottom > 0 ? (top - bottom) / frameHeight : 0,
    };
}

// Numbers are compared exactly, without a tolerance, so a NaN makes a box unequal even to itself.
// The defaulted comparison of SuperSourceState reaches this through its vector; a new member has
// to be added here by hand.
bool operator==(const SuperSourceBox& a, const SuperSourceBox& b)
{
    return a.index == b.index && a.isEnabled == b.isEnabled && canonicallyEqual(a.sourceName, b.sourceName)
        && a.size == b.size && a.x == b.x && a.y == b.y && a.isCropped == b.isCropped && a.cropLeft == b.cropLeft
        && a.cropRight == b.cropRight && a.cropTop == b.cropTop && a.cropBottom == b.cropBottom;
}

QJsonObject SuperSourceBox::toJson() const
{
    // The qint64 casts select one QJsonValue constructor, since std::int64_t may be long on some
    // platforms and the call would then be ambiguous.
    QJsonObject object{
        {QStringLiteral("i"), qint64(index)},
        {QStringLiteral("on"), isEnabled},
        {QStringLiteral("size"), jsonFromDouble(size, QStringLiteral("size"))},
        {QStringLiteral("x"), jsonFromDouble(x, QStringLiteral("x"))},
        {QStringLiteral("y"), jsonFromDouble(y, QStringLiteral("y"))},
        {QStringLiteral("crop"), isCropped},
        {QStringLiteral("cl"), jsonFromDouble(cropLeft, QStringLiteral("cl"))},
        {QStringLiteral("cr"), jsonFromDouble(cropRight, QStringLiteral("cr"))},
        {QStringLiteral("ct"), jsonFromDouble(cropTop, QStringLiteral("ct"))},
        {QStringLiteral("cb"), jsonFromDouble(cropBottom, QStringLiteral("cb"))},
    };
    if (sourceName)
        object.insert(QStringLiteral("src"), *sourceName);
    return object;
}

SuperSourceBox SuperSourceBox::fromJson(const QJsonValue& value, const QString& where)
{
    const JsonObjectReader r(value, where);
    // Designated initialisers must follow the declaration order of the members, and the keys are
    // read in that same order.
    return {
        .index = r.int64(QStringLiteral("i")),
        .isEnabled = r.boolean(QStringLiteral("on")),
        .sourceName = r.optionalString(QStringLiteral("src")),
        .size = r.number(QStringLiteral("size")),
        .x = r.number(QStringLiteral("x")),
        .y = r.number(QStringLiteral("y")),
        .isCropped = r.boolean(QStringLiteral("crop")),
        .cropLeft = r.number(QStringLiteral("cl")),
        .cropRight = r.number(QStringLiteral("cr")),
        .cropTop = r.number(QStringLiteral("ct")),
        .cropBottom = r.number(QStringLiteral("cb")),
    };
}

QJsonObject SuperSourceState::toJson() const
{
    return {
        {QStringLiteral("index"), qint64(index)},
        {QStringLiteral("inputId"), qint64(inputId)},
        {QStringLiteral("fillInputId"), qint64(fillInputId)},
        {QStringLiteral("cutInputId"), qint64(cutInputId)},
        {QStringLiteral("artIsForeground"), artIsForeground},
        {QStringLiteral("artPreMultiplied"), artPreMultiplied},
        {QStringLiteral("boxes"), jsonArrayOf(boxes)},
    };
}

SuperSourceState SuperSourceState::fromJson(const QJsonValue& value, const QString& where)
{
    const JsonObjectReader r(value, where);
    return {
        .index = r.int64(QStringLiteral("index")),
        .inputId = r.int64(QStringLiteral("inputId")),
        .fillInputId = r.int64(QStringLiteral("fillInputId")),
        .cutInputId = r.int64(QStringLiteral("cutInputId")),
        .artIsForeground = r.boolean(QStringLiteral("artIsForeground")),
        .artPreMultiplied = r.boolean(QStringLiteral("artPreMultiplied")),
        .boxes = r.list(QStringLiteral("boxes"), &SuperSourceBox::fromJson),
    };
}

// Fills in every optional except possibly the source, so the result does not depend on what
// earlier changes left behind. Crops are carried over even when isCropped is false. The source
// name cannot stand in for a number here, so the caller resolves it or leaves the source alone.
SuperSourceRecordingStep::BoxChange SuperSourceRecordingStep::BoxChange::full(const SuperSourceBox& box,
                                                                              std::optional<std::int64_t> inputId)
{
    return {
        .index = box.index,
        .isEnabled = box.isEnabled,
        .inputId = inputId,
        .size = box.size,
        .x = box.x,
        .y = box.y,
        .isCropped = box.isCropped,
        .cropLeft = box.cropLeft,
        .cropRight = box.cropRight,
        .cropTop = box.cropTop,
        .cropBottom = box.cropBottom,
    };
}

} // namespace velvorn
