/*
 * Builds the display name of a multiview and converts the whole layout to and from a JSON object.
 * Nested values are left to their own types: windows, style, safe-area types and border colour
 * each bring their own conversion, and this code only places the results under their keys. Writer
 * and reader use the same keys, so a key changed in one must change in the other.
 */
#include "Models/MultiviewLayout.h"

#include "Json/JsonObjectReader.h"
#include "Text/OneBasedNumber.h"

namespace velvorn {

QString MultiviewLayout::displayName() const
{
    // The stored index counts from 0, so index 0 is shown as "Multiview 1".
    return QStringLiteral("Multiview ") + oneBasedNumber(multiviewIndex);
}

QJsonObject MultiviewLayout::toJson() const
{
    // The enum has no member toJson, so a lambda supplies the conversion. The namespace must be
    // spelled out, because a plain toJson would find this class's own member function and hide the
    // free one.
    const QJsonArray safeAreaArray =
        jsonArrayOf(supportedSafeAreaTypes, [](MultiviewSafeAreaType type) { return velvorn::toJson(type); });
    return {
        {QStringLiteral("multiviewIndex"), qint64(multiviewIndex)},
        {QStringLiteral("windows"), jsonArrayOf(windows)},
        {QStringLiteral("style"), style.toJson()},
        {QStringLiteral("canChangeStyle"), canChangeStyle},
        {QStringLiteral("supportsQuadrantStyle"), supportsQuadrantStyle},
        {QStringLiteral("supportsAudioMeters"), supportsAudioMeters},
        {QStringLiteral("canToggleSafeArea"), canToggleSafeArea},
        {QStringLiteral("canChangeOverlayProperties"), canChangeOverlayProperties},
        {QStringLiteral("supportsProgramPreviewSwap"), supportsProgramPreviewSwap},
        {QStringLiteral("programPreviewSwapped"), programPreviewSwapped},
        {QStringLiteral("canAdjustAudioMeterOpacity"), canAdjustAudioMeterOpacity},
        {QStringLiteral("audioMeterOpacity"), jsonFromDouble(audioMeterOpacity, QStringLiteral("audioMeterOpacity"))},
        {QStringLiteral("supportedSafeAreaTypes"), safeAreaArray},
        {QStringLiteral("borderColor"), borderColor.toJson()},
    };
}

MultiviewLayout MultiviewLayout::fromJson(const QJsonValue& value, const QString& where)
{
    const JsonObjectReader r(value, where);
    // The fields are read in the order written, so with several bad ones the first decides which
    // error is thrown. Nothing here sorts the windows, so the input must already hold them by
    // ascending index.
    return {
        .multiviewIndex = r.int64(QStringLiteral("multiviewIndex")),
        .windows = r.list(QStringLiteral("windows"), &MultiviewWindow::fromJson),
        .style = MultiviewLayoutStyle::fromJson(r.required(QStringLiteral("style")), QStringLiteral("style")),
        .canChangeStyle = r.boolean(QStringLiteral("canChangeStyle")),
        .supportsQuadrantStyle = r.boolean(QStringLiteral("supportsQuadrantStyle")),
        .supportsAudioMeters = r.boolean(QStringLiteral("supportsAudioMeters")),
        .canToggleSafeArea = r.boolean(QStringLiteral("canToggleSafeArea")),
        .canChangeOverlayProperties = r.boolean(QStringLiteral("canChangeOverlayProperties")),
        .supportsProgramPreviewSwap = r.boolean(QStringLiteral("supportsProgramPreviewSwap")),
        .programPreviewSwapped = r.boolean(QStringLiteral("programPreviewSwapped")),
        .canAdjustAudioMeterOpacity = r.boolean(QStringLiteral("canAdjustAudioMeterOpacity")),
        .audioMeterOpacity = r.number(QStringLiteral("audioMeterOpacity")),
        .supportedSafeAreaTypes = r.list(QStringLiteral("supportedSafeAreaTypes"), &multiviewSafeAreaTypeFromJson),
        .borderColor = MultiviewBorderColor::fromJson(r.required(QStringLiteral("borderColor")),
                                                      QStringLiteral("borderColor")),
    };
}

} // namespace velvorn
