#include "Project/ProjectCoder.h"

#include "Json/JsonValues.h"

#include <QJsonDocument>

namespace velvorn::ProjectCoder {

namespace {

QByteArray documentOf(const QJsonObject& record)
{
    // A QJsonObject keeps its keys sorted, so the document lists them in order.
    QByteArray bytes = QJsonDocument(record).toJson(QJsonDocument::Indented);
    // A slash can only stand inside a string here. Project files have always carried it
    // escaped as "\/"; readers take both forms.
    bytes.replace("/", "\\/");
    return bytes;
}

} // namespace

QByteArray encode(const ATEMProject& project)
{
    return documentOf(project.toJson());
}

QByteArray encode(const VideohubProject& project)
{
    return documentOf(project.toJson());
}

template <>
ATEMProject decode<ATEMProject>(const QByteArray& bytes)
{
    return ATEMProject::fromJson(parseJsonObject(bytes));
}

template <>
VideohubProject decode<VideohubProject>(const QByteArray& bytes)
{
    return VideohubProject::fromJson(parseJsonObject(bytes));
}

} // namespace velvorn::ProjectCoder
