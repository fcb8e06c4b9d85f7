#pragma once

#include "Project/ATEMProject.h"
#include "Project/VideohubProject.h"

#include <QByteArray>

namespace velvorn {

// The writer and reader of project files: one JSON object in UTF-8 per file.
namespace ProjectCoder {

// The file's bytes: keys sorted, pretty-printed, forward slashes escaped, dates in UTC to
// whole seconds, absent sections left out and no stream key. Throws JsonWriteError for a
// number that JSON cannot hold; then nothing is to be written.
QByteArray encode(const ATEMProject& project);
QByteArray encode(const VideohubProject& project);

// Reads a whole file; anything wrong anywhere throws JsonReadError and nothing is kept.
// Unknown keys are ignored. The record is not yet checked against isFromNewerVersion.
template <typename Record>
Record decode(const QByteArray& bytes);

template <>
ATEMProject decode<ATEMProject>(const QByteArray& bytes);
template <>
VideohubProject decode<VideohubProject>(const QByteArray& bytes);

// The version rule: a readable record from a newer program is refused by its reader;
// the current version and every smaller one are used unchanged.
template <typename Record>
bool isFromNewerVersion(const Record& record)
{
    return record.formatVersion > Record::currentFormatVersion;
}

} // namespace ProjectCoder

} // namespace velvorn
