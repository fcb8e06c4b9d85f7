#pragma once

#include "Error.h"
#include "Project/ProjectCoder.h"

#include <QByteArray>
#include <QString>

#include <functional>
#include <optional>

namespace velvorn {

// Saving and loading one device's project file, with the messages the project page shows.
namespace ProjectFiles {

// Project files are small; anything larger is refused before it is read into memory.
inline constexpr qint64 largestFile = 64 * 1024 * 1024;

// The device's name followed by " — ATEM.json" or " — Videohub.json", in every language;
// a slash in the name becomes a dash.
QString suggestedFileName(const QString& displayName, const QString& kindName);

// The last save or load message of a panel, shown in the window's language; a failure is
// shown as one.
struct Notice {
    Message text;
    bool isFailure = false;
    friend bool operator==(const Notice&, const Notice&) = default;
};

// Writes the encoded record to `path` without ever truncating a good file there; the
// message to show ("Gesichert: …", or the failure "Sichern fehlgeschlagen: …").
Notice save(const QByteArray& encoded, const QString& path);

// The whole file, at most largestFile bytes; none with the reason otherwise.
struct Bytes {
    QByteArray data;
    std::optional<Message> error;
};
Bytes read(const QString& path);

template <typename Record>
struct Loaded {
    std::optional<Record> record; // set when the file can be used
    std::optional<Notice> message; // the failure, when it cannot
};

// Reads and decodes a project file; a file from a newer version of the program is refused.
template <typename Record>
Loaded<Record> load(const QString& path);

Notice unreadableMessage(const Message& reason);
Notice newerVersionMessage();

template <typename Record>
Loaded<Record> load(const QString& path)
{
    const Bytes bytes = read(path);
    if (bytes.error)
        return {std::nullopt, unreadableMessage(*bytes.error)};
    Record record;
    try {
        record = ProjectCoder::decode<Record>(bytes.data);
    } catch (const std::exception& error) {
        return {std::nullopt, unreadableMessage(messageOf(error))};
    }
    if (ProjectCoder::isFromNewerVersion(record))
        return {std::nullopt, newerVersionMessage()};
    return {std::move(record), std::nullopt};
}

} // namespace ProjectFiles

} // namespace velvorn
