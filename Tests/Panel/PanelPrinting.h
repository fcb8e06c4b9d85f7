#pragma once

#include "Panel/PanelClient.h"
#include "Support/ConnectionStatePrinter.h"

#include <QJsonDocument>

#include <ostream>

namespace velvorn {

// Readable failure messages: a snapshot is shown in its JSON form. Every test file of
// this area includes this header, so that all of them print these types alike.
inline void PrintTo(const PanelSnapshot& snapshot, std::ostream* out)
{
    *out << QJsonDocument(snapshot.toJson()).toJson(QJsonDocument::Compact).toStdString();
}

inline void PrintTo(const PanelDevice& device, std::ostream* out)
{
    *out << QJsonDocument(device.toJson()).toJson(QJsonDocument::Compact).toStdString();
}

inline void PrintTo(const PanelClientError& error, std::ostream* out)
{
    *out << error.message().toStdString();
}

inline void PrintTo(const PanelClientEvent& event, std::ostream* out)
{
    if (event.kind == PanelClientEvent::Kind::snapshotChanged) {
        *out << "snapshot ";
        PrintTo(event.snapshot(), out);
        return;
    }
    *out << "state ";
    PrintTo(event.state, out);
}

} // namespace velvorn
