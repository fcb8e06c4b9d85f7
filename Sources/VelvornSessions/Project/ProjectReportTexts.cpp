/*
 * Builds the lines of a project report as Messages: a German text with placeholders, and the
 * arguments that fill them. Two ways of numbering meet here. A switcher input is named by its id,
 * shown as it is, while multiviews, windows and router ports come as indices from zero and pass
 * through `oneBasedNumber`. Amounts go to `countMessage` with a singular and a plural text.
 */
#include "Project/ProjectReportTexts.h"

#include "Sprache/CountText.h"
#include "Text/OneBasedNumber.h"

namespace velvorn::ProjectReportTexts {

Message switcherInput(std::int64_t inputId)
{
    // The id is not shifted: 1 reads "Eingang 1", and 1000 reads "Eingang 1000".
    return Message(QStringLiteral("Eingang %@"), {QString::number(inputId)});
}

Message multiview(std::int64_t multiviewIndex)
{
    return Message(QStringLiteral("Multiview %@"), {oneBasedNumber(multiviewIndex)});
}

Message multiviewWindow(std::int64_t multiviewIndex, std::int64_t windowIndex)
{
    // Numbered placeholders tie each argument to its place whatever the word order: indices 0 and
    // 3 give "Multiview 1, Fenster 4".
    return Message(QStringLiteral("Multiview %1$@, Fenster %2$@"),
                   {oneBasedNumber(multiviewIndex), oneBasedNumber(windowIndex)});
}

Message routerInput(std::int64_t index)
{
    // Same text as `switcherInput`, but counted from zero: index 0 reads "Eingang 1". Passing a
    // switcher id here would show it one too high.
    return Message(QStringLiteral("Eingang %@"), {oneBasedNumber(index)});
}

Message routerOutput(std::int64_t index)
{
    return Message(QStringLiteral("Ausgang %@"), {oneBasedNumber(index)});
}

Message section(ATEMProjectSection section)
{
    return Message(displayName(section));
}

Message failure(const Message& subject, const Message& message)
{
    // Both parts go in as Messages rather than finished strings, so each keeps its own text and
    // arguments.
    return Message(QStringLiteral("%1$@: %2$@"), {subject, message});
}

Message switcherInputMissing(std::int64_t inputId)
{
    return Message(QStringLiteral("Eingang %@ gibt es an diesem Switcher nicht"), {QString::number(inputId)});
}

Message switcherInputRenamed(std::int64_t inputId, const QString& longName)
{
    return Message(QStringLiteral("Eingang %1$@: „%2$@“"), {QString::number(inputId), longName});
}

Message multiviewMissing(std::int64_t multiviewIndex)
{
    return Message(QStringLiteral("Multiview %@ gibt es an diesem Switcher nicht"), {oneBasedNumber(multiviewIndex)});
}

Message multiviewStyleChanged(std::int64_t multiviewIndex)
{
    return Message(QStringLiteral("Multiview %@: Ansicht"), {oneBasedNumber(multiviewIndex)});
}

Message routerInputLabelled(std::int64_t index, const QString& label)
{
    return Message(QStringLiteral("Eingang %1$@: „%2$@“"), {oneBasedNumber(index), label});
}

Message routerOutputLabelled(std::int64_t index, const QString& label)
{
    return Message(QStringLiteral("Ausgang %1$@: „%2$@“"), {oneBasedNumber(index), label});
}

Message routerOutputRouted(std::int64_t output, std::int64_t input)
{
    // The output comes first, then the input: (4, 0) reads "Ausgang 5 ← Eingang 1". Both have the
    // same type, so the compiler does not notice a swap.
    return Message(QStringLiteral("Ausgang %1$@ ← Eingang %2$@"), {oneBasedNumber(output), oneBasedNumber(input)});
}

Message nothingTransferred()
{
    return Message(QStringLiteral("Nicht verbunden — es wurde nichts übertragen."));
}

Message routerInputMissing(std::int64_t index)
{
    return Message(QStringLiteral("Eingang %@ gibt es an diesem Gerät nicht"), {oneBasedNumber(index)});
}

Message routerOutputMissing(std::int64_t index)
{
    return Message(QStringLiteral("Ausgang %@ gibt es an diesem Gerät nicht"), {oneBasedNumber(index)});
}

Message lockChanged(std::int64_t output, VideohubLockState recorded)
{
    // Only `unlocked` reads "gelöst"; any other state reads "gesetzt", so the line does not say
    // who holds the lock.
    const Message state(recorded == VideohubLockState::unlocked ? QStringLiteral("gelöst") : QStringLiteral("gesetzt"));
    return Message(QStringLiteral("Ausgang %1$@: Sperre %2$@"), {oneBasedNumber(output), state});
}

Message routeBeyondDevice(std::int64_t output, std::int64_t input)
{
    return Message(QStringLiteral("Ausgang %1$@ ← Eingang %2$@ passt nicht in dieses Gerät"),
                   {oneBasedNumber(output), oneBasedNumber(input)});
}

Message nothingChanged()
{
    return Message(QStringLiteral("Nicht verbunden — es wurde nichts geändert."));
}

Message switcherInputsReset(std::int64_t count)
{
    // The count is an amount, not an index, so it is not shifted: 3 reads "3 Eingänge auf die
    // Werksnamen zurückgesetzt". The singular text has its 1 written in and takes no argument.
    return countMessage(count, {QStringLiteral("1 Eingang auf den Werksnamen zurückgesetzt"),
                                QStringLiteral("%@ Eingänge auf die Werksnamen zurückgesetzt")});
}

Message routerLabelsReset(std::int64_t count)
{
    return countMessage(count, {QStringLiteral("1 Beschriftung zurückgesetzt"), QStringLiteral("%@ Beschriftungen zurückgesetzt")});
}

Message routerOutputLockedByOther(std::int64_t output)
{
    return Message(QStringLiteral("Ausgang %@ ist von einem anderen Client gesperrt"), {oneBasedNumber(output)});
}

Message routerOutputsRoutedOneToOne(std::int64_t count)
{
    // The "1:1" is fixed text in both forms; only the plural has a placeholder, so 12 reads "12
    // Ausgänge auf 1:1 gesetzt".
    return countMessage(count, {QStringLiteral("1 Ausgang auf 1:1 gesetzt"), QStringLiteral("%@ Ausgänge auf 1:1 gesetzt")});
}

} // namespace velvorn::ProjectReportTexts
