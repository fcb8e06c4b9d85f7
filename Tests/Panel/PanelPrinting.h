#pragma once

#include "Panel/PanelModels.h"

#include <QJsonDocument>

#include <ostream>

namespace velvorn {

// Readable failure messages: a snapshot is shown in its JSON form.
inline void PrintTo(const PanelSnapshot& snapshot, std::ostream* out)
{
    *out << QJsonDocument(snapshot.toJson()).toJson(QJsonDocument::Compact).toStdString();
}

} // namespace velvorn
