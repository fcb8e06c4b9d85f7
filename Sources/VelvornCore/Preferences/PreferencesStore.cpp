/*
 * Brings keys into one form, turns away changes that cannot be kept, and converts between QVariant
 * and the typed values callers ask for. The typed getters and setters go through the private
 * value() and setValue(), which normalise the key before a backend hook sees it. A write passes
 * both refusal checks, then the hook, and only then accepted(), so an earlier refusal of that key
 * ends after the backend was handed the change. A getter that finds another type gives nothing
 * instead of converting.
 */
#include "Preferences/PreferencesStore.h"

#include "Preferences/SettingsForm.h"

#include <QLoggingCategory>
#include <QStringList>

namespace velvorn {

namespace {

Q_LOGGING_CATEGORY(preferencesKeyLog, "velvorn.preferences")

// Flags are kept as text so that every backend (an INI file reads everything back as
// text) hands back the same thing.
const QString trueText = QStringLiteral("true");
const QString falseText = QStringLiteral("false");

// Numbers and flags are never empty here: 0 or false counts as content, so keepAside() lets it
// replace an older copy.
bool isEmptyValue(const QVariant& value)
{
    if (!value.isValid() || value.isNull())
        return true;
    switch (value.typeId()) {
    case QMetaType::QString: return value.toString().isEmpty();
    case QMetaType::QByteArray: return value.toByteArray().isEmpty();
    case QMetaType::QStringList: return value.toStringList().isEmpty();
    case QMetaType::QVariantList: return value.toList().isEmpty();
    case QMetaType::QVariantMap: return value.toMap().isEmpty();
    case QMetaType::QVariantHash: return value.toHash().isEmpty();
    default: return false;
    }
}

} // namespace

QString PreferencesStore::keptKey(const QString& key)
{
    // Nearly every key is kept as it is given.
    if (!key.startsWith(u'/') && !key.endsWith(u'/') && !key.contains(QLatin1String("//")))
        return key;
    // Skipping empty parts drops all surplus slashes in one pass: "x///y/" splits into x and y and
    // joins as "x/y". "//" leaves no parts and gives the empty text that callers test for.
    return key.split(u'/', Qt::SkipEmptyParts).join(u'/');
}

bool PreferencesStore::refusedWrite(const QString& keptKey, const QVariant& value) const
{
    if (SettingsForm::comesBack(keptKey, value))
        return false;
    qCWarning(preferencesKeyLog) << "Refused to write the key" << keptKey
                                 << ": a settings file would not give it back as it is";
    // Filed under the kept key, the same form setValue() and remove() pass to accepted(), so a
    // later good write clears the entry however its slashes were spelled.
    writeStatus().refused(keptKey, location());
    return true;
}

bool PreferencesStore::refused(const QString& keptKey, const QString& given, const char* change) const
{
    if (!keptKey.isEmpty())
        return false;
    qCWarning(preferencesKeyLog) << "Refused to" << change << "the key" << given << ": it stands for no key";
    writeStatus().refused(given, location());
    return true;
}

bool PreferencesStore::contains(const QString& key) const
{
    const QString kept = keptKey(key);
    return !kept.isEmpty() && hasKey(kept);
}

void PreferencesStore::remove(const QString& key)
{
    const QString kept = keptKey(key);
    if (refused(kept, key, "remove"))
        return;
    removeKey(kept);
    // Reached even when the key held nothing, so removing an absent key still ends an earlier
    // refusal of it.
    writeStatus().accepted(kept);
}

QVariant PreferencesStore::value(const QString& key) const
{
    const QString kept = keptKey(key);
    return kept.isEmpty() ? QVariant() : storedValue(kept);
}

void PreferencesStore::setValue(const QString& key, const QVariant& value)
{
    const QString kept = keptKey(key);
    // The order matters: an empty kept key stops at the first check, so comesBack() is never asked
    // about one and a single refusal is recorded.
    if (refused(kept, key, "write") || refusedWrite(kept, value))
        return;
    storeValue(kept, value);
    writeStatus().accepted(kept);
}

bool PreferencesStore::keepAside(const QString& asideKey, const QVariant& kept)
{
    if (!kept.isValid())
        return false;
    // An empty value is still written when nothing is kept under `asideKey` yet; only an existing
    // entry holds it back.
    if (isEmptyValue(kept) && contains(asideKey))
        return false;
    setValue(asideKey, kept);
    return true;
}

// `readable` is called only with a stored byte array, which may be empty, so it needs no case for
// absent keys or texts.
std::optional<QVariant> PreferencesStore::unreadableValue(const QString& key,
                                                          const std::function<bool(const QByteArray&)>& readable) const
{
    const QVariant stored = value(key);
    if (!stored.isValid())
        return std::nullopt;
    // A value of another kind (text, or a list a settings file made of a hand-edited line)
    // is unreadable too, and the next write would replace it just the same.
    if (stored.typeId() == QMetaType::QByteArray && readable(stored.toByteArray()))
        return std::nullopt;
    return stored;
}

std::optional<QString> PreferencesStore::string(const QString& key) const
{
    const QVariant stored = value(key);
    // An absent key fails this test too, since an invalid QVariant has no string type.
    if (stored.typeId() != QMetaType::QString)
        return std::nullopt;
    return stored.toString();
}

// Takes a real flag or exactly the two texts setBool() writes. The comparison is case-sensitive,
// so "True" or "1" gives nothing, not false.
std::optional<bool> PreferencesStore::boolean(const QString& key) const
{
    const QVariant stored = value(key);
    if (stored.typeId() == QMetaType::Bool)
        return stored.toBool();
    if (stored.typeId() != QMetaType::QString)
        return std::nullopt;
    const QString text = stored.toString();
    if (text == trueText)
        return true;
    if (text == falseText)
        return false;
    return std::nullopt;
}

std::optional<QByteArray> PreferencesStore::bytes(const QString& key) const
{
    const QVariant stored = value(key);
    // Text is not turned into bytes: what setString() wrote reads as nothing here.
    if (stored.typeId() != QMetaType::QByteArray)
        return std::nullopt;
    return stored.toByteArray();
}

void PreferencesStore::setString(const QString& key, const QString& value)
{
    setValue(key, value);
}

void PreferencesStore::setBool(const QString& key, bool value)
{
    setValue(key, value ? trueText : falseText);
}

void PreferencesStore::setBytes(const QString& key, const QByteArray& value)
{
    setValue(key, value);
}

} // namespace velvorn
