#pragma once

#include "Json/JsonDate.h"
#include "Json/JsonObjectReader.h"
#include "Text/CanonicalText.h"

#include <QJsonObject>

namespace velvorn {

// The four keys every project file starts with, whatever device it was saved from.
// `Project` is ATEMProject or VideohubProject.

template <typename Project>
QJsonObject projectHeaderToJson(const Project& project)
{
    return QJsonObject{
        {QStringLiteral("formatVersion"), qint64(project.formatVersion)},
        {QStringLiteral("savedAt"), jsonFromDateTime(project.savedAt)},
        {QStringLiteral("deviceName"), project.deviceName},
        {QStringLiteral("deviceHost"), project.deviceHost},
    };
}

// savedAt to the millisecond; texts compare canonically.
template <typename Project>
bool sameProjectHeader(const Project& a, const Project& b)
{
    return a.formatVersion == b.formatVersion && a.savedAt == b.savedAt
        && canonicallyEqual(a.deviceName, b.deviceName) && canonicallyEqual(a.deviceHost, b.deviceHost);
}

// A project with the header read and every section absent. The header keys are required.
template <typename Project>
Project projectWithHeader(const JsonObjectReader& r)
{
    Project project;
    project.formatVersion = r.int64(QStringLiteral("formatVersion"));
    project.savedAt = jsonToDateTime(r.required(QStringLiteral("savedAt")), QStringLiteral("savedAt"));
    project.deviceName = r.string(QStringLiteral("deviceName"));
    project.deviceHost = r.string(QStringLiteral("deviceHost"));
    return project;
}

} // namespace velvorn
