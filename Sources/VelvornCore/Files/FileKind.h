#pragma once

#include <QString>

namespace velvorn {

// What stands at a path, links followed: nothing, a regular file, or anything else (a
// folder, a device, a pipe, a socket). Asked without opening, so a pipe never blocks.
enum class FileKind { absent, regular, other };

FileKind fileKind(const QString& path);

// The short reason given when something other than a regular file stands where one is read
// or replaced.
QString notARegularFileReason();

} // namespace velvorn
