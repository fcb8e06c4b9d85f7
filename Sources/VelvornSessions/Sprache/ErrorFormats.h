#pragma once

#include <QString>
#include <QStringList>

#include <optional>
#include <span>
#include <string_view>

namespace velvorn::ErrorFormats {

// The German formats from which errors and sessions build messages with values in them
// ("Unbekannter Eingang (%@)."). Each has its row in the translation table like any other
// format; a message is kept as filled-in German text, so the lookup finds its format here.
std::span<const std::u16string_view> all();

// The format a message was built from, with the values it was filled with.
struct Match {
    QString format;
    QStringList arguments;
};

// The first format of all() that yields exactly `message`, or none.
std::optional<Match> match(const QString& message);

} // namespace velvorn::ErrorFormats
