/*
 * Builds singular and plural pairs for counted equipment: the singular spells out its 1, the
 * plural keeps a %@ for the number, and Aux and Multiview have the same word in both.
 */
#include "Simulator/AusstattungZaehlung.h"

namespace velvorn::AusstattungZaehlung {

CountWording eingaenge()
{
    return {QStringLiteral("1 Eingang"), QStringLiteral("%@ Eingänge")};
}

CountWording mitEingaengen()
{
    return {QStringLiteral("1 Eingang"), QStringLiteral("%@ Eingängen")};
}

CountWording auxAusgaenge()
{
    return {QStringLiteral("1 Aux"), QStringLiteral("%@ Aux")};
}

CountWording multiviews()
{
    return {QStringLiteral("1 Multiview"), QStringLiteral("%@ Multiview")};
}

} // namespace velvorn::AusstattungZaehlung
