#pragma once

#include <QString>
#include <QStringList>

namespace velvorn {

// Fills the system's format strings: "%@" takes the next argument in turn, "%N$@" the
// N-th (1-based, in any order), "%%" is a percent sign. One pass over the format, so
// text inside an argument is never read as a placeholder. A placeholder without an
// argument, and any other '%' sequence, stays as it is.
QString formatted(const QString& format, const QStringList& arguments);

} // namespace velvorn
