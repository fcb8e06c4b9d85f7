#include "Project/ProjectReportTexts.h"

#include "Sprache/CountText.h"
#include "Sprache/Localization.h"
#include "Text/FormatString.h"
#include "Text/OneBasedNumber.h"

namespace velvorn {

QString ProjectReportTexts::filled(const QString& format, const QStringList& arguments) const
{
    return formatted(m_localization.text(format), arguments);
}

QString ProjectReportTexts::switcherInput(std::int64_t inputId) const
{
    return filled(QStringLiteral("Eingang %@"), {QString::number(inputId)});
}

QString ProjectReportTexts::multiview(std::int64_t multiviewIndex) const
{
    return filled(QStringLiteral("Multiview %@"), {oneBasedNumber(multiviewIndex)});
}

QString ProjectReportTexts::multiviewWindow(std::int64_t multiviewIndex, std::int64_t windowIndex) const
{
    return filled(QStringLiteral("Multiview %1$@, Fenster %2$@"),
                  {oneBasedNumber(multiviewIndex), oneBasedNumber(windowIndex)});
}

QString ProjectReportTexts::routerInput(std::int64_t index) const
{
    return filled(QStringLiteral("Eingang %@"), {oneBasedNumber(index)});
}

QString ProjectReportTexts::routerOutput(std::int64_t index) const
{
    return filled(QStringLiteral("Ausgang %@"), {oneBasedNumber(index)});
}

QString ProjectReportTexts::section(ATEMProjectSection section) const
{
    return m_localization.text(displayName(section));
}

QString ProjectReportTexts::failure(const QString& subject, const Message& message) const
{
    return filled(QStringLiteral("%1$@: %2$@"), {subject, failure(message)});
}

QString ProjectReportTexts::failure(const Message& message) const
{
    return m_localization.render(message);
}

QString ProjectReportTexts::switcherInputMissing(std::int64_t inputId) const
{
    return filled(QStringLiteral("Eingang %@ gibt es an diesem Switcher nicht"), {QString::number(inputId)});
}

QString ProjectReportTexts::switcherInputRenamed(std::int64_t inputId, const QString& longName) const
{
    return filled(QStringLiteral("Eingang %1$@: „%2$@“"), {QString::number(inputId), longName});
}

QString ProjectReportTexts::multiviewMissing(std::int64_t multiviewIndex) const
{
    return filled(QStringLiteral("Multiview %@ gibt es an diesem Switcher nicht"), {oneBasedNumber(multiviewIndex)});
}

QString ProjectReportTexts::multiviewStyleChanged(std::int64_t multiviewIndex) const
{
    return filled(QStringLiteral("Multiview %@: Ansicht"), {oneBasedNumber(multiviewIndex)});
}

QString ProjectReportTexts::routerInputLabelled(std::int64_t index, const QString& label) const
{
    return filled(QStringLiteral("Eingang %1$@: „%2$@“"), {oneBasedNumber(index), label});
}

QString ProjectReportTexts::routerOutputLabelled(std::int64_t index, const QString& label) const
{
    return filled(QStringLiteral("Ausgang %1$@: „%2$@“"), {oneBasedNumber(index), label});
}

QString ProjectReportTexts::routerOutputRouted(std::int64_t output, std::int64_t input) const
{
    return filled(QStringLiteral("Ausgang %1$@ ← Eingang %2$@"), {oneBasedNumber(output), oneBasedNumber(input)});
}

QString ProjectReportTexts::nothingTransferred() const
{
    return m_localization.text(QStringLiteral("Nicht verbunden — es wurde nichts übertragen."));
}

QString ProjectReportTexts::routerInputMissing(std::int64_t index) const
{
    return filled(QStringLiteral("Eingang %@ gibt es an diesem Gerät nicht"), {oneBasedNumber(index)});
}

QString ProjectReportTexts::routerOutputMissing(std::int64_t index) const
{
    return filled(QStringLiteral("Ausgang %@ gibt es an diesem Gerät nicht"), {oneBasedNumber(index)});
}

QString ProjectReportTexts::lockChanged(std::int64_t output, VideohubLockState recorded) const
{
    const QString state = m_localization.text(recorded == VideohubLockState::unlocked ? QStringLiteral("gelöst")
                                                                                      : QStringLiteral("gesetzt"));
    return filled(QStringLiteral("Ausgang %1$@: Sperre %2$@"), {oneBasedNumber(output), state});
}

QString ProjectReportTexts::routeBeyondDevice(std::int64_t output, std::int64_t input) const
{
    return filled(QStringLiteral("Ausgang %1$@ ← Eingang %2$@ passt nicht in dieses Gerät"),
                  {oneBasedNumber(output), oneBasedNumber(input)});
}

QString ProjectReportTexts::nothingChanged() const
{
    return m_localization.text(QStringLiteral("Nicht verbunden — es wurde nichts geändert."));
}

QString ProjectReportTexts::switcherInputsReset(std::int64_t count) const
{
    return countText(count,
                     {QStringLiteral("1 Eingang auf den Werksnamen zurückgesetzt"),
                      QStringLiteral("%@ Eingänge auf die Werksnamen zurückgesetzt")},
                     m_localization);
}

QString ProjectReportTexts::routerLabelsReset(std::int64_t count) const
{
    return countText(count, {QStringLiteral("1 Beschriftung zurückgesetzt"), QStringLiteral("%@ Beschriftungen zurückgesetzt")},
                     m_localization);
}

QString ProjectReportTexts::routerOutputLockedByOther(std::int64_t output) const
{
    return filled(QStringLiteral("Ausgang %@ ist von einem anderen Client gesperrt"), {oneBasedNumber(output)});
}

QString ProjectReportTexts::routerOutputsRoutedOneToOne(std::int64_t count) const
{
    return countText(count, {QStringLiteral("1 Ausgang auf 1:1 gesetzt"), QStringLiteral("%@ Ausgänge auf 1:1 gesetzt")},
                     m_localization);
}

} // namespace velvorn
