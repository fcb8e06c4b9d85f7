#pragma once

#include "MediaPool/MediaPoolInfo.h"
#include "MediaPool/StillImage.h"
#include "Models/SwitcherAuxOutput.h"
#include "Models/SwitcherInput.h"

#include <QJsonObject>
#include <QString>

#include <cstdint>
#include <optional>
#include <vector>

namespace velvorn {

// What a simulated switcher has: its sources, aux outputs, SuperSources and the sizes of
// its multiviews, media players and media pool. Built from a catalogue row or taken from
// a connected switcher, and stored inside the simulator's saved state.
struct AtemAusstattung {
    QString modellName;                           // also the key of the catalogue row
    std::vector<SwitcherInput> inputs;            // every source, external and internal
    std::vector<SwitcherAuxOutput> auxOutputs;
    std::vector<std::int64_t> superSourceInputIds; // one per SuperSource: its source number
    std::int64_t multiviewCount = 0;
    std::int64_t mediaPlayerCount = 0;
    std::int64_t mediaPoolSlotCount = 0;
    std::int64_t frameWidth = 0;
    std::int64_t frameHeight = 0;
    bool vonGeraetAbgenommen = false; // taken from a connected switcher, not from the catalogue

    // No switcher has more multiviews or still slots than this. A stored count above it
    // (or below 0) is used as this (or as 0), so a damaged record cannot make the
    // program build millions of entries.
    static constexpr std::int64_t groessteAnzahl = 4096;

    // The inputs of port type external or externalDirect, in their order.
    std::vector<SwitcherInput> externeEingaenge() const;
    // The frame size held within 0 ... StillImage::largestWidth × largestHeight, as no
    // model has a larger one, and one empty, invalid slot per still slot.
    MediaPoolInfo mediaPoolInfo() const;
    // multiviewCount and mediaPoolSlotCount held within 0 ... groessteAnzahl.
    std::int64_t nutzbareMultiviewAnzahl() const;
    std::int64_t nutzbareStandbildAnzahl() const;

    // The equipment of a connected switcher, as its session last read it.
    static AtemAusstattung von(const QString& modellName, const std::vector<SwitcherInput>& inputs,
                               const std::vector<SwitcherAuxOutput>& auxOutputs,
                               const std::vector<std::int64_t>& superSources, std::int64_t multiviewCount,
                               const std::optional<MediaPoolInfo>& mediaPool);

    // All ten fields; the model name canonically, lists element by element.
    friend bool operator==(const AtemAusstattung& a, const AtemAusstattung& b);

    // Ten keys named after the fields, all required when reading.
    QJsonObject toJson() const;
    static AtemAusstattung fromJson(const QJsonValue& value, const QString& where = QStringLiteral("ausstattung"));
};

} // namespace velvorn
