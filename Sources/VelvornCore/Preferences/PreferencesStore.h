#pragma once

#include <QByteArray>
#include <QString>
#include <QVariant>

#include <optional>

namespace velvorn {

// A small key-value store for the user's preferences. Values are texts, flags or byte
// blobs (JSON documents); a read of a key that is absent, or that holds another kind of
// value, gives nothing.
class PreferencesStore {
public:
    virtual ~PreferencesStore() = default;

    virtual bool contains(const QString& key) const = 0;
    virtual void remove(const QString& key) = 0;

    std::optional<QString> string(const QString& key) const;
    std::optional<bool> boolean(const QString& key) const;
    std::optional<QByteArray> bytes(const QString& key) const;

    void setString(const QString& key, const QString& value);
    void setBool(const QString& key, bool value);
    void setBytes(const QString& key, const QByteArray& value);

    // Whatever the key holds, of any type the backend gives back (a settings file reads a
    // hand-edited line with commas as a list, say); invalid when the key is absent.
    QVariant anyValue(const QString& key) const { return value(key); }
    // Keeps `kept` under `asideKey` exactly as it is, so that it can be put back. An
    // invalid value is never written, and an empty one (no text, no bytes, an empty list)
    // never replaces a copy kept there before. Returns whether it wrote.
    bool keepAside(const QString& asideKey, const QVariant& kept);

protected:
    PreferencesStore() = default;
    PreferencesStore(const PreferencesStore&) = default;
    PreferencesStore& operator=(const PreferencesStore&) = default;

    // An invalid QVariant when the key is absent.
    virtual QVariant value(const QString& key) const = 0;
    virtual void setValue(const QString& key, const QVariant& value) = 0;
};

} // namespace velvorn
