#pragma once

#include <QByteArray>
#include <QFile>
#include <QString>

namespace velvorn::test {

// Makes `bytes` the whole of the file at `path`; false when that did not work.
inline bool writeFileBytes(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

} // namespace velvorn::test
