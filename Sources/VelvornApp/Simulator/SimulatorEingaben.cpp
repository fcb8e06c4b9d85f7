/*
 * Turns the raw text and choices of the creation sheets into the values an add takes, and phrases
 * the summary lines shown beside them. Free functions without state: typed sizes go through zahl
 * into the freieEingabe factory of the model lists, while a list choice is passed on as it is. The
 * switcher path has two steps, since atemVorlagen filters the sessions and atemAusstattung then
 * looks a chosen id up in that filtered list. The summaries hand a German format, which is also
 * the translation key, and its values to gefuellt.
 */
#include "Simulator/SimulatorEingaben.h"

#include "ATEM/ATEMSession.h"
#include "Simulator/AusstattungZaehlung.h"
#include "Simulator/AtemModelle.h"
#include "Simulator/PanelModelle.h"
#include "Simulator/VideohubModelle.h"
#include "Sprache/Localization.h"
#include "Text/FormatString.h"

#include <limits>

namespace velvorn::SimulatorEingaben {

namespace {

// Covers \n, \r, \v and \f as well as next line (0x85) and the Unicode line and paragraph
// separators. QChar::isSpace accepts these too, so istLeerraum has to take them out again.
bool istZeilenumbruch(QChar c)
{
    switch (c.unicode()) {
    case u'\n':
    case u'\r':
    case u'\v':
    case u'\f':
    case 0x0085:
    case 0x2028:
    case 0x2029:
        return true;
    default:
        return false;
    }
}

bool istLeerraum(QChar c)
{
    return c.isSpace() && !istZeilenumbruch(c);
}

// Translates the format first and fills it afterwards, so the lookup sees the bare key with its
// placeholders. The placeholders carry positions (%1$@, %2$@), so a translation may reorder them,
// but `werte` must keep the order of the numbers.
QString gefuellt(const Localization& texte, const QString& format, const QStringList& werte)
{
    return formatted(texte.text(format), werte);
}

} // namespace

// Trims by hand instead of with QString::trimmed, because a line break at either end has to make
// the input invalid. " 12 " gives 12 and "-5" gives -5, whereas "12\n", "1 2" and "" all give 1.
// Zero and negative counts come back unchanged, so a caller can't assume a positive result.
std::int64_t zahl(const QString& text)
{
    qsizetype anfang = 0;
    qsizetype ende = text.size();
    while (anfang < ende && istLeerraum(text[anfang]))
        ++anfang;
    while (ende > anfang && istLeerraum(text[ende - 1]))
        --ende;

    bool negativ = false;
    if (anfang < ende && (text[anfang] == u'+' || text[anfang] == u'-')) {
        negativ = text[anfang] == u'-';
        ++anfang;
    }
    // Reached with empty text, with blanks alone and with a lone sign.
    if (anfang == ende)
        return 1;

    // Accumulated as a negative number, so that the smallest 64-bit value fits too.
    constexpr std::int64_t kleinste = std::numeric_limits<std::int64_t>::min();
    std::int64_t wert = 0;
    for (qsizetype i = anfang; i < ende; ++i) {
        const char16_t c = text[i].unicode();
        if (c < u'0' || c > u'9')
            return 1;
        const int ziffer = c - u'0';
        // Tests before multiplying, as signed overflow is undefined. The division truncates
        // towards zero: with `wert` at -922337203685477580 a further 8 passes and lands exactly on
        // the smallest value, while a further 9 moves the limit to -922337203685477579 and is
        // refused.
        if (wert < (kleinste + ziffer) / 10)
            return 1;
        wert = wert * 10 - ziffer;
    }
    if (negativ)
        return wert;
    // The smallest value has no positive counterpart in 64 bits, so 9223372036854775808 without a
    // minus counts as 1, and negating it below would overflow.
    if (wert == kleinste)
        return 1;
    return -wert;
}

QString getrimmt(const QString& text)
{
    return text.trimmed();
}

// The typed texts are not even parsed while a list model is chosen, so leftovers in the fields
// have no effect. In free entry an unreadable field becomes 1 through zahl before the factory sees
// it.
VideohubModell videohubModell(bool freieEingabe, const VideohubModell& modell, const QString& eingaenge,
                              const QString& ausgaenge)
{
    if (!freieEingabe)
        return modell;
    return VideohubModelle::freieEingabe(zahl(eingaenge), zahl(ausgaenge));
}

PanelModell panelModell(bool freieEingabe, const PanelModell& modell, const QString& quer, const QString& hoch)
{
    if (!freieEingabe)
        return modell;
    return PanelModelle::freieEingabe(zahl(quer), zahl(hoch));
}

// The result keeps the caller's pointers without owning them, and each entry is dereferenced, so
// the list must not contain null.
std::vector<ATEMSession*> atemVorlagen(const std::vector<ATEMSession*>& atems)
{
    std::vector<ATEMSession*> vorlagen;
    for (ATEMSession* session : atems) {
        if (!session->istSimulator() && session->state().isConnected())
            vorlagen.push_back(session);
    }
    return vorlagen;
}

// `vorlagen` is expected to be what atemVorlagen returned, so a switcher that has disconnected
// since it was chosen is not found and the list model takes over. A template that is found decides
// the result even if it yields nothing; there is no fallback to `modell` in that case.
std::optional<AtemAusstattung> atemAusstattung(const std::vector<ATEMSession*>& vorlagen,
                                               const std::optional<QUuid>& vonGeraetID, const AtemModell& modell)
{
    if (vonGeraetID) {
        for (const ATEMSession* vorlage : vorlagen) {
            if (vorlage->id() == *vonGeraetID)
                return vorlage->ausstattungAbnehmen();
        }
    }
    return AtemModelle::ausstattung(modell);
}

QString atemZusammenfassung(const AtemAusstattung& ausstattung, const Localization& texte)
{
    // The three counts arrive as finished phrases from countText, number and noun together, which
    // is why the format holds no nouns of its own for them.
    return gefuellt(texte, QStringLiteral("Angelegt wird: %1$@ mit %2$@, %3$@ und %4$@."),
                    {ausstattung.modellName,
                     countText(std::int64_t(ausstattung.externeEingaenge().size()), AusstattungZaehlung::mitEingaengen(),
                               texte),
                     countText(std::int64_t(ausstattung.auxOutputs.size()), AusstattungZaehlung::auxAusgaenge(), texte),
                     countText(ausstattung.multiviewCount, AusstattungZaehlung::multiviews(), texte)});
}

QString hyperDeckZusammenfassung(const HyperDeckModell& modell, const Localization& texte)
{
    // The separator belongs to the optional part, and %3$@ follows %2$@ without a gap. A model
    // without USB-C therefore leaves no dangling dot at the end.
    const QString usbC = modell.hatUsbC ? texte.text(QStringLiteral(" · mit USB-C")) : QString();
    // SSD and SD slots are added up: 2 and 1 show as 3.
    return gefuellt(texte, QStringLiteral("%1$@ Einschübe · %2$@%3$@"),
                    {QString::number(modell.ssdEinschuebe + modell.sdEinschuebe), modell.maximal, usbC});
}

QString videohubZusammenfassung(const VideohubModell& modell, const Localization& texte)
{
    return gefuellt(texte, QStringLiteral("Angelegt wird: %1$@ mit %2$@ Eingängen und %3$@ Ausgängen."),
                    {modell.name, QString::number(modell.inputCount), QString::number(modell.outputCount)});
}

QString panelZusammenfassung(const PanelModell& modell, const Localization& texte)
{
    // Total first, then across by down, the same order in which panelModell takes the typed sizes.
    return gefuellt(texte, QStringLiteral("Angelegt wird: %1$@ mit %2$@ Tasten (%3$@×%4$@)."),
                    {modell.name, QString::number(modell.tastenZahl()), QString::number(modell.tastenQuer),
                     QString::number(modell.tastenHoch)});
}

QString videohubEintrag(const VideohubModell& modell, const Localization& texte)
{
    return gefuellt(texte, QStringLiteral("%1$@ · %2$@×%3$@"),
                    {modell.name, QString::number(modell.inputCount), QString::number(modell.outputCount)});
}

} // namespace velvorn::SimulatorEingaben
