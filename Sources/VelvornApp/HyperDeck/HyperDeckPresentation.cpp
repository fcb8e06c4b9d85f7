/*
 * Turns a recorder's state into the words and colours shown for it. The functions keep no state:
 * each works from its arguments and, for text, the given localization. Status words go through
 * small tables searched by nachschlagen, while sentences are localized patterns filled with
 * numbers and the recorder's own names. The functions for a slot read the snapshot's active slot
 * and choose the most telling detail it offers.
 */
#include "HyperDeck/HyperDeckPresentation.h"

#include "HyperDeck/HyperDeckFileName.h"
#include "HyperDeck/HyperDeckSession.h"
#include "Sprache/Localization.h"
#include "Text/FormatString.h"
#include "UI/StatusPresentation.h"
#include "UI/Theme.h"

#include <utility>

namespace velvorn::HyperDeckPresentation {

namespace {

// One table entry. The status must be written in lower case, because nachschlagen lowers the
// received word before comparing; an entry with a capital would never match.
struct Wort {
    const char16_t* status;
    const char16_t* german;
};

// The German word for a known status; an unknown one as received; none "Unbekannt".
template <std::size_t N>
QString nachschlagen(const QString& status, const Wort (&woerter)[N], const Localization& localization)
{
    if (status.isEmpty())
        return localization.text(QStringLiteral("Unbekannt"));
    // Only the comparison uses the lowered copy: "Record" finds "record", while a word missing
    // from the table is returned with its own capitals.
    const QString lower = status.toLower();
    for (const Wort& wort : woerter) {
        if (lower == QStringView(wort.status))
            return localization.text(QString::fromUtf16(wort.german));
    }
    return status;
}

QString number(std::int64_t value)
{
    return QString::number(value);
}

} // namespace

QString timecodeText(const QString& displayTimecode)
{
    return displayTimecode.isEmpty() ? QStringLiteral("––:––:––:––") : displayTimecode;
}

QString transportZustand(const QString& status, const Localization& localization)
{
    static constexpr Wort woerter[] {
        {u"preview", u"Vorschau"}, {u"stopped", u"Angehalten"}, {u"play", u"Spielt ab"},
        {u"forward", u"Vorlauf"}, {u"rewind", u"Rücklauf"}, {u"jog", u"Einzelbild"},
        {u"shuttle", u"Schnelllauf"}, {u"record", u"Nimmt auf"},
    };
    return nachschlagen(status, woerter, localization);
}

QString slotZustand(const QString& status, const Localization& localization)
{
    static constexpr Wort woerter[] {
        {u"empty", u"Leer"}, {u"mounting", u"Wird eingelesen …"}, {u"error", u"Fehler"}, {u"mounted", u"Bereit"},
    };
    return nachschlagen(status, woerter, localization);
}

QString restzeit(std::int64_t seconds, const Localization& localization)
{
    // Whole minutes past the last full hour. 5430 seconds leave 1830, which gives 30, so the text
    // is "1 h 30 min"; 3599 gives "59 min" and 3600 "1 h 0 min".
    const std::int64_t minutes = (seconds % 3600) / 60;
    if (seconds < 3600)
        return formatted(localization.text(QStringLiteral("%@ min")), {number(minutes)});
    // Numbered placeholders let a translation put the values in another order.
    return formatted(localization.text(QStringLiteral("%1$@ h %2$@ min")), {number(seconds / 3600), number(minutes)});
}

QString dateiname(const QString& occasion, const QString& dateiKuerzel, const Localization& localization)
{
    // An empty composed name means there is no name to preview, so the wording for the recorder's
    // own choice is shown.
    const QString name = HyperDeckFileName::compose(occasion, dateiKuerzel);
    return name.isEmpty() ? localization.text(QStringLiteral("vom Gerät vergeben")) : name;
}

std::optional<QString> slotZeile(const HyperDeckSnapshot& snapshot, const Localization& localization)
{
    const std::optional<HyperDeckSlot> slot = snapshot.activeSlot();
    if (!slot)
        return std::nullopt;
    return formatted(localization.text(QStringLiteral("Einschub %1$@ · %2$@")),
                     {number(slot->id), slot->volumeName.isEmpty() ? slot->status : slot->volumeName});
}

QString einschubText(const SwitcherConnectionState& state, const HyperDeckSnapshot& snapshot,
                     const Localization& localization)
{
    // Checked first, so a snapshot kept from an earlier connection shows no slot here.
    if (state != SwitcherConnectionState::connected())
        return {};
    const std::optional<HyperDeckSlot> slot = snapshot.activeSlot();
    if (!slot)
        return localization.text(QStringLiteral("Kein Einschub gewählt"));
    const QString einschubMit = localization.text(QStringLiteral("Einschub %1$@ · %2$@"));
    // From here on the cases narrow: a slot that isn't mounted shows its status, a mounted one
    // without time left its volume name, and any other its time. Slot 2 with 5430 seconds reads
    // "Einschub 2 · noch 1 h 30 min".
    if (!slot->isMounted())
        return formatted(einschubMit, {number(slot->id), slot->status});
    // Also keeps zero and negative times away from restzeit.
    if (slot->recordingTime <= 0)
        return formatted(einschubMit, {number(slot->id), slot->volumeName});
    return formatted(localization.text(QStringLiteral("Einschub %1$@ · noch %2$@")),
                     {number(slot->id), restzeit(slot->recordingTime, localization)});
}

const QColor& usageColor(double usedFraction)
{
    // Exactly 0.9 still gets the accent colour.
    return usedFraction > 0.9 ? Theme::danger() : Theme::accent();
}

QString formatFrage(std::int64_t slotId, HyperDeckFileSystem fileSystem, const QString& volumeName,
                    const Localization& localization)
{
    return formatted(
        localization.text(QStringLiteral(
            "Einschub %1$@ wird mit %2$@ als „%3$@“ neu angelegt. Alle Aufnahmen darauf sind danach weg.")),
        {number(slotId), HyperDeckFileSystems::protocolName(fileSystem), volumeName});
}

Zaehlung zaehlen(const std::vector<HyperDeckSession*>& sessions)
{
    Zaehlung zaehlung;
    for (const HyperDeckSession* session : sessions) {
        // Null entries are skipped. A recorder that isn't connected counts in neither number, even
        // if its snapshot still says it records, so nehmenAuf can't exceed verbunden.
        if (!session || session->state() != SwitcherConnectionState::connected())
            continue;
        ++zaehlung.verbunden;
        if (session->snapshot().transport.isRecording())
            ++zaehlung.nehmenAuf;
    }
    return zaehlung;
}

const QColor& ampel(const SwitcherConnectionState& state, const HyperDeckSnapshot& snapshot)
{
    // Unlike zaehlen, this lets recording win over the connection: a row can show the program
    // colour while its recorder isn't in the count.
    return snapshot.transport.isRecording() ? Theme::program() : statusColor(state);
}

} // namespace velvorn::HyperDeckPresentation
