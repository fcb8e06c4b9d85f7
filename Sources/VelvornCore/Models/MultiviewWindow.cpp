/*
 * Converts one multiview window to and from a JSON object whose keys match the field names,
 * storing the safe-area type as its raw number.
 */
#include "Models/MultiviewWindow.h"

#include "Json/JsonObjectReader.h"

namespace velvorn {

QJsonObject MultiviewWindow::toJson() const
{
    // The 64-bit ids are cast to qint64, the integer type that QJsonValue takes. The namespace
    // before toJson is needed because the member function of that name would otherwise hide the
    // free one for the enum.
    return {
        {QStringLiteral("index"), qint64(index)},
        {QStringLiteral("assignedInputId"), qint64(assignedInputId)},
        {QStringLiteral("showsSafeArea"), showsSafeArea},
        {QStringLiteral("showsAudioMeter"), showsAudioMeter},
        {QStringLiteral("labelVisible"), labelVisible},
        {QStringLiteral("borderVisible"), borderVisible},
        {QStringLiteral("safeAreaType"), velvorn::toJson(safeAreaType)},
        {QStringLiteral("supportsAudioMeter"), supportsAudioMeter},
        {QStringLiteral("supportsSafeArea"), supportsSafeArea},
        {QStringLiteral("supportsLabel"), supportsLabel},
        {QStringLiteral("isProgramOrPreview"), isProgramOrPreview},
    };
}

MultiviewWindow MultiviewWindow::fromJson(const QJsonValue& value, const QString& where)
{
    const JsonObjectReader r(value, where);
    // The safe-area type is fetched as a raw value and handed to the enum's own reader, so a
    // number other than 0, 1 or 2 makes the whole window fail to read. The flags are taken
    // independently: showsAudioMeter may be true while supportsAudioMeter is false.
    return {
        .index = r.int64(QStringLiteral("index")),
        .assignedInputId = r.int64(QStringLiteral("assignedInputId")),
        .showsSafeArea = r.boolean(QStringLiteral("showsSafeArea")),
        .showsAudioMeter = r.boolean(QStringLiteral("showsAudioMeter")),
        .labelVisible = r.boolean(QStringLiteral("labelVisible")),
        .borderVisible = r.boolean(QStringLiteral("borderVisible")),
        .safeAreaType = multiviewSafeAreaTypeFromJson(r.required(QStringLiteral("safeAreaType")),
                                                      QStringLiteral("safeAreaType")),
        .supportsAudioMeter = r.boolean(QStringLiteral("supportsAudioMeter")),
        .supportsSafeArea = r.boolean(QStringLiteral("supportsSafeArea")),
        .supportsLabel = r.boolean(QStringLiteral("supportsLabel")),
        .isProgramOrPreview = r.boolean(QStringLiteral("isProgramOrPreview")),
    };
}

} // namespace velvorn
