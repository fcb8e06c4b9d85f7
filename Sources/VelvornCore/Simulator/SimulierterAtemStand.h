#pragma once

#include "Models/MultiviewLayout.h"
#include "Models/RecordingSettings.h"
#include "Models/StreamingSettings.h"
#include "Simulator/AtemAusstattung.h"
#include "SuperSource/SuperSourceModels.h"

#include <QJsonObject>
#include <QString>

#include <vector>

namespace velvorn {

// The whole state of a simulated switcher (SimulierterAtem::Stand), as its change
// callback hands it on and as it is stored. The equipment's inputs and aux outputs are
// at the same time the switcher's live inputs and aux outputs.
struct SimulierterAtemStand {
    AtemAusstattung ausstattung;
    std::vector<MultiviewLayout> multiviews;
    std::vector<SuperSourceState> superSources;
    StreamingSettings streaming; // its stream key is the one secret of the state
    RecordingSettings recording;

    friend bool operator==(const SimulierterAtemStand&, const SimulierterAtemStand&) = default;

    // The five keys "ausstattung", "multiviews", "superSources", "streaming", "recording",
    // each in its type's own JSON form. The stream key is written as it is: keeping it out
    // of stored text is the store's business. Throws JsonWriteError for a non-finite number.
    QJsonObject toJson() const;
    // All five keys required, unknown keys ignored; throws JsonReadError for anything else.
    static SimulierterAtemStand fromJson(const QJsonValue& value, const QString& where = QStringLiteral("Simulator"));
};

} // namespace velvorn
