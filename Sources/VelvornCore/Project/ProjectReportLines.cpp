/*
 * Composes the German lines of a restore report from small pieces. The functions that name a port,
 * multiview or window return the subject, and the longer lines append their text to it, so a
 * changed subject wording shows in every line built on it. Nothing is looked up on a device; the
 * lines depend only on the arguments and, for two of them, on the section names.
 */
#include "Project/ProjectReportLines.h"

#include "Project/ATEMProjectSection.h"
#include "Text/OneBasedNumber.h"

namespace velvorn::ProjectReportLines {

namespace {

// The text goes between German quotation marks unchanged; marks inside it are not escaped.
// "Eingang 5" and "Kamera" give: Eingang 5: „Kamera“.
QString quoted(const QString& subject, const QString& text)
{
    return subject + QStringLiteral(": „") + text + QStringLiteral("“");
}

} // namespace

QString switcherInput(std::int64_t inputId)
{
    // The id is printed as it is, with nothing added, unlike the router's index: id 5 reads
    // "Eingang 5" here, while index 5 reads "Eingang 6" in routerInput.
    return QStringLiteral("Eingang ") + QString::number(inputId);
}

QString multiview(std::int64_t multiviewIndex)
{
    return QStringLiteral("Multiview ") + oneBasedNumber(multiviewIndex);
}

QString multiviewWindow(std::int64_t multiviewIndex, std::int64_t windowIndex)
{
    return multiview(multiviewIndex) + QStringLiteral(", Fenster ") + oneBasedNumber(windowIndex);
}

QString routerInput(std::int64_t index)
{
    return QStringLiteral("Eingang ") + oneBasedNumber(index);
}

QString routerOutput(std::int64_t index)
{
    return QStringLiteral("Ausgang ") + oneBasedNumber(index);
}

QString failure(const QString& subject, const QString& text)
{
    return subject + QStringLiteral(": ") + text;
}

QString switcherInputMissing(std::int64_t inputId)
{
    return switcherInput(inputId) + QStringLiteral(" gibt es an diesem Switcher nicht");
}

QString switcherInputRenamed(std::int64_t inputId, const QString& longName)
{
    return quoted(switcherInput(inputId), longName);
}

QString multiviewMissing(std::int64_t multiviewIndex)
{
    return multiview(multiviewIndex) + QStringLiteral(" gibt es an diesem Switcher nicht");
}

QString multiviewStyleChanged(std::int64_t multiviewIndex)
{
    return multiview(multiviewIndex) + QStringLiteral(": Ansicht");
}

QString multiviewWindowChanged(std::int64_t multiviewIndex, std::int64_t windowIndex)
{
    // The window's name alone is the whole line; what changed in it is not told.
    return multiviewWindow(multiviewIndex, windowIndex);
}

// The sections' own names.
QString streamingChanged()
{
    // Taken from the section table, so the report and the checklist use the same words.
    return displayName(ATEMProjectSection::streaming);
}

QString recordingChanged()
{
    return displayName(ATEMProjectSection::recording);
}

QString routerInputLabelled(std::int64_t index, const QString& label)
{
    return quoted(routerInput(index), label);
}

QString routerOutputLabelled(std::int64_t index, const QString& label)
{
    return quoted(routerOutput(index), label);
}

QString routerOutputRouted(std::int64_t output, std::int64_t input)
{
    // The output comes first and the arrow points to it from its source: output 0 and input 4 give
    // "Ausgang 1 ← Eingang 5".
    return routerOutput(output) + QStringLiteral(" ← ") + routerInput(input);
}

QString routerOutputLockedByOther(std::int64_t output)
{
    return routerOutput(output) + QStringLiteral(" ist von einem anderen Client gesperrt");
}

} // namespace velvorn::ProjectReportLines
