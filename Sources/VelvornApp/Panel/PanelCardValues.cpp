/*
 * Turns a panel's snapshot, its port names and its router link into bounded counts and display
 * texts. Nothing is stored here: the results depend only on the arguments, and the localization
 * supplies most of the words. The grid takes its column and row counts from here, the button card
 * its menu size, faces and name line.
 */
#include "Panel/PanelCardValues.h"

#include "Sprache/Localization.h"
#include "Text/Whitespace.h"
#include "UI/DisplayNumber.h"

#include <algorithm>
#include <climits>

namespace velvorn::PanelCardValues {

namespace {

// Fills the first "%@" of a looked-up text; the inserted text is not looked at again.
QString fill(const QString& format, const QString& value)
{
    // A text without "%@" comes back unchanged, so the value is then not shown.
    QString text = format;
    const qsizetype at = text.indexOf(QStringLiteral("%@"));
    if (at >= 0)
        text.replace(at, 2, value);
    return text;
}

} // namespace

int columns(const PanelSnapshot& snapshot)
{
    std::int64_t result = 4;
    if (snapshot.device) {
        const std::int64_t across = snapshot.device->inputsAcross;
        // The halving drops the remainder: 17 across gives 8, while 15 stays 15. Zero or a
        // negative number falls under the 4 as well.
        result = across > 15 ? across / 2 : across < 5 ? 4 : across;
    }
    // The size is capped before it becomes signed. The lower bound of 1 keeps the result positive
    // for an empty list, and 16 across with only 6 buttons gives 6 columns, not 8.
    const auto buttons = std::int64_t(std::min<std::size_t>(snapshot.buttons.size(), std::size_t(maxColumns)));
    result = std::min({result, maxColumns, std::max<std::int64_t>(buttons, 1)});
    return int(result);
}

int rowCount(std::size_t buttons, int columns)
{
    if (columns <= 0)
        return 0;
    // Quotient plus one for a remainder avoids the overflow that rounding up by addition could
    // cause: 10 buttons in 4 columns give 2 + 1 = 3 rows.
    const std::size_t rows = buttons / std::size_t(columns) + (buttons % std::size_t(columns) != 0 ? 1 : 0);
    return int(std::min<std::size_t>(rows, std::size_t(INT_MAX)));
}

std::int64_t availablePortCount(const PanelSnapshot& snapshot, PanelButtonKind kind)
{
    if (!snapshot.device)
        return 0;
    const std::int64_t count =
        kind == PanelButtonKind::destination ? snapshot.device->outputCount : snapshot.device->inputCount;
    // A negative count becomes 0, and 5000 becomes 1024.
    return std::clamp<std::int64_t>(count, 0, maxMenuPorts);
}

QString portFace(std::int64_t port)
{
    return port < 0 ? QStringLiteral("—") : displayNumber(port);
}

QString portEntry(std::int64_t port, const PanelPortNames& names, const Localization& localization)
{
    // An empty name counts as no name here, so the entry still reads as a port; nameLine shows the
    // empty name instead.
    const auto found = names.find(port);
    if (found != names.end() && !found->second.isEmpty())
        return displayNumber(port) + QStringLiteral(" — ") + found->second;
    return fill(localization.text(QStringLiteral("Port %@")), displayNumber(port));
}

NameLine nameLine(std::int64_t port, const PanelPortNames& names, const Localization& localization)
{
    // An entry wins even for a negative port, but the line then still counts as unassigned.
    const auto found = names.find(port);
    if (found != names.end())
        return {found->second, port >= 0};
    if (port >= 0)
        return {QStringLiteral("Port ") + displayNumber(port), true};
    return {localization.text(QStringLiteral("frei")), false};
}

QString kindFaceKey(PanelButtonKind kind)
{
    return kind == PanelButtonKind::destination ? QStringLiteral("Ziel") : QStringLiteral("Quelle");
}

bool showsLabelNotice(const PanelSettings& settings, const Localization& localization)
{
    return settings.controlMode == localization.text(QStringLiteral("Videohub"));
}

bool hasRouter(const PanelRouterLink& router)
{
    // Trimming serves only this test; the texts below show the address as it was stored.
    return !trimmingWhitespace(router.address).isEmpty();
}

QString labelNotice(const PanelRouterLink& router, const Localization& localization)
{
    // Returns early, since the text below would otherwise name a blank address in its parentheses.
    if (!hasRouter(router))
        return localization.text(QStringLiteral("Mit diesem Panel ist kein Router verknüpft. Die Tastenbeschriftung "
                                                "käme von dessen Ein- und Ausgangsnamen, nicht vom Panel."));
    return fill(localization.text(QStringLiteral("Die Tastenbeschriftung kommt vom Router (%@) — sie wird über dessen "
                                                 "Ein- und Ausgangsnamen gesetzt, nicht am Panel.")),
                router.address);
}

QString routerLinkText(const PanelRouterLink& router, const Localization& localization)
{
    if (!hasRouter(router))
        return localization.text(QStringLiteral("Kein Router verknüpft"));
    return router.address + QLatin1Char(':') + QString::number(router.port);
}

} // namespace velvorn::PanelCardValues
