#pragma once

#include <QString>
#include <QStringList>
#include <QStringView>

#include <functional>

namespace velvorn {

// Fills the system's format strings: "%@" takes the next argument in turn, "%N$@" the
// N-th (1-based, in any order), "%%" is a percent sign. One pass over the format, so
// text inside an argument is never read as a placeholder. A placeholder without an
// argument, and any other '%' sequence, stays as it is.
QString formatted(const QString& format, const QStringList& arguments);

// The same pass appending to `out`, for arguments that are written rather than held: each
// placeholder of an argument (0-based, below `argumentCount`) calls `appendArgument`.
void appendFormatted(QString& out, QStringView format, qsizetype argumentCount,
                     const std::function<void(QString& out, qsizetype argument)>& appendArgument);

} // namespace velvorn
