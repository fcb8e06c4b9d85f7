/*
 * Saves and restores simulator states, one preferences record for each device kind and id. Reading
 * and writing go through the same encoding, and a state that cannot be encoded changes nothing.
 * The switcher's stream key takes a separate path: it is cut from the record, put in the
 * credential store and joined again on reading. A record that no longer decodes reads as absent;
 * it can be copied aside before a new state overwrites it.
 */
#include "Simulator/SimulatorSpeicher.h"

#include "Credentials/CredentialStore.h"
#include "Models/UuidText.h"
#include "Preferences/PreferencesStore.h"
#include "Simulator/SimulatorDatensatz.h"

namespace velvorn {

SimulatorSpeicher::SimulatorSpeicher(std::shared_ptr<PreferencesStore> einstellungen,
                                     std::shared_ptr<CredentialStore> geheimnisse)
    : m_einstellungen(std::move(einstellungen))
    , m_geheimnisse(std::move(geheimnisse))
{
}

// Reading, writing and deleting all build their key here; a changed prefix or order would leave
// existing records unfound.
QString SimulatorSpeicher::schluessel(const QString& art, const QUuid& fuer)
{
    return QStringLiteral("Velvorn.simulator.") + art + QLatin1Char('.') + uuidText(fuer);
}

QString SimulatorSpeicher::streamKeyKonto(const QUuid& fuer)
{
    return schluessel(atemArt(), fuer) + QStringLiteral(".streamKey");
}

void SimulatorSpeicher::schreiben(const SimulierterAtemStand& stand, const QUuid& fuer) const
{
    // Works on a copy because the caller's state still supplies the key for the credential store
    // below.
    SimulierterAtemStand ohneSchluessel = stand;
    ohneSchluessel.streaming.streamKey.clear();
    const std::optional<QByteArray> bytes = SimulatorDatensatz::kodieren(ohneSchluessel);
    // Encoding comes before either store is touched, so a failure leaves the old record and the
    // old key together.
    if (!bytes)
        return;
    // The key goes first: should the old record still contain it, the key is already stored
    // elsewhere when that record is replaced.
    streamKeyAblegen(fuer, stand.streaming.streamKey);
    m_einstellungen->setBytes(schluessel(atemArt(), fuer), *bytes);
}

void SimulatorSpeicher::schreiben(const VideohubSnapshot& stand, const QUuid& fuer) const
{
    datensatzSchreiben(videohubArt(), fuer, stand);
}

void SimulatorSpeicher::schreiben(const PanelSnapshot& stand, const QUuid& fuer) const
{
    datensatzSchreiben(panelArt(), fuer, stand);
}

void SimulatorSpeicher::schreiben(const HyperDeckSnapshot& stand, const QUuid& fuer) const
{
    datensatzSchreiben(hyperDeckArt(), fuer, stand);
}

std::optional<SimulierterAtemStand> SimulatorSpeicher::atemStand(const QUuid& fuer) const
{
    std::optional<SimulierterAtemStand> stand = datensatzLesen<SimulierterAtemStand>(atemArt(), fuer);
    if (stand)
        stand->streaming.streamKey = streamKeyFuer(fuer, stand->streaming.streamKey);
    return stand;
}

std::optional<VideohubSnapshot> SimulatorSpeicher::videohubStand(const QUuid& fuer) const
{
    return datensatzLesen<VideohubSnapshot>(videohubArt(), fuer);
}

std::optional<PanelSnapshot> SimulatorSpeicher::panelStand(const QUuid& fuer) const
{
    return datensatzLesen<PanelSnapshot>(panelArt(), fuer);
}

std::optional<HyperDeckSnapshot> SimulatorSpeicher::hyperDeckStand(const QUuid& fuer) const
{
    return datensatzLesen<HyperDeckSnapshot>(hyperDeckArt(), fuer);
}

bool SimulatorSpeicher::unlesbarenDatensatzSichern(const QString& art, const QUuid& fuer) const
{
    // The kind selects the record type whose decoder decides what counts as unreadable.
    if (art == atemArt())
        return unlesbarSichern<SimulierterAtemStand>(art, fuer);
    if (art == videohubArt())
        return unlesbarSichern<VideohubSnapshot>(art, fuer);
    if (art == panelArt())
        return unlesbarSichern<PanelSnapshot>(art, fuer);
    if (art == hyperDeckArt())
        return unlesbarSichern<HyperDeckSnapshot>(art, fuer);
    return false;
}

void SimulatorSpeicher::loeschen(const QUuid& fuer) const
{
    // The id alone does not tell the kind, so all four keys are removed. A new kind must be added
    // here and in unlesbarenDatensatzSichern().
    for (const QString& art : {videohubArt(), atemArt(), hyperDeckArt(), panelArt()})
        m_einstellungen->remove(schluessel(art, fuer));
    if (m_geheimnisse)
        m_geheimnisse->removeSecret(streamKeyKonto(fuer));
}

// These templates are defined in a source file, so only code in this file can instantiate them.
template <typename Record>
void SimulatorSpeicher::datensatzSchreiben(const QString& art, const QUuid& fuer, const Record& stand) const
{
    // A state that cannot be encoded leaves the record before it in place.
    if (const std::optional<QByteArray> bytes = SimulatorDatensatz::kodieren(stand))
        m_einstellungen->setBytes(schluessel(art, fuer), *bytes);
}

template <typename Record>
std::optional<Record> SimulatorSpeicher::datensatzLesen(const QString& art, const QUuid& fuer) const
{
    const std::optional<QByteArray> bytes = m_einstellungen->bytes(schluessel(art, fuer));
    // A missing record and a broken one both give nothing; unlesbarSichern() is the way to tell
    // them apart.
    if (!bytes)
        return std::nullopt;
    return SimulatorDatensatz::dekodieren<Record>(*bytes);
}

template <typename Record>
bool SimulatorSpeicher::unlesbarSichern(const QString& art, const QUuid& fuer) const
{
    const QString key = schluessel(art, fuer);
    // Uses the same decoder as datensatzLesen(), so both agree on what is readable.
    const std::optional<QVariant> unlesbar = m_einstellungen->unreadableValue(
        key, [](const QByteArray& bytes) { return SimulatorDatensatz::dekodieren<Record>(bytes).has_value(); });
    if (!unlesbar)
        return false;
    // The copy has its own key, so the next ordinary write does not replace it.
    m_einstellungen->keepAside(key + QStringLiteral(".unlesbar"), *unlesbar);
    return true;
}

void SimulatorSpeicher::streamKeyAblegen(const QUuid& fuer, const QString& key) const
{
    // Without a credential store the key is not saved at all, since the record leaves it out as
    // well.
    if (!m_geheimnisse)
        return;
    // An empty key must delete the stored one, or streamKeyFuer() would bring the old key back on
    // the next read.
    if (key.isEmpty())
        m_geheimnisse->removeSecret(streamKeyKonto(fuer));
    else
        m_geheimnisse->setSecret(streamKeyKonto(fuer), key);
}

QString SimulatorSpeicher::streamKeyFuer(const QUuid& fuer, const QString& ausDemDatensatz) const
{
    // A key inside the record wins. schreiben() always clears that field, so only a record written
    // in another way can have one.
    if (!ausDemDatensatz.isEmpty() || !m_geheimnisse)
        return ausDemDatensatz;
    return m_geheimnisse->secret(streamKeyKonto(fuer)).value_or(QString());
}

} // namespace velvorn
