#pragma once

#include "Preferences/PreferencesWriteStatus.h"

#include <QByteArray>
#include <QString>
#include <QVariant>

#include <functional>
#include <memory>
#include <optional>

namespace velvorn {

// A small key-value store for the user's preferences. Values are texts, flags or byte
// blobs (JSON documents); a read of a key that is absent, or that holds another kind of
// value, gives nothing.
//
// Keys are kept in the form a settings file keeps them: without leading, trailing or
// doubled slashes ("/a//b/" is "a/b"). A key whose kept form is empty ("", "/", "//") would
// stand for every key of a settings file: writes and removals of it are refused, logged
// and recorded as a failed write. So is a write that a settings file would give back
// otherwise (QSettings' own INI form is asked, key and value: a key whose first group is
// "general" in another case, a text with a lone surrogate or that starts like a byte-order
// mark, a list of fewer than two texts, a list of numbers, say): what a store accepts, a
// restart reads back equal. A refusal stays recorded until the key is set to a value the
// store accepts, or removed.
class PreferencesStore {
public:
    virtual ~PreferencesStore() = default;

    bool contains(const QString& key) const;
    void remove(const QString& key);

    std::optional<QString> string(const QString& key) const;
    std::optional<bool> boolean(const QString& key) const;
    std::optional<QByteArray> bytes(const QString& key) const;

    void setString(const QString& key, const QString& value);
    void setBool(const QString& key, bool value);
    void setBytes(const QString& key, const QByteArray& value);

    // Whatever the key holds, of any type the backend gives back (a settings file reads a
    // hand-edited line with commas as a list, say); invalid when the key is absent.
    QVariant anyValue(const QString& key) const { return value(key); }
    // Writes a value of any type the backend keeps (one `anyValue` gave, say).
    void setAnyValue(const QString& key, const QVariant& value) { setValue(key, value); }
    // Keeps `kept` under `asideKey` exactly as it is, so that it can be put back. An
    // invalid value is never written, and an empty one (no text, no bytes, an empty list)
    // never replaces a copy kept there before. Returns whether it is kept (a store that
    // writes later keeps it waiting with every other change until it is written).
    bool keepAside(const QString& asideKey, const QVariant& kept);
    // What `key` holds when it is there but cannot be read: a value that is no bytes, or
    // bytes `readable` refuses. Nothing when the key is absent or readable.
    std::optional<QVariant> unreadableValue(const QString& key,
                                            const std::function<bool(const QByteArray&)>& readable) const;

    // Whether the writes reach the store; a store that cannot fail always reports success.
    PreferencesWriteStatus& writeStatus() const { return *m_writeStatus; }

    // The form a settings file keeps `key` in.
    static QString keptKey(const QString& key);

protected:
    PreferencesStore() = default;
    PreferencesStore(const PreferencesStore&) = default;
    PreferencesStore& operator=(const PreferencesStore&) = default;

    // The backend's side. Keys come in their kept form and are never empty.
    virtual bool hasKey(const QString& key) const = 0;
    // An invalid QVariant when the key is absent.
    virtual QVariant storedValue(const QString& key) const = 0;
    virtual void storeValue(const QString& key, const QVariant& value) = 0;
    virtual void removeKey(const QString& key) = 0;
    // Where a refused change is reported to have been tried.
    virtual QString location() const = 0;

private:
    QVariant value(const QString& key) const;
    void setValue(const QString& key, const QVariant& value);
    // Refuses a key without a kept form; gives whether it refused.
    bool refused(const QString& keptKey, const QString& given, const char* change) const;
    // Refuses a write a settings file would not give back equal; gives whether it refused.
    bool refusedWrite(const QString& keptKey, const QVariant& value) const;

    std::shared_ptr<PreferencesWriteStatus> m_writeStatus = std::make_shared<PreferencesWriteStatus>();
};

} // namespace velvorn
